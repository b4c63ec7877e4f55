/*
 * Turns an event's type and number into readable text. EventName switches on the type, which
 * decides what the number means: a key, a mouse event, an object, a trigger or nothing. The key,
 * mouse and other-event names first try the regular runs of numbers through InSeries, then search
 * a table of single names through Lookup. A number found in neither becomes kUnknown, so odd
 * values from a game still give a usable message.
 */
#include "resources/event_name.h"

#include <string_view>

#include "resources/resource_tables.h"
#include "resources/triggers.h"
#include "shell/context.h"

namespace ludora {
namespace {

constexpr std::string_view kUnknown = "<unknown>";

struct Named {
  int number;
  const char* name;
};

// Letters, digits, the keypad digits and the F keys are absent because KeyName builds those names
// itself; an entry for one of them here would not be reached.
constexpr Named kKeys[] = {
    {0, "<no key>"},   {1, "<any key>"}, {8, "<Backspace>"}, {9, "<Tab>"},        {13, "<Enter>"},
    {16, "<Shift>"},   {17, "<Ctrl>"},   {18, "<Alt>"},      {27, "<Escape>"},    {32, "<Space>"},
    {33, "<Page Up>"}, {34, "<Page Down>"}, {35, "<End>"},   {36, "<Home>"},      {37, "<Left>"},
    {38, "<Up>"},      {39, "<Right>"},  {40, "<Down>"},     {45, "<Insert>"},    {46, "<Delete>"},
    {106, "Keypad *"}, {107, "Keypad +"}, {109, "Keypad -"}, {110, "Keypad ."},   {111, "Keypad /"},
};

// The gaps at 21 to 28 and 36 to 43 are the joystick buttons, which MouseEventName numbers by
// rule.
constexpr Named kMouse[] = {
    {0, "Left Button"},       {1, "Right Button"},       {2, "Middle Button"},       {3, "No Button"},
    {4, "Left Pressed"},      {5, "Right Pressed"},      {6, "Middle Pressed"},      {7, "Left Released"},
    {8, "Right Released"},    {9, "Middle Released"},    {10, "Mouse Enter"},        {11, "Mouse Leave"},
    {16, "Joystick 1 Left"},  {17, "Joystick 1 Right"},  {18, "Joystick 1 Up"},      {19, "Joystick 1 Down"},
    {31, "Joystick 2 Left"},  {32, "Joystick 2 Right"},  {33, "Joystick 2 Up"},      {34, "Joystick 2 Down"},
    {50, "Glob Left Button"}, {51, "Glob Right Button"}, {52, "Glob Middle Button"}, {53, "Glob Left Pressed"},
    {54, "Glob Right Pressed"}, {55, "Glob Middle Pressed"}, {56, "Glob Left Released"},
    {57, "Glob Right Released"}, {58, "Glob Middle Released"}, {60, "Mouse Wheel Up"}, {61, "Mouse Wheel Down"},
};

constexpr Named kOther[] = {
    {0, "Outside Room"}, {1, "Intersect Boundary"}, {2, "Game Start"},     {3, "Game End"},
    {4, "Room Start"},   {5, "Room End"},           {6, "No More Lives"},  {7, "Animation End"},
    {8, "End Of Path"},  {9, "No More Health"},     {30, "Close Button"},
};

// The table size is deduced from the array, so entries can be added without changing a count. The
// first match wins.
template <size_t N>
std::string Lookup(const Named (&table)[N], int number) {
  for (const Named& n : table)
    if (n.number == number) return n.name;
  return std::string(kUnknown);
}

// A number inside [first, first + count) as `prefix` + (number - first + base).
bool InSeries(int number, int first, int count, int base, const char* prefix, std::string& out) {
  // On a miss `out` is left alone, so callers can chain several series with || and use whichever
  // one matched.
  if (number < first || number >= first + count) return false;
  out = prefix + std::to_string(number - first + base);
  return true;
}

std::string StepName(int number) {
  switch (number) {
    case 0: return "";
    case 1: return "Begin";
    case 2: return "End";
    default: return std::string(kUnknown);
  }
}

}  // namespace

std::string KeyName(int key) {
  std::string out;
  // Letter and digit keys have the code of their upper-case character, so 65 gives "A-key".
  // Lower-case codes are different keys: 97 is "Keypad 1" and 112 is "F1".
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key)) + "-key";
  if (InSeries(key, 96, 10, 0, "Keypad ", out) || InSeries(key, 112, 12, 1, "F", out)) return out;
  return Lookup(kKeys, key);
}

std::string MouseEventName(int number) {
  std::string out;
  // Buttons count from 1: 21 is "Joystick 1 Button 1" and 28 is "Joystick 1 Button 8".
  if (InSeries(number, 21, 8, 1, "Joystick 1 Button ", out) || InSeries(number, 36, 8, 1, "Joystick 2 Button ", out))
    return out;
  return Lookup(kMouse, number);
}

std::string OtherEventName(int number) {
  std::string out;
  // These series count from 0: 10 to 25 are "User Defined 0" to "User Defined 15". Numbers mean
  // something only together with the type: 50 is "Boundary View 0" here but "Glob Left Button"
  // among the mouse events.
  if (InSeries(number, 10, 16, 0, "User Defined ", out) || InSeries(number, 40, 8, 0, "Outside View ", out) ||
      InSeries(number, 50, 8, 0, "Boundary View ", out))
    return out;
  return Lookup(kOther, number);
}

// Types 0, 1 and 8 ignore the number. An unknown type gives a fixed text, while a known type with
// an unnamed step, key, mouse or other number keeps its sentence around "<unknown>".
std::string EventName(const GameContext& game, int type, int number) {
  switch (type) {
    case 0: return "Create Event";
    case 1: return "Destroy Event";
    case 2: return "Alarm Event for alarm " + std::to_string(number);
    case 3: return StepName(number) + " Step Event";
    case 4: return "Collision Event with object " + ResourceName(game.res.objects, number);
    case 5: return "Keyboard Event for " + KeyName(number) + " Key";
    case 6: return "Mouse Event for " + MouseEventName(number);
    case 7: return "Other Event: " + OtherEventName(number);
    case 8: return "Draw Event";
    case 9: return "Key Press Event for " + KeyName(number) + " Key";
    case 10: return "Key Release Event for " + KeyName(number) + " Key";
    case 11: return "Trigger Event: " + TriggerName(game, number);
    default: return "<Unknown Event>";
  }
}

}  // namespace ludora

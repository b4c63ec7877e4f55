/*
 * Checks the text that EventName gives for pairs of event type and number, including unknown ones.
 * Fixed names depend on the pair alone, while collision and trigger events look up a name in the
 * game's resources, so one object and one trigger are set up first.
 */
#include "resources/event_name.h"

#include <gtest/gtest.h>

#include "shell/context.h"

namespace ludora {
namespace {

TEST(EventName, EveryKindOfEvent) {
  GameContext game;
  // Takes index 0, so a collision with object 0 finds a name and one with object 5 does not.
  game.res.objects.Add("obj_wall");
  // Trigger slots can be empty; emplace fills slot 0 and returns the trigger to be named. Slot 1
  // does not exist and reads as deleted.
  CTrigger& trigger = game.res.triggers.emplace_back(CTrigger{}).emplace();
  trigger.name = "when_ready";
  struct Case {
    int type, number;
    const char* name;
  } cases[] = {
      {0, 0, "Create Event"},
      {1, 0, "Destroy Event"},
      {2, 11, "Alarm Event for alarm 11"},
      {3, 0, " Step Event"},
      {3, 1, "Begin Step Event"},
      {3, 2, "End Step Event"},
      {3, 7, "<unknown> Step Event"},
      {4, 0, "Collision Event with object obj_wall"},
      {4, 5, "Collision Event with object <undefined>"},
      {5, 65, "Keyboard Event for A-key Key"},
      {5, 55, "Keyboard Event for 7-key Key"},
      {5, 37, "Keyboard Event for <Left> Key"},
      {5, 99, "Keyboard Event for Keypad 3 Key"},
      {5, 107, "Keyboard Event for Keypad + Key"},
      {5, 108, "Keyboard Event for <unknown> Key"},
      {9, 112, "Key Press Event for F1 Key"},
      {10, 123, "Key Release Event for F12 Key"},
      {10, 0, "Key Release Event for <no key> Key"},
      {6, 12, "Mouse Event for <unknown>"},
      {6, 10, "Mouse Event for Mouse Enter"},
      {6, 21, "Mouse Event for Joystick 1 Button 1"},
      {6, 43, "Mouse Event for Joystick 2 Button 8"},
      {6, 61, "Mouse Event for Mouse Wheel Down"},
      {7, 10, "Other Event: User Defined 0"},
      {7, 25, "Other Event: User Defined 15"},
      {7, 26, "Other Event: <unknown>"},
      {7, 30, "Other Event: Close Button"},
      {7, 47, "Other Event: Outside View 7"},
      {7, 50, "Other Event: Boundary View 0"},
      {8, 0, "Draw Event"},
      {11, 0, "Trigger Event: when_ready"},
      {11, 1, "Trigger Event: <Deleted>"},
      {12, 0, "<Unknown Event>"},
      {100000, 30, "<Unknown Event>"},
  };
  // Numbered names count from the start of their range: user event 25 is 25 - 10 = 15.
  for (const Case& c : cases) EXPECT_EQ(EventName(game, c.type, c.number), c.name) << c.type << "," << c.number;
}

}  // namespace
}  // namespace ludora

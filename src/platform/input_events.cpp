/*
 * Turns input events into recording lines and back. The kKinds table serves both ways:
 * FormatInputEvent takes the word and the number of fields from it, and ParseInputLine also the
 * required count and the allowed ranges. LoadInputRecording feeds a file through the parser line
 * by line, stops at the first broken one and checks that steps do not go back. An empty error
 * string next to a false result means a line to skip, so the parser clears it first.
 */
#include "platform/input_events.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace ludora {
namespace {

struct Range {
  int low, high;
};

// The words of each kind and the ranges of its whole-number fields; fields
// past `required` may be left out (keys: the side form defaults to the code).
struct KindLayout {
  InputKind kind;
  const char* word;
  int required;
  int fields;
  Range range[4];
};

constexpr Range kKey{0, 255}, kButton{1, 3}, kStick{1, 2}, kFlag{0, 1}, kCoord{-1000000, 1000000};
constexpr KindLayout kKinds[] = {
    {InputKind::kKeyDown, "key_down", 1, 2, {kKey, kKey}},
    {InputKind::kKeyUp, "key_up", 1, 2, {kKey, kKey}},
    {InputKind::kChar, "char", 1, 1, {kKey}},
    {InputKind::kMouseMove, "mouse_move", 2, 2, {kCoord, kCoord}},
    {InputKind::kMouseDown, "mouse_down", 1, 1, {kButton}},
    {InputKind::kMouseUp, "mouse_up", 1, 1, {kButton}},
    {InputKind::kWheelUp, "wheel_up", 0, 0, {}},
    {InputKind::kWheelDown, "wheel_down", 0, 0, {}},
    {InputKind::kClose, "close", 0, 0, {}},
    {InputKind::kFocus, "focus", 1, 1, {kFlag}},
    {InputKind::kJoystickConnect, "joystick_connect", 4, 4, {kStick, {0, 6}, {0, 32}, {0, 1}}},
    {InputKind::kJoystickDisconnect, "joystick_disconnect", 1, 1, {kStick}},
    {InputKind::kJoystickAxis, "joystick_axis", 3, 3, {kStick, {0, 5}, {0, 65535}}},
    {InputKind::kJoystickButton, "joystick_button", 3, 3, {kStick, {1, 32}, kFlag}},
    {InputKind::kJoystickPov, "joystick_pov", 2, 2, {kStick, {-1, 35999}}},
};

const KindLayout* LayoutOf(InputKind kind) {
  for (const KindLayout& s : kKinds)
    if (s.kind == kind) return &s;
  return nullptr;
}
const KindLayout* LayoutOf(std::string_view word) {
  for (const KindLayout& s : kKinds)
    if (word == s.word) return &s;
  return nullptr;
}

bool ParseWhole(std::string_view text, int64_t& value) {
  // from_chars stops at the first character that does not fit, so "12x" fails the end check; a
  // number too large for 64 bits comes back as an error in `ec`.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A recording is text a person may annotate: "#" at the start of a line or
// after a blank starts a comment that runs to the line's end.
bool StartsComment(const std::string& text, size_t i) {
  return text[i] == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t');
}

std::string WithoutComment(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (StartsComment(line, i)) return line.substr(0, i);
  }
  return line;
}

// A joystick's name goes last on its line (after a blank), so a "#" that
// would start a comment there is written as "?".
std::string NameForLine(std::string name) {
  for (size_t i = 0; i < name.size(); ++i) {
    if (StartsComment(name, i)) name[i] = '?';
  }
  return name;
}

// Recordings are small; a larger file is a mistake (or a device).
constexpr uintmax_t kMaxRecordingBytes = uintmax_t{256} << 20;

int* Field(InputEvent& e, int i) {
  // The order here gives the table its meaning: entry i of `range` checks the member at i. There
  // is no check on i, so a kind can have four fields at most.
  int* fields[] = {&e.a, &e.b, &e.c, &e.d};
  return fields[i];
}

}  // namespace

std::string FormatInputEvent(const InputEvent& event) {
  const KindLayout* layout = LayoutOf(event.kind);
  std::string line = std::to_string(event.step) + " " + (layout ? layout->word : "?");
  InputEvent copy = event;
  for (int i = 0; layout && i < layout->fields; ++i) line += " " + std::to_string(*Field(copy, i));
  if (event.kind == InputKind::kJoystickConnect && !event.name.empty()) line += " " + NameForLine(event.name);
  return line;
}

bool ParseInputLine(const std::string& line, InputEvent& event, std::string& error) {
  error.clear();
  std::istringstream in(WithoutComment(line));
  std::string step_text, word;
  // Nothing before the comment: the line is skipped, with `event` left as the caller had it.
  if (!(in >> step_text)) return false;
  event = InputEvent{};
  int64_t step = 0;
  if (!ParseWhole(step_text, step) || step < 0) {
    error = "the step '" + step_text + "' is not a whole number of 0 or more";
    return false;
  }
  event.step = step;
  if (!(in >> word)) {
    error = "an event kind is missing";
    return false;
  }
  const KindLayout* layout = LayoutOf(word);
  if (layout == nullptr) {
    error = "unknown event kind '" + word + "'";
    return false;
  }
  event.kind = layout->kind;
  std::string field;
  for (int i = 0; i < layout->fields; ++i) {
    if (!(in >> field)) {
      // A missing optional field ends the loop and leaves its member at 0; the stream has failed
      // by then, so `rest` stays empty below.
      if (i >= layout->required) break;
      error = std::string(layout->word) + " needs " + std::to_string(layout->required) + " values";
      return false;
    }
    int64_t value = 0;
    const Range r = layout->range[i];
    // The range check on the 64-bit value comes before the cast to int, so a number such as
    // 4294967297 is refused rather than cut down to 1.
    if (!ParseWhole(field, value) || value < r.low || value > r.high) {
      error = "value '" + field + "' of " + layout->word + " must be a whole number from " + std::to_string(r.low) +
              " to " + std::to_string(r.high);
      return false;
    }
    *Field(event, i) = static_cast<int>(value);
  }
  // "3 key_down 65" has a = 65 and b = 0 here, and b becomes 65. A written 0 is replaced the same
  // way.
  if ((layout->kind == InputKind::kKeyDown || layout->kind == InputKind::kKeyUp) && event.b == 0) event.b = event.a;
  std::string rest;
  // What is left still has its leading blank and, in a file with CR LF breaks, a CR at the end.
  // With both trimmed, "close\r" counts as having nothing after it; blanks inside a joystick's
  // name are kept.
  std::getline(in, rest);
  const size_t start = rest.find_first_not_of(" \t");
  rest = start == std::string::npos ? std::string() : rest.substr(start);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
  if (layout->kind == InputKind::kJoystickConnect) {
    event.name = rest;
  } else if (!rest.empty()) {
    error = "unexpected '" + rest + "' after " + layout->word;
    return false;
  }
  return true;
}

bool LoadInputRecording(const std::string& path, std::vector<InputEvent>& events, std::string& error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec) {
    error = path + ": cannot read the recording (" + ec.message() + ")";
    return false;
  }
  // A folder would read as an empty recording, a device without end.
  if (!std::filesystem::is_regular_file(status)) {
    error = path + ": cannot read the recording (not a regular file)";
    return false;
  }
  // With an error code passed in, file_size returns the largest uintmax_t on failure, so a size
  // that cannot be read is refused here too.
  if (std::filesystem::file_size(path, ec) > kMaxRecordingBytes) {
    error = path + ": cannot read the recording (larger than 256 MiB)";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the recording (" + std::strerror(errno) + ")";
    return false;
  }
  std::string line;
  int number = 0;
  int64_t last_step = 0;
  while (std::getline(in, line)) {
    ++number;
    InputEvent event;
    std::string reason;
    if (!ParseInputLine(line, event, reason)) {
      if (reason.empty()) continue;
      error = path + ":" + std::to_string(number) + ": " + reason;
      return false;
    }
    // Equal steps are fine: 3, 3, 5 passes, 5, 4 does not. ReplayInput::Poll stops at the first
    // event of a later step, so an earlier one behind it would be held back.
    if (event.step < last_step) {
      error = path + ":" + std::to_string(number) + ": step " + std::to_string(event.step) +
              " comes after step " + std::to_string(last_step);
      return false;
    }
    last_step = event.step;
    // Added at once: after a failure `events` still holds what came before the bad line.
    events.push_back(std::move(event));
  }
  return true;
}

}  // namespace ludora

#include "script/errors.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "base/atomic_file.h"
#include "base/codepage.h"
#include "script/builtin.h"
#include "script/code.h"
#include "script/host.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "shell/game_files.h"

namespace ludora {
namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';

// A line starts after a CR, or after an LF that does not follow a CR.
bool IsLineBreakAt(std::string_view t, size_t i) {
  return t[i] == kCR || (t[i] == kLF && (i == 0 || t[i - 1] != kCR));
}

std::string NameIn(const std::vector<std::string>& names, int index) {
  return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : "<undefined>";
}

// The window shows lines split at CR, without LF characters.
std::string WindowLines(std::string_view message) {
  std::string out;
  for (char c : message) {
    if (c == kCR) out += '\n';
    else if (c != kLF) out += c;
  }
  return out;
}

// Standard error takes each report on one line, so that a log reader or a
// test sees one message per line: the window's lines are joined with
// blanks, and the caret under a quoted code line, which points nowhere once
// the lines are joined, is left out.
std::string OneLine(std::string_view message) {
  std::string out;
  size_t start = 0;
  while (start <= message.size()) {
    size_t end = message.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = message.size();
    std::string_view line = message.substr(start, end - start);
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(' ')));
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (!line.empty() && line != "^") {
      if (!out.empty()) out += ' ';
      out.append(line);
    }
    start = end + 1;
  }
  return out;
}

// The log is a file written for the game, so it passes the same gate as the
// game's own writes: in secure mode a link in its place is never followed.
void AppendToLog(GameContext& game, ErrorReporter& rt, const std::string& message) {
  const int mode = rt.first_log_write ? O_TRUNC : O_APPEND;
  rt.first_log_write = false;
  GameWriteResult result;
  const int fd = OpenGameFile(game, "game_errors.log", O_WRONLY | O_CREAT | mode, result);
  const std::string entry = message + "\r\n\r\n\r\n";
  const bool ok = fd >= 0 && WriteAll(fd, entry.data(), entry.size());
  if (fd >= 0) ::close(fd);
  if (!ok) std::cerr << "cannot write game_errors.log\n";  // the game goes on
}

}  // namespace

std::string FormatCodeError(std::string_view text, bool program, int position,
                            std::string_view message) {
  const size_t len = text.size();
  // Moves 0 up to 1, which RunCode relies on: its internal errors pass position 0. For empty text
  // pos is 1 while len is 0, hence the min(pos, len) below.
  size_t pos = static_cast<size_t>(std::clamp<int64_t>(position, 1, std::max<int64_t>(1, len)));
  int line = 1, column = 0;
  for (size_t i = 0; i < std::min(pos, len); ++i) {
    if (IsLineBreakAt(text, i)) {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  if (!program) {
    return "Error in expression:" + std::string(text) + kCR + " position " + std::to_string(column) +
           ": " + std::string(message);
  }
  size_t start = std::min(pos, len);
  if (start > 0) --start;  // index of the character at the position
  while (start > 0 && !IsLineBreakAt(text, start - 1)) --start;
  // An LF after a CR starts the line text (the window drops it when shown).
  size_t end = start;
  while (end < len && !IsLineBreakAt(text, end)) ++end;
  std::string out = "Error in code at line " + std::to_string(line) + ":" + kCR + "   ";
  out.append(text.substr(start, end - start));
  out += kCR;
  // In that example column 4 gives five spaces: three match the indent and two stand under "b=",
  // since the LF is not shown.
  out.append(static_cast<size_t>(column) + 1, ' ');
  out += '^';
  out += kCR;
  out += "at position " + std::to_string(column) + ": " + std::string(message);
  return out;
}

std::string PendingError::Format() const {
  std::string text = in_code ? FormatCodeError(code_text, program, position, message) : message;
  for (const std::string& caller : callers) text = caller + kCR + text;
  return text;
}

void PendingError::UnwindThrough(std::string_view kind, std::string_view name) {
  std::string line(kind);
  line.append(name);
  line += ':';
  callers.push_back(std::move(line));
}

void ReportCodeError(ScriptRuntime& rt, const CCode& code, int position, std::string_view message) {
  if (rt.error_pending) return;
  rt.error_pending = true;
  rt.error =
      PendingError{std::string(message), std::string(code.Text()), code.kind == kCodeProgram, position, true, {}};
}

void ReportPlainError(ScriptRuntime& rt, std::string_view message) {
  if (rt.error_pending) return;
  rt.error_pending = true;
  rt.error = PendingError{std::string(message), {}, true, 0, false, {}};
}

// The record is only read while the flag is set, and every report writes a
// whole new one, so clearing is only the flag: this runs on every call.
void ClearErrorFlag(ScriptRuntime& rt) { rt.error_pending = false; }

std::string TakeError(ScriptRuntime& rt) {
  // Only the flag goes; the record stays for Format(). Call this only after a failure, or it
  // formats whatever error came last.
  rt.error_pending = false;
  return rt.error.Format();
}

void ReportRuntimeError(GameContext& game, std::string_view message, bool fatal) {
  ScriptHost* host = game.host;
  const EventContext ev = host ? host->Event() : EventContext{};
  const std::string crlf = "\r\n";
  std::string text = fatal ? "FATAL " : "";
  if (ev.event_type == kNoEvent) {
    // Code run outside any event (a tool's program): only its object.
    const std::string object = NameIn(game.res.objects.names, ev.object_index);
    text += "ERROR";
    if (ev.object_index >= 0 && !object.empty()) text += " for object " + object;
    HandleError(game, text + ":" + crlf + crlf + std::string(message), fatal);
    return;
  }
  text += "ERROR in" + crlf + "action number " + std::to_string(ev.action_index + 1) + crlf;
  // Here object_index numbers a time line, not an object, and event_number is the step.
  if (ev.event_type == kTimeLineEvent) {
    text += "at time step " + std::to_string(ev.event_number) + crlf + "of time line " +
            NameIn(game.res.timelines.names, ev.object_index) + ":" + crlf + crlf;
  } else {
    const std::string event = host ? host->EventName(ev.event_type, ev.event_number) : "<Unknown Event>";
    text += "of " + event + crlf + "for object " + NameIn(game.res.objects.names, ev.object_index) +
            ":" + crlf + crlf;
  }
  text.append(message);
  HandleError(game, text, fatal);
}

void HandleError(GameContext& game, const std::string& message, bool fatal) {
  ErrorReporter& rt = *game.errors;
  if (rt.game_ending) return;
  if (game.settings.AbortOnErrors) fatal = true;
  if (game.settings.DisplayErrors) {
    rt.window_text += "\n" + std::string(43, '_') + "\n" + WindowLines(message);
    bool ignore;
    if (rt.window != nullptr) {
      ignore = rt.window->Show(rt.window_text, fatal);
    } else {
      std::cerr << TextToUtf8(OneLine(message)) << "\n";  // stderr speaks UTF-8
      ignore = rt.headless_choice_ignore;
    }
    if (!fatal && !ignore) fatal = true;
  }
  if (game.host != nullptr) game.host->ClearInput();
  if (game.settings.WriteErrorLog) AppendToLog(game, rt, message);
  rt.error_last = message;
  rt.error_occurred = true;
  if (fatal) {
    game.runtime.ended_by_fatal_error = true;
    rt.game_ending = true;
    if (game.host != nullptr) game.host->SetRoomRequest(kRoomRequestEndAfterError);
  }
}

void ReportRunError(BuiltinCall& call, msg::Id message) {
  ReportRuntimeError(call.game, msg::Text(message), false);
}

void ReportRunError(BuiltinCall& call, msg::Id message, std::string_view tail) {
  ReportRuntimeError(call.game, msg::With(message, tail), false);
}

}  // namespace ludora

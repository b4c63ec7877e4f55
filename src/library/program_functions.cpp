// Other programs and the game's surroundings: starting programs and opening
// documents, the game's command-line parameters and environment variables.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "library/families.h"
#include "library/file_function_support.h"
#include "library/game_files.h"
#include "library/name_case.h"
#include "shell/command_line.h"
#include "shell/context.h"
#include "base/codepage.h"
#include "base/paths.h"

extern char** environ;

namespace ludora {

namespace {

std::vector<std::string> Arguments(std::string_view game_text) {
  std::vector<std::string> out = SplitCommandLine(game_text);
  for (std::string& a : out) a = TextToUtf8(a);
  return out;
}

// False after reporting the secure-mode refusal.
bool MayExecute(BuiltinCall& c, std::string_view program) {
  if (!c.game.runtime.secure_mode) return true;
  ReportRunError(c, msg::kSecureExecute, program);
  return false;
}

void ReportCannotExecute(BuiltinCall& c, std::string_view program) {
  ReportRunError(c, msg::kCannotExecute, program);
}

void ExecuteProgram(BuiltinCall& c, RValue&) {
  const std::string_view program = ArgText(c, 0);
  if (!MayExecute(c, program)) return;
  if (!FilesOf(c.game).programs.Start(HostPath(program), Arguments(ArgText(c, 1)), IsTrue(Arg(c, 2)))) {
    ReportCannotExecute(c, program);
  }
}

// "http://...", "mailto:..." and the like: a scheme of two or more
// characters before the colon (a single letter is a drive).
bool IsAddress(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    const char ch = text[i];
    const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    if (!letter && (i == 0 || !((ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.'))) return false;
  }
  return true;
}

// Opens what the game names the way the desktop opens it: a program runs
// with the arguments; a document, folder or address goes to xdg-open as one
// argument, never through a shell.
void ExecuteShell(BuiltinCall& c, RValue&) {
  const std::string_view target = ArgText(c, 0);
  if (!MayExecute(c, target)) return;
  ProgramLauncher& programs = FilesOf(c.game).programs;
  bool started = false;
  if (IsAddress(target)) {
    started = programs.OpenWithDesktop(TextToUtf8(target));
  } else {
    const std::string host = HostPath(target);
    struct stat st{};
    const bool exists = !host.empty() && ::stat(host.c_str(), &st) == 0;
    const bool program = exists && S_ISREG(st.st_mode) && ::access(host.c_str(), X_OK) == 0;
    if (exists && !program) started = programs.OpenWithDesktop(host);
    else started = programs.Start(host, Arguments(ArgText(c, 1)), false);  // a file, or a program on the path
  }
  if (!started) ReportCannotExecute(c, target);
}

// The web page of the web-page action: an address for the desktop's
// browser, handed to xdg-open as one argument and never through a shell,
// and refused in secure mode like any program.
void WebPage(BuiltinCall& c, RValue&) {
  const std::string_view address = ArgText(c, 0);
  if (!MayExecute(c, address)) return;
  if (!FilesOf(c.game).programs.OpenWithDesktop(TextToUtf8(address))) ReportCannotExecute(c, address);
}

// Parameter 0 is the program itself; the runner's own options never show.
std::vector<std::string> Parameters(const GameContext& game) {
  const std::vector<std::string>& given = game.runtime.launch.parameters;
  return given.empty() ? std::vector<std::string>{OwnExecutablePath("")} : given;
}

void ParameterCount(BuiltinCall& c, RValue& r) { r = static_cast<double>(Parameters(c.game).size() - 1); }

void ParameterString(BuiltinCall& c, RValue& r) {
  const std::vector<std::string> parameters = Parameters(c.game);
  const int64_t n = ArgInteger(c, 0);
  const bool given = n >= 0 && n < static_cast<int64_t>(parameters.size());
  ReturnText(r, given ? FileSystemTextToGame(parameters[static_cast<size_t>(n)]) : "");
}

// Names compare without case, as on the games' original platform.
const char* FindVariable(const std::string& name) {
  if (const char* exact = std::getenv(name.c_str())) return exact;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (equals == nullptr) continue;
    if (SameNameIgnoringCase(std::string_view(*entry, static_cast<size_t>(equals - *entry)), name)) return equals + 1;
  }
  return nullptr;
}

// Variables every game of the original platform finds, from their
// counterparts here.
std::string StandIn(const std::string& name) {
  const std::string key = FoldNameCase(name);
  auto from = [](const char* variable, std::string fallback) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0' ? std::string(value) : fallback;
  };
  const std::string home = from("HOME", "");
  if (key == "USERNAME") return from("USER", "");
  if (key == "USERPROFILE") return home;
  if (key == "APPDATA") return from("XDG_CONFIG_HOME", home.empty() ? "" : home + "/.config");
  if (key == "TEMP" || key == "TMP") return from("TMPDIR", "/tmp");
  return "";
}

void EnvironmentVariable(BuiltinCall& c, RValue& r) {
  const std::string name = TextToUtf8(ArgText(c, 0));
  const char* value = name.empty() ? nullptr : FindVariable(name);
  ReturnText(r, FileSystemTextToGame(value != nullptr ? std::string(value) : StandIn(name)));
}

constexpr BuiltinFunction kFunctions[] = {
    {"execute_program", 3, ExecuteProgram},
    {"execute_shell", 2, ExecuteShell},
    {"parameter_count", 0, ParameterCount},
    {"parameter_string", 1, ParameterString},
    {"environment_get_variable", 1, EnvironmentVariable},
    {"action_webpage", 1, WebPage},
};

}  // namespace

BuiltinFamily ProgramFunctions() { return kFunctions; }

}  // namespace ludora

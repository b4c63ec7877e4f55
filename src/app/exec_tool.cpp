#include "app/exec_tool.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "base/codepage.h"
#include "script/bytecode.h"
#include "script/code.h"
#include "script/compiler.h"
#include "script/errors.h"
#include "script/exec.h"
#include "app/wiring.h"
#include "library/file_system_state.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "world/world.h"

namespace ludora {
namespace {

struct ExecOptions {
  std::string program;
  std::vector<std::pair<std::string, std::string>> scripts;  // name, file
  std::vector<std::pair<std::string, std::string>> objects;  // name, parent name
  std::string self_object;
  bool dump = false;           // print the bytecode instead of running
  int codepage = CodePage::kDefault;
};

// The tool's code page for one run; the default again after it, since tests
// run the tool inside their own process.
class CodePageForRun {
 public:
  explicit CodePageForRun(int number) { SelectTextCodePage(number); }
  ~CodePageForRun() { SelectTextCodePage(CodePage::kDefault); }
  CodePageForRun(const CodePageForRun&) = delete;
  CodePageForRun& operator=(const CodePageForRun&) = delete;
};

// A program file: a regular file (a directory is not an empty program),
// UTF-8 text converted to the game's code page as the packer converts code
// files. Returns the problem, or "" when `out` holds the code.
std::string ReadCodeFile(const std::string& path, std::string& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return path + ": not a readable file";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  if (!in) return path + ": cannot be read";
  size_t bad = 0;
  if (!Utf8ToText(s.str(), out, &bad)) {
    return path + ": " + Utf8ToTextProblem(bad);
  }
  return "";
}

// Errors that built-ins report go to std::cerr; while a program runs they
// go to the tool's error stream instead.
class ErrorStreamRedirect {
 public:
  explicit ErrorStreamRedirect(std::ostream& err) : saved_(std::cerr.rdbuf(err.rdbuf())) {}
  ~ErrorStreamRedirect() { std::cerr.rdbuf(saved_); }
  ErrorStreamRedirect(const ErrorStreamRedirect&) = delete;
  ErrorStreamRedirect& operator=(const ErrorStreamRedirect&) = delete;

 private:
  std::streambuf* saved_;
};

std::string ParseOptions(const std::vector<std::string>& args, ExecOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") continue;  // a program never opens a window
    if (a == "--dump") {
      o.dump = true;
      continue;
    }
    if (a.size() < 2 || a[0] != '-') return "unexpected argument '" + a + "'";
    if (i + 1 >= args.size()) return "option " + a + " needs a value";
    const std::string& v = args[++i];
    if (v.empty()) return "option " + a + " needs a value, not ''";
    if (a == "--exec") {
      o.program = v;
    } else if (a == "--script") {
      const size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == v.size()) return "--script wants NAME=FILE";
      o.scripts.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--object") {
      const size_t colon = v.find(':');
      o.objects.emplace_back(v.substr(0, colon), colon == std::string::npos ? "" : v.substr(colon + 1));
    } else if (a == "--self") {
      o.self_object = v;
    } else if (a == "--codepage") {
      int number = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
      const CodePage* page = ec == std::errc() && end == v.data() + v.size() ? CodePage::Find(number) : nullptr;
      if (page == nullptr) return "unknown code page " + v + " (known: " + CodePageNumbers() + ")";
      o.codepage = page->Number();
    } else {
      return "unknown option " + a;
    }
  }
  if (o.program.empty()) return "--exec FILE is required";
  return "";
}

// Messages use CR as their line separator; a terminal wants LF and UTF-8.
// An LF in a message is the second half of a CR LF in the code it quotes,
// so it is dropped as the error window drops it.
std::string Printable(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') out += '\n';
    else if (c != '\n') out += c;
  }
  return TextToUtf8(out);
}

std::string ValueText(const RValue& v) {
  if (v.IsString()) return v.TextCopy();
  const double d = v.Real();
  char buf[64];
  if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
    return std::to_string(static_cast<int64_t>(d));
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

int ObjectIndex(const GameContext& game, const std::string& name) {
  const auto& names = game.res.objects.names;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

bool WantsExecTool(const std::vector<std::string>& args) {
  // Among the options before GAME: skip the values of those that take one.
  static const char* const kWithValue[] = {"--script", "--object", "--self", "--seed", "--steps", "--screenshot",
                                            "--codepage", "--scale", "--filter"};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--exec") return true;
    if (a == "--" || a.size() < 2 || a[0] != '-') return false;
    for (const char* option : kWithValue)
      if (a == option) ++i;
  }
  return false;
}

int RunExecTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ExecOptions options;
  const std::string problem = ParseOptions(args, options);
  if (!problem.empty()) {
    err << "ludora: " << problem << "\n";
    return kExecToolUsage;
  }
  const CodePageForRun codepage(options.codepage);
  auto game = std::make_unique<GameContext>();
  game->settings.DisplayErrors = true;  // errors of built-ins go to stderr
  game->errors->headless_choice_ignore = true;

  for (const auto& [name, parent] : options.objects) game->res.objects.Add(name);
  if (options.self_object.empty()) game->res.objects.Add("");
  for (int i = 0; i < game->res.objects.Count(); ++i) {
    int parent = -1;
    if (i < static_cast<int>(options.objects.size()) && !options.objects[i].second.empty()) {
      parent = ObjectIndex(*game, options.objects[i].second);
      if (parent < 0) {
        err << "ludora: unknown parent object " << options.objects[i].second << "\n";
        return kExecToolUsage;
      }
    }
    game->res.objects.Get(i)->parent = parent;
  }
  const int self_object =
      options.self_object.empty() ? game->res.objects.Count() - 1 : ObjectIndex(*game, options.self_object);
  if (self_object < 0) {
    err << "ludora: unknown object " << options.self_object << "\n";
    return kExecToolUsage;
  }

  for (const auto& [name, file] : options.scripts) {
    std::string text;
    const std::string problem = ReadCodeFile(file, text);
    if (!problem.empty()) {
      err << "ludora: " << problem << "\n";
      return kExecToolUsage;
    }
    game->res.scripts.Add(name).code = text;
  }
  std::string program_text;
  const std::string program_problem = ReadCodeFile(options.program, program_text);
  if (!program_problem.empty()) {
    err << "ludora: " << program_problem << "\n";
    return kExecToolUsage;
  }

  WireGame(*game);
  // The user's secure mode holds for code tried here as for games.
  DecideSecureMode(*game);
  World& world = WorldOf(*game);
  // No event runs the program: errors name only the object of self.
  world.Event() = EventContext{self_object, kNoEvent, 0, 0};
  ErrorStreamRedirect redirect(err);
  if (!CompileScripts(*game)) return kExecToolFailed;  // reported by the error handler

  CCode program(program_text, false);
  if (!CompileCode(*game, program)) {
    err << Printable(TakeError(*game->script)) << "\n";
    return kExecToolFailed;
  }
  if (options.dump) {
    out << DisassembleBytecode(program);
    return 0;
  }
  CInstance& self = world.NewInstance(self_object, 0, 0);
  RValue result;
  if (!RunCode(*game, program, &self, &self, result)) {
    err << Printable(TakeError(*game->script)) << "\n";
    return kExecToolFailed;
  }
  // An error a built-in reported (already shown) fails the run as well.
  if (game->errors->error_occurred) return kExecToolFailed;
  out << Printable(ValueText(result)) << "\n";
  return 0;
}

}  // namespace ludora

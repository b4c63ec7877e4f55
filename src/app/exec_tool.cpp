#include "app/exec_tool.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "script/bytecode.h"
#include "script/code.h"
#include "script/compiler.h"
#include "script/errors.h"
#include "script/exec.h"
#include "app/wiring.h"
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
  bool tree_executor = false;  // run on the tree-walker (differential tests)
};

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

std::string ParseOptions(const std::vector<std::string>& args, ExecOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--dump") {
      o.dump = true;
      continue;
    }
    if (i + 1 >= args.size()) return "option " + a + " needs a value";
    const std::string& v = args[++i];
    if (a == "--exec") {
      o.program = v;
    } else if (a == "--script") {
      const size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) return "--script wants NAME=FILE";
      o.scripts.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--object") {
      const size_t colon = v.find(':');
      o.objects.emplace_back(v.substr(0, colon), colon == std::string::npos ? "" : v.substr(colon + 1));
    } else if (a == "--self") {
      o.self_object = v;
    } else if (a == "--executor") {
      if (v != "tree" && v != "bytecode") return "--executor wants tree or bytecode";
      o.tree_executor = v == "tree";
    } else {
      return "unknown option " + a;
    }
  }
  if (o.program.empty()) return "--exec FILE is required";
  return "";
}

// Messages use CR as their line separator; a terminal wants LF.
std::string Printable(std::string text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') text.erase(i, 1);
      else text[i] = '\n';
    }
  }
  return text;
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
  for (const std::string& a : args)
    if (a == "--exec") return true;
  return false;
}

int RunExecTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ExecOptions options;
  const std::string problem = ParseOptions(args, options);
  if (!problem.empty()) {
    err << "ludora: " << problem << "\n";
    return kExecToolUsage;
  }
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
    if (!ReadFile(file, text)) {
      err << "ludora: cannot read " << file << "\n";
      return kExecToolUsage;
    }
    game->res.scripts.Add(name).code = text;
  }
  std::string program_text;
  if (!ReadFile(options.program, program_text)) {
    err << "ludora: cannot read " << options.program << "\n";
    return kExecToolUsage;
  }

  WireGame(*game);
  World& world = WorldOf(*game);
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
  game->script->tree_executor = options.tree_executor;
  CInstance& self = world.NewInstance(self_object, 0, 0);
  RValue result;
  if (!RunCode(*game, program, &self, &self, result)) {
    err << Printable(TakeError(*game->script)) << "\n";
    return kExecToolFailed;
  }
  out << ValueText(result) << "\n";
  return 0;
}

}  // namespace ludora

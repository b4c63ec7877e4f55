// execute_string and execute_file: code that exists only as text, compiled
// when first run (and kept, keyed by the text) and run with the caller's
// self and other and arguments of its own.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/file_bytes.h"
#include "library/external_code.h"
#include "library/families.h"
#include "library/game_files.h"
#include "library/text_lines.h"
#include "script/code.h"
#include "script/compiler.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/runtime.h"
#include "shell/context.h"

namespace ludora {
namespace {

// The compiled program of `text`, or null after handing the compiler's
// message to the error handler under `heading` (not fatal). A text that
// fails is compiled again, and fails again, at every call.
std::shared_ptr<const CCode> CompiledText(GameContext& game, std::string_view text, msg::Id heading) {
  CodeCache& cache = game.external->executed;
  const uint64_t names = ResolvableNameCount(game);
  if (std::shared_ptr<const CCode> code = cache.Find(text, names)) return code;
  auto code = std::make_shared<CCode>(text, false);
  if (!CompileCode(game, *code)) {
    HandleError(game, std::string(msg::Text(heading)) + "\r" + TakeError(*game.script), false);
    return nullptr;
  }
  cache.Add(text, names, code);
  return code;
}

// Runs `text` with the arguments after the first as argument0...; its
// `return` gives the result. A run-time error is reported with the event
// and the caller goes on.
void Execute(BuiltinCall& c, RValue& r, std::string_view text, msg::Id heading) {
  const std::shared_ptr<const CCode> code = CompiledText(c.game, text, heading);
  if (!code) return;
  RValue args[kMaxArguments];
  const int argc = std::clamp(c.argc - 1, 0, kMaxArguments);
  std::copy(c.args + 1, c.args + 1 + argc, args);
  if (!RunCodeWithArguments(c.game, *code, args, argc, c.self, c.other, r))
    ReportRuntimeError(c.game, TakeError(*c.game.script), false);
}

void ExecuteString(BuiltinCall& c, RValue& r) {
  if (c.argc < 1) return;
  Execute(c, r, ArgText(c, 0), msg::kStringCompileFailed);
}

// The file read as a text file: each line followed by a CR.
void ExecuteFile(BuiltinCall& c, RValue& r) {
  if (c.argc < 1) return;
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(HostPath(ArgText(c, 0)), bytes)) {
    ReportRunError(c, msg::kExecuteMissingFile);
    return;
  }
  std::string text;
  for (std::string_view line : TextLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    text.append(line);
    text += '\r';
  }
  Execute(c, r, text, msg::kFileCompileFailed);
}

constexpr BuiltinFunction kFunctions[] = {
    {"execute_string", kAnyArgumentCount, ExecuteString},
    {"execute_file", kAnyArgumentCount, ExecuteFile},
};

}  // namespace

BuiltinFamily CodeFunctions() { return kFunctions; }

}  // namespace ludora

#include "debugger/watch_list.h"

#include "base/atomic_file.h"
#include "base/file_bytes.h"
#include "debugger/value_text.h"
#include "library/code_cache.h"
#include "library/text_lines.h"
#include "script/code.h"
#include "script/compiler.h"
#include "script/errors.h"
#include "script/exec.h"
#include "script/instance.h"
#include "script/runtime.h"
#include "shell/context.h"

namespace ludora {
namespace {

// Compiles the watch's expression unless it is compiled for the names the
// game has now. A failure is the grid's to show, not the error handler's.
void Compile(GameContext& game, Watch& watch) {
  const uint64_t names = ResolvableNameCount(game);
  if ((watch.code || watch.failed) && watch.names == names) return;
  watch.names = names;
  auto code = std::make_shared<CCode>(watch.expression, true);
  watch.failed = !CompileCode(game, *code);
  if (watch.failed) {
    TakeError(*game.script);
    watch.code = nullptr;
  } else {
    watch.code = std::move(code);
  }
}

Watch Fresh(std::string_view expression) {
  Watch watch;
  watch.expression = expression;
  return watch;
}

}  // namespace

void WatchList::Add(std::string_view expression) {
  if (!expression.empty()) watches_.push_back(Fresh(expression));
}

void WatchList::Change(int row, std::string_view expression) {
  if (IsEmptyRow(row)) {
    Add(expression);
  } else if (row >= 1 && row <= Count()) {
    watches_[static_cast<size_t>(row - 1)] = Fresh(expression);
  }
}

void WatchList::Delete(int row) {
  if (row >= 1 && row <= Count()) watches_.erase(watches_.begin() + (row - 1));
}

bool WatchList::Load(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, bytes)) return false;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (std::string_view line : TextLines(text)) watches_.push_back(Fresh(line));
  return true;
}

bool WatchList::Save(const std::string& path) const {
  std::string text;
  for (const Watch& watch : watches_) text += watch.expression + "\r\n";
  return WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void WatchList::Evaluate(GameContext& game) {
  for (Watch& watch : watches_) {
    Compile(game, watch);
    if (watch.failed) {
      watch.value = kCompileErrorText;
      continue;
    }
    // A code run may change the watches' own compiled code (a resource
    // added by the expression): keep it alive through the run.
    const std::shared_ptr<const CCode> code = watch.code;
    CInstance temporary(0, 0);
    RValue value;
    RunCodeReporting(game, *code, &temporary, &temporary, value);
    watch.value = WatchValueText(value);
  }
}

}  // namespace ludora

// show_debug_message: the text goes to standard error as one line, in UTF-8
// like every message there, and to the debug window's messages when the game
// runs with that window.
#include <iostream>

#include "base/codepage.h"
#include "library/families.h"
#include "library/library_state.h"
#include "script/number.h"
#include "shell/context.h"

namespace ludora {

namespace {

void ShowDebugMessage(BuiltinCall& c, RValue&) {
  const RValue& x = Arg(c, 0);
  const std::string text = x.IsString() ? x.TextCopy() : RealToString(x.Real());
  std::cerr << TextToUtf8(text) << '\n';
  if (const auto& to_window = c.game.library->debug_message) to_window(c.game, text);
}

constexpr BuiltinFunction kFunctions[] = {
    {"show_debug_message", 1, ShowDebugMessage},
};

}  // namespace

BuiltinFamily DebugMessageFunctions() { return kFunctions; }

}  // namespace ludora

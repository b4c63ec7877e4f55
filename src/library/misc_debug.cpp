// show_debug_message: the text goes to standard error as one line (and to
// the debug window's message list once that window exists).
#include <cstdio>

#include "library/families.h"
#include "script/number.h"

namespace ludora {

namespace {

void ShowDebugMessage(BuiltinCall& c, RValue&) {
  const RValue& x = Arg(c, 0);
  const std::string text = x.IsString() ? x.TextCopy() : RealToString(x.Real());
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

constexpr BuiltinFunction kFunctions[] = {
    {"show_debug_message", 1, ShowDebugMessage},
};

}  // namespace

BuiltinFamily DebugMessageFunctions() { return kFunctions; }

}  // namespace ludora

#include "script/builtin.h"
#include "shell/context.h"

namespace ludora {

void ReportRunError(BuiltinCall& call, std::string_view message) {
  call.game.script.error_pending = true;
  call.game.script.error_message = std::string(message);
}

}  // namespace ludora

// Calls built-in functions through the process-wide registry, as game code
// would, on the caller's game context; the tests of every family share it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "script/errors.h"
#include "script/functions.h"
#include "script/runtime.h"
#include "shell/context.h"

namespace ludora::test {

inline RValue S(std::string_view s) { return RValue(s); }

class BuiltinCaller {
 public:
  // Calls `name` with `self` and `other` as the calling instances. The name must be
  // registered and, for a fixed count, take as many arguments as given.
  RValue Call(const char* name, std::initializer_list<RValue> args = {}) {
    return CallWith(name, std::vector<RValue>(args));
  }
  // The same with arguments counted at run time.
  RValue CallWith(const char* name, std::vector<RValue> values) {
    const int index = Functions().Find(name);
    EXPECT_GE(index, 0) << "not registered: " << name;
    if (index < 0) return {};
    const BuiltinFunction& f = Functions().At(index);
    if (f.arg_count >= 0) {
      EXPECT_EQ(static_cast<int>(values.size()), f.arg_count) << name;
    }
    game.errors->error_occurred = false;
    game.errors->error_last.clear();
    BuiltinCall call{game, self, other, static_cast<int>(values.size()), values.data()};
    RValue result;
    f.handler(call, result);
    return result;
  }

  // The message of the error the last call reported, or "" when none.
  std::string LastError() const {
    if (!game.errors->error_occurred) return "";
    const std::string& text = game.errors->error_last;
    const size_t cut = text.rfind('\n');
    return cut == std::string::npos ? text : text.substr(cut + 1);
  }

  GameContext game;
  CInstance* self = nullptr;
  CInstance* other = nullptr;
};

}  // namespace ludora::test

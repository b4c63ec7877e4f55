// Calls built-in functions through the process-wide registry, with a game
// context whose errors are recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "script/functions.h"
#include "script/runtime.h"
#include "script/errors.h"
#include "shell/context.h"

namespace ludora::test {

inline RValue S(std::string_view s) { return RValue(s); }

class LibraryHarness {
 public:
  LibraryHarness() {
    game.settings.DisplayErrors = false;
    game.settings.WriteErrorLog = false;
    game.settings.AbortOnErrors = false;
  }

  RValue Call(const char* name, std::initializer_list<RValue> args = {}) {
    const int index = Functions().Find(name);
    EXPECT_GE(index, 0) << "not registered: " << name;
    if (index < 0) return {};
    const BuiltinFunction& f = Functions().At(index);
    if (f.arg_count >= 0) {
      EXPECT_EQ(static_cast<int>(args.size()), f.arg_count) << name;
    }
    std::vector<RValue> values(args);
    game.errors->error_occurred = false;
    game.errors->error_last.clear();
    BuiltinCall call{game, nullptr, nullptr, static_cast<int>(values.size()), values.data()};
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
};

// Compares kind and value; reals exactly.
inline void ExpectValue(const RValue& got, const RValue& want, const std::string& label) {
  ASSERT_EQ(got.kind(), want.kind()) << label << " gave " << got.Real() << "/" << got.Text();
  if (want.IsString())
    EXPECT_EQ(got.Text(), want.Text()) << label;
  else
    EXPECT_EQ(got.Real(), want.Real()) << label;
}

}  // namespace ludora::test

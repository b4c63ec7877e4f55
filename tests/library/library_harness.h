// Calls built-in functions through the process-wide registry, with a game
// context whose errors are recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/builtin_caller.h"

namespace ludora::test {

class LibraryHarness : public BuiltinCaller {
 public:
  LibraryHarness() {
    game.settings.DisplayErrors = false;
    game.settings.WriteErrorLog = false;
    game.settings.AbortOnErrors = false;
  }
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

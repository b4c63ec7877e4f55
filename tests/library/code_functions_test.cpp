// execute_file and the compiled-text cache of execute_string (the language
// cases are programs in tests/scripts/).
#include <string>
#include <vector>

#include "file_fixture.h"
#include "library/external_code.h"
#include "script/instance.h"

namespace ludora::test {
namespace {

class CodeFunctionsTest : public FileFixture {
 protected:
  void SetUp() override {
    FileFixture::SetUp();
    h.self = h.other = &self;
  }
  RValue Run(const char* name, std::vector<RValue> args) { return h.CallWith(name, std::move(args)); }
  CInstance self{100001, 0};
};

TEST_F(CodeFunctionsTest, AFileRunsWithArgumentsWhateverItsLineEnds) {
  Write("code.txt", "var a;\r\na = argument0 * 3;\nb = 1;\rreturn a + argument1");
  EXPECT_EQ(Run("execute_file", {S("code.txt"), 5, 1}).Real(), 16);
  EXPECT_EQ(h.LastError(), "");
  RValue b;
  EXPECT_TRUE(self.variables.Get(h.game.script->variable_names.IdOf("b"), 0, b));
}

TEST_F(CodeFunctionsTest, FileErrors) {
  EXPECT_EQ(Run("execute_file", {S("missing.txt")}).Real(), 0);
  EXPECT_EQ(h.LastError(), "Trying to execute non-existing file.");
  // Every line read is followed by a CR, so the missing end of the last
  // one is found at the start of the (empty) line after it.
  Write("bad.txt", "x = 1\ny = ");
  Run("execute_file", {S("bad.txt")});
  const std::string& error = h.game.errors->error_last;
  EXPECT_EQ(error.rfind("COMPILATION ERROR in file to be executed\rError in code at line 3:", 0), 0u) << error;
}

TEST_F(CodeFunctionsTest, ATextIsCompiledOnceUntilTheNamesChange) {
  for (double i = 0; i < 5; ++i) EXPECT_EQ(Run("execute_string", {S("return argument0 * 2"), i}).Real(), 2 * i);
  EXPECT_EQ(h.game.external->executed.Size(), 1u);
  // A name that was a variable becomes a constant: compiled again.
  Run("execute_string", {S("return later")});
  EXPECT_NE(h.game.errors->error_last.find("Unknown variable later"), std::string::npos);
  h.game.script->constants.AddReal("later", 9);
  EXPECT_EQ(Run("execute_string", {S("return later")}).Real(), 9);
  EXPECT_EQ(h.LastError(), "");
  // A full cache forgets the text used longest ago.
  for (size_t i = 0; i < CodeCache::kCapacity + 3; ++i) Run("execute_string", {S("return " + std::to_string(i))});
  EXPECT_EQ(h.game.external->executed.Size(), CodeCache::kCapacity);
}

TEST_F(CodeFunctionsTest, CodeThatRunsItselfAgainKeepsItsCompiledText) {
  // The text evicts itself from the cache while it runs.
  std::string evict;
  for (size_t i = 0; i < CodeCache::kCapacity + 1; ++i) evict += "execute_string('return " + std::to_string(i) + "');";
  EXPECT_EQ(Run("execute_string", {S(evict + "return 7")}).Real(), 7);
}

}  // namespace
}  // namespace ludora::test

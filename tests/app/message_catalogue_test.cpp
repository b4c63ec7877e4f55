// Every fixed message lives in the catalogue of script/messages.h: the
// reporters take ids, and no call in src/ hands them a string literal (as
// the message or as its tail), so that a text cannot drift from the one the
// tests and the debugger know.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "script/messages.h"

namespace ludora {
namespace {

namespace fs = std::filesystem;

// The calls of ReportRunError( and Fail( in `text` whose arguments hold a
// string literal, each as "label:line".
std::vector<std::string> LiteralMessages(const std::string& label, const std::string& text) {
  static const std::regex call(R"re(\b(ReportRunError|Fail)\s*\()re");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
    const size_t start = static_cast<size_t>(it->position() + it->length());
    int depth = 1;
    bool literal = false;
    for (size_t i = start; i < text.size() && depth > 0; ++i) {
      if (text[i] == '(') ++depth;
      else if (text[i] == ')') --depth;
      else if (text[i] == '"') literal = true;
    }
    if (literal) {
      const auto line = std::count(text.begin(), text.begin() + it->position(), '\n') + 1;
      out.push_back(label + ":" + std::to_string(line));
    }
  }
  return out;
}

TEST(MessageCatalogue, NoReporterIsGivenALiteral) {
  const fs::path src = fs::path(LUDORA_SOURCE_DIR) / "src";
  std::vector<std::string> found;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    auto more = LiteralMessages(fs::relative(entry.path(), src).string(), text.str());
    found.insert(found.end(), more.begin(), more.end());
    ++files;
  }
  ASSERT_GT(files, 100);  // the scan found the code
  EXPECT_EQ(found, std::vector<std::string>{});
}

TEST(MessageCatalogue, TheCheckCatchesAPlantedLiteral) {
  const std::string sample =
      "void Ok(BuiltinCall& c) { ReportRunError(c, msg::kFileMissing, std::to_string(Count(c))); }\n"
      "void Bad(BuiltinCall& c) { ReportRunError(c, \"File does not exist.\"); }\n"
      "bool AlsoBad(VmFrame& f, int pos) { return Fail(f, pos,\n"
      "                                              \"Unknown variable \" + Name(f)); }\n"
      "bool Declared(VmFrame& f, int position, msg::Id message);\n"
      "void Tail(BuiltinCall& c) { ReportRunError(c, msg::kSecureDeleteFile, \"x\"); }\n"
      "bool Compile(int pos) { return Fail(pos, msg::kStatementExpected); }\n";
  EXPECT_EQ(LiteralMessages("sample.cpp", sample),
            (std::vector<std::string>{"sample.cpp:2", "sample.cpp:3", "sample.cpp:6"}));
}

// One text, one id: a second row with the same text would let two names of
// one message drift apart.
TEST(MessageCatalogue, EveryTextHasOneId) {
  std::map<std::string_view, int> seen;
  for (size_t i = 0; i < msg::kCount; ++i) {
    const std::string_view text = msg::Text(static_cast<msg::Id>(i));
    EXPECT_FALSE(text.empty()) << i;
    const auto [at, fresh] = seen.emplace(text, static_cast<int>(i));
    EXPECT_TRUE(fresh) << "\"" << text << "\" is both id " << at->second << " and id " << i;
  }
  EXPECT_EQ(msg::With(msg::kUnexistingRoom, "7"), "Unexisting room number: 7");
}

}  // namespace
}  // namespace ludora

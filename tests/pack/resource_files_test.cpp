// Resource file names: indices from the prefix, free indices for names
// without one, and names that file systems could not hold.
#include <gtest/gtest.h>

#include "pack_error.h"
#include "resource_files.h"
#include "support/test_support.h"

namespace ludora::pack {
namespace {

using ludora::test::ScratchDir;
using ludora::test::WriteFileText;

TEST(ResourceFiles, NamesWithoutIndexTakeTheLowestFreeIndicesInFileOrder) {
  ScratchDir dir("pack_names");
  // The files are written out of order on purpose. 5_.json has an index and an empty name, and
  // notes.txt has another extension, so it is left out and four entries remain.
  for (const char* f : {"2_b.json", "c.json", "a.json", "5_.json", "notes.txt"}) WriteFileText(dir / f, "{}");
  auto entries = ListResources(dir.path(), "objects", {".json"});
  ASSERT_EQ(entries.size(), 4u);
  std::vector<std::pair<int, std::string>> got;
  for (const auto& e : entries) got.emplace_back(e.index, e.name);
  // Indices 2 and 5 are taken by prefixes. The names without one are handed out in sorted order,
  // so a gets 0 and c gets 1, and the list comes back ordered by index.
  EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{0, "a"}, {1, "c"}, {2, "b"}, {5, ""}}));
}

TEST(ResourceFiles, TroublesomeNamesSurviveAsFileNames) {
  for (std::string name : {"a/b", "..", ".hidden", "100%", "caf\xE9", "tab\there", "x:y*?", "12_x", ""}) {
    std::string file = EncodeFileName(name);
    EXPECT_EQ(file.find('/'), std::string::npos) << name;
    // A search back from position 0 can match only at the start, so this refuses hidden files as
    // well as the two dot names.
    EXPECT_NE(file.rfind(".", 0), 0u) << name;
    std::string back;
    ASSERT_TRUE(DecodeFileName(file, back)) << name;
    EXPECT_EQ(back, name);
  }
  std::string out;
  // An escape needs two hex digits after the percent sign: the first name is cut short, the second
  // has letters that are not hex.
  EXPECT_FALSE(DecodeFileName("bad%4", out));
  EXPECT_FALSE(DecodeFileName("bad%zz", out));
}

// The index is what other resources refer to, so neither file may silently win or move to another
// one.
TEST(ResourceFiles, TwoFilesCannotClaimOneIndex) {
  ScratchDir dir("pack_names_twice");
  WriteFileText(dir / "3_a.code", "");
  WriteFileText(dir / "3_b.code", "");
  EXPECT_THROW(ListResources(dir.path(), "scripts", {".code"}), PackError);
}

}  // namespace
}  // namespace ludora::pack

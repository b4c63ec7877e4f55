/*
 * Runs the file, folder, disk and included-file built-ins against real files in the fixture's
 * scratch folder, then checks both the returned values and what is left on disk. Quiet also fails
 * a test when a call reports an error, so a refused rename or delete is shown to be silent as
 * well. Steps within a test build on files left by earlier steps, so their order matters. Mask
 * matching is tested as a plain function and needs no files.
 */
#include <sys/stat.h>

#include "file_fixture.h"
#include "library/file_find.h"
#include "script/variables_builtin.h"

namespace ludora::test {
namespace {

using FileSystemTest = FileFixture;

TEST_F(FileSystemTest, ExistsDeleteRenameCopyAndDirectories) {
  Write("a.txt", "A");
  Write("b.txt", "B");
  Quiet("directory_create", {S("C:\\one\\two\\three")});  // a drive stands for the working directory
  EXPECT_TRUE(std::filesystem::is_directory(Work() / "one/two/three"));
  const struct {
    const char* function;
    const char* name;
    double result;
  } checks[] = {
      {"file_exists", "a.txt", 1},           {"file_exists", "one", 0},       {"file_exists", "none", 0},
      {"directory_exists", "one\\two", 1},   {"directory_exists", "a.txt", 0}, {"directory_exists", "C:\\", 1},
      {"file_exists", "C:\\a.txt", 1},
  };
  for (const auto& c : checks) EXPECT_EQ(Quiet(c.function, {S(c.name)}).Real(), c.result) << c.function << " " << c.name;

  Quiet("file_rename", {S("a.txt"), S("b.txt")});  // never replaces an existing file
  EXPECT_EQ(Read("a.txt"), "A");
  EXPECT_EQ(Read("b.txt"), "B");
  Quiet("file_rename", {S("a.txt"), S("one\\c.txt")});
  EXPECT_FALSE(Exists("a.txt"));
  EXPECT_EQ(Read("one/c.txt"), "A");

  // c.txt still holds A from the rename above, so reading B proves that the old content was
  // replaced.
  Quiet("file_copy", {S("b.txt"), S("one\\c.txt")});  // copying replaces
  EXPECT_EQ(Read("one/c.txt"), "B");
  // A copy that emptied its target before reading the source would lose the text here.
  Quiet("file_copy", {S("b.txt"), S("b.txt")});  // onto itself keeps the data
  EXPECT_EQ(Read("b.txt"), "B");

  Quiet("file_delete", {S("one")});  // never a directory
  EXPECT_TRUE(Exists("one"));
  Quiet("file_delete", {S("b.txt")});
  EXPECT_FALSE(Exists("b.txt"));
}

// *.* also accepts names without a dot, such as readme, while *. takes readme but not a.txt. A ?
// stands for one character, so save?.sav rejects save10.sav. Case is ignored beyond ASCII too:
// bytes E9 and C9 are é and É in single-byte game text.
TEST(FileMaskTest, WildcardsAsTheOriginalPlatformMatches) {
  const struct {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"save1.sav", "*.sav", true},  {"SAVE1.SAV", "save?.sav", true}, {"save10.sav", "save?.sav", false},
      {"readme", "*.*", true},       {"a.b.c", "*.*", true},           {"readme", "*.", true},
      {"a.txt", "*.", false},        {"readme", "read*.*", true},      {"x.txt", "*", true},
      {"x.txt", "*.tx", false},      {"\xE9t\xE9.txt", "\xC9T\xC9.*", true},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST_F(FileSystemTest, FindingFilesWithAttributes) {
  Write("b.txt", "");
  Write("A.txt", "");
  Write(".hidden.txt", "");
  Write("c.dat", "");
  Write("locked.txt", "");
  // Without the owner's write permission the file counts as read-only, which the attribute table
  // below relies on.
  std::filesystem::permissions(Work() / "locked.txt", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  std::filesystem::create_directories(Work() / "dir.txt");
  std::filesystem::create_directories(Work() / "sub");
  Write("sub/in.txt", "");

  // Joins the names of a whole search with commas, in the order returned. The search position is
  // kept between calls, and an empty name marks the end.
  auto all = [this](const char* mask, int attributes) {
    std::string names = Quiet("file_find_first", {S(mask), static_cast<double>(attributes)}).TextCopy();
    for (std::string n; !(n = Quiet("file_find_next").TextCopy()).empty();) names += "," + n;
    return names;
  };
  EXPECT_EQ(all("*.txt", 0), "A.txt,b.txt,locked.txt");
  EXPECT_EQ(all("*.txt", kAttrReadOnly | kAttrArchive), "A.txt,b.txt,locked.txt");  // they filter nothing
  EXPECT_EQ(all("*.txt", kAttrHidden), ".hidden.txt,A.txt,b.txt,locked.txt");
  // The attribute adds folders to the ordinary files instead of selecting folders alone; sub is
  // left out because it does not fit the mask.
  EXPECT_EQ(all("*.txt", kAttrDirectory), "A.txt,b.txt,dir.txt,locked.txt");
  // Names come back without the folder given in the mask.
  EXPECT_EQ(all("sub\\*.*", 0), "in.txt");
  EXPECT_EQ(all("*.none", 0), "");
  EXPECT_EQ(all("nowhere\\*", 0), "");
  // More matches are waiting after A.txt, so the empty answer below comes from closing the search.
  Quiet("file_find_first", {S("*.txt"), 0});
  Quiet("file_find_close");
  EXPECT_EQ(Quiet("file_find_next").Text(), "");

  // The result is 1 when the file has the attribute, 0 when it does not and -1 when there is no
  // such file.
  const struct {
    const char* name;
    int attribute;
    double result;
  } attributes[] = {
      {"locked.txt", kAttrReadOnly, 1}, {"b.txt", kAttrReadOnly, 0}, {".hidden.txt", kAttrHidden, 1},
      {"b.txt", kAttrArchive, 1},       {"sub", kAttrDirectory, 1},  {"sub", kAttrArchive, 0},
      {"b.txt", kAttrSysFile | kAttrVolumeId, 0},                    {"missing", 63, -1},
  };
  for (const auto& a : attributes) {
    EXPECT_EQ(Quiet("file_attributes", {S(a.name), static_cast<double>(a.attribute)}).Real(), a.result) << a.name;
  }
}

TEST_F(FileSystemTest, FilenameParts) {
  const struct {
    const char* path;
    const char *name, *dir_path, *dir, *drive, *ext, *changed;
  } cases[] = {
      {"C:\\a\\b.txt", "b.txt", "C:\\a\\", "C:\\a", "C:", ".txt", "C:\\a\\b.ini"},
      {"/home/x/b.txt", "b.txt", "/home/x/", "/home/x", "", ".txt", "/home/x/b.ini"},
      {"C:\\readme", "readme", "C:\\", "C:\\", "C:", "", "C:\\readme.ini"},
      {"a.b\\c", "c", "a.b\\", "a.b", "", "", "a.b\\c.ini"},
      {"x.tar.gz", "x.tar.gz", "", "", "", ".gz", "x.tar.ini"},
      {"\\\\server\\share\\f.txt", "f.txt", "\\\\server\\share\\", "\\\\server\\share", "\\\\server\\share", ".txt",
       "\\\\server\\share\\f.ini"},
      {"", "", "", "", "", "", ".ini"},
  };
  for (const auto& c : cases) {
    const RValue p = S(c.path);
    EXPECT_EQ(Quiet("filename_name", {p}).Text(), c.name) << c.path;
    EXPECT_EQ(Quiet("filename_path", {p}).Text(), c.dir_path) << c.path;
    EXPECT_EQ(Quiet("filename_dir", {p}).Text(), c.dir) << c.path;
    EXPECT_EQ(Quiet("filename_drive", {p}).Text(), c.drive) << c.path;
    EXPECT_EQ(Quiet("filename_ext", {p}).Text(), c.ext) << c.path;
    EXPECT_EQ(Quiet("filename_change_ext", {p, S(".ini")}).Text(), c.changed) << c.path;
  }
}

// The folder name is UTF-8 on disk but one byte per character in game strings, so é is C3 A9 there
// and E9 here. Passing the variable back to file_exists checks the conversion in the other
// direction.
TEST_F(FileSystemTest, WorkingDirectoryIsAGameString) {
  std::filesystem::create_directories(Work() / "caf\xC3\xA9");
  std::filesystem::current_path(Work() / "caf\xC3\xA9");
  RValue dir;
  ASSERT_TRUE(ReadInstanceVariable(h.game, nullptr, BuiltinVariables().IndexOf("working_directory"), 0, dir));
  EXPECT_TRUE(dir.Text().ends_with("/work/caf\xE9")) << dir.Text();
  Write("caf\xC3\xA9/in.txt", "x");
  EXPECT_EQ(Quiet("file_exists", {S(std::string(dir.Text()) + "\\in.txt")}).Real(), 1);
}

// A missing argument, an empty string and a drive letter all give the same size, while the digit 1
// is no drive and gives -1. Free space can change between calls, so it is only checked against the
// total.
TEST_F(FileSystemTest, DiskSpace) {
  const double size = Quiet("disk_size", {S("")}).Real();
  EXPECT_GT(size, 0);
  EXPECT_EQ(Quiet("disk_size", {S("c")}).Real(), size);
  EXPECT_EQ(Quiet("disk_size").Real(), size);
  EXPECT_LE(Quiet("disk_free", {S("D:\\")}).Real(), size);
  EXPECT_EQ(Quiet("disk_free", {S("1")}).Real(), -1);
}

TEST_F(FileSystemTest, IncludedFiles) {
  h.game.res.included_files.push_back({"data.txt", "", true, 2, {'h', 'i'}, 2, "", true, false, false});
  Quiet("export_include_file", {S("data.txt")});
  EXPECT_EQ(Read("data.txt"), "hi");
  // Quiet passes here, so a missing target folder makes the export do nothing without an error.
  Quiet("export_include_file_location", {S("data.txt"), S("sub\\copy.txt")});
  EXPECT_FALSE(Exists("sub"));  // the folder is not made
  std::filesystem::create_directories(Work() / "sub");
  Quiet("export_include_file_location", {S("data.txt"), S("sub\\copy.txt")});
  EXPECT_EQ(Read("sub/copy.txt"), "hi");
  Quiet("discard_include_file", {S("data.txt")});
  // Discarding drops the stored data but keeps the entry in the list.
  EXPECT_FALSE(h.game.res.included_files[0].data_stored);
  for (const char* f : {"export_include_file", "discard_include_file"}) {
    Call(f, {S("Data.txt")});  // names compare exactly
    EXPECT_EQ(h.LastError(), std::string_view(f).starts_with("export") ? "Trying to export non-existing file."
                                                                      : "Trying to discard non-existing file.");
  }
  Call("export_include_file_location", {S("none"), S("x")});
  EXPECT_EQ(h.LastError(), "Trying to export non-existing file.");
}

}  // namespace
}  // namespace ludora::test

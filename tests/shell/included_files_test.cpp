/*
 * Checks how files carried inside a game are written to disk, when they leave an existing file
 * alone, and how they are removed again. The fixture makes a scratch folder the current directory,
 * since mode 2 writes there. Export and removal work together through the CDataFile: export sets
 * exported_here when it wrote the file, and removal relies on that flag, so both need the same
 * object.
 */
#include "shell/included_files.h"

#include <gtest/gtest.h>

#include "shell/shell_fixture.h"
#include "support/test_support.h"

namespace ludora {
namespace {
namespace fs = std::filesystem;
using test::ReadFileText;
using test::ScratchDir;
using test::WriteFileText;

// The default content is 8 bytes long, a size the failed export below is checked against.
CDataFile Stored(std::string name, int mode, std::string content = "new data") {
  CDataFile f;
  f.file_name = std::move(name);
  f.export_mode = mode;
  f.data_stored = true;
  f.data.assign(content.begin(), content.end());
  return f;
}

// Runs in a scratch working directory with its own temporary directory;
// game errors are collected instead of shown.
class IncludedFilesTest : public ::testing::Test {
 protected:
  ScratchDir dir{"included"};
  // Read while the fixture is constructed, before SetUp changes the directory.
  fs::path old_cwd = fs::current_path();
  test::RecordedGame recorded;
  GameContext& game = *recorded.game;
  std::vector<std::string> errors;

  void SetUp() override {
    fs::current_path(dir.path());
    fs::create_directory(dir / "temp");
    game.shell.temp_directory = (dir / "temp").string();
    // The hook refers to this fixture, so it may be called only while the fixture exists.
    game.runtime.hooks.report_game_error = [this](GameContext&, std::string_view text) {
      errors.emplace_back(text);
    };
  }
  // The current directory belongs to the whole process, so it is put back for the tests that
  // follow.
  void TearDown() override { fs::current_path(old_cwd); }

  // Where a file of each mode lands in this fixture.
  fs::path TargetOf(int mode, const std::string& name) {
    switch (mode) {
      case 1: return dir / "temp" / name;
      case 2: return dir.path() / name;
      // SetUp does not create these folders, so an export in mode 3 has to make them itself.
      default: return dir / "chosen" / "deep" / name;
    }
  }
  CDataFile ForMode(int mode, const std::string& name) {
    CDataFile f = Stored(name, mode);
    // Set for each mode, though only mode 3 is expected to write there.
    f.export_folder = (dir / "chosen" / "deep").string();
    return f;
  }
};

TEST_F(IncludedFilesTest, EachModeWritesToItsPlaceAndRespectsOverwrite) {
  for (int mode : {1, 2, 3}) {
    for (bool overwrite : {false, true}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + (overwrite ? " overwrite" : " keep"));
      std::string name = "f" + std::to_string(mode) + (overwrite ? "o" : "k") + ".txt";
      // A separate name makes sure there is no earlier target, so this file is written whatever
      // overwrite says.
      CDataFile fresh = ForMode(mode, "fresh_" + name);
      fresh.overwrite = overwrite;
      ExportIncludedFile(game, fresh);
      EXPECT_EQ(ReadFileText(TargetOf(mode, fresh.file_name)), "new data");
      EXPECT_TRUE(fresh.exported_here);

      CDataFile existing = ForMode(mode, name);
      existing.overwrite = overwrite;
      WriteFileText(TargetOf(mode, name), "user data");
      ExportIncludedFile(game, existing);
      EXPECT_EQ(ReadFileText(TargetOf(mode, name)), overwrite ? "new data" : "user data");
      // A file that was kept is not marked as exported, which protects it from removal at the end.
      EXPECT_EQ(existing.exported_here, overwrite);
    }
  }
  // Keeping an existing file is a normal result and not a game error.
  EXPECT_TRUE(errors.empty());
}

TEST_F(IncludedFilesTest, ModeZeroAndFilesWithoutDataWriteNothing) {
  CDataFile none = Stored("none.txt", 0);
  CDataFile empty = ForMode(2, "empty.txt");
  // The bytes are still in data, so this shows that the flag decides and not the size of the
  // content.
  empty.data_stored = false;
  ExportIncludedFile(game, none);
  ExportIncludedFile(game, empty);
  EXPECT_FALSE(fs::exists(dir / "none.txt"));
  EXPECT_FALSE(fs::exists(dir / "temp" / "none.txt"));
  EXPECT_FALSE(fs::exists(dir / "empty.txt"));
  EXPECT_TRUE(none.data_stored);
}

TEST_F(IncludedFilesTest, BackslashNamesLandInSubfolders) {
  fs::create_directory(dir / "temp" / "sub");
  CDataFile f = Stored("sub\\inner.txt", 1);
  // The backslash must act as a separator; otherwise the file would land in temp itself with the
  // backslash in its name.
  ExportIncludedFile(game, f);
  EXPECT_EQ(ReadFileText(dir / "temp" / "sub" / "inner.txt"), "new data");
}

TEST_F(IncludedFilesTest, DataIsFreedOnlyWhenTheTargetHoldsIt) {
  CDataFile written = ForMode(2, "written.txt");
  written.free_after_export = true;
  ExportIncludedFile(game, written);
  EXPECT_FALSE(written.data_stored);
  EXPECT_TRUE(written.data.empty());
  // With the first copy gone, a file appearing after the second export could only come from data
  // that was not freed.
  fs::remove(dir / "written.txt");
  ExportIncludedFile(game, written);  // nothing left to export
  EXPECT_FALSE(fs::exists(dir / "written.txt"));

  CDataFile kept = ForMode(2, "kept.txt");
  kept.free_after_export = true;
  WriteFileText(dir / "kept.txt", "user data");
  ExportIncludedFile(game, kept);
  // The data is dropped although nothing was written, because a file with that name is already in
  // place.
  EXPECT_FALSE(kept.data_stored);

  // The folder cannot be made, so the write fails: the data stays for a retry
  // and no partial file is left anywhere.
  WriteFileText(dir / "blocker", "x");
  CDataFile failed = Stored("lost.txt", 3);
  // blocker is a regular file, so no folder can be made below it.
  failed.export_folder = (dir / "blocker" / "sub").string();
  failed.free_after_export = true;
  ExportIncludedFile(game, failed);
  EXPECT_TRUE(failed.data_stored);
  EXPECT_EQ(failed.data.size(), 8u);
  EXPECT_FALSE(failed.exported_here);
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    // Temporary files are recognised by this part of their name, and the whole scratch tree is
    // searched for them.
    EXPECT_EQ(entry.path().filename().string().find(".ludora-"), std::string::npos) << entry.path();
  }
}

TEST_F(IncludedFilesTest, RemoveAtEndDeletesOnlyWhatThisRunWrote) {
  CDataFile ours = ForMode(2, "ours.txt");
  ours.remove_at_end = true;
  CDataFile users = ForMode(2, "users.txt");
  users.remove_at_end = true;
  WriteFileText(dir / "users.txt", "user data");
  CDataFile stays = ForMode(1, "stays.txt");
  // The list holds copies, so export and removal work on the flags of these copies and not on the
  // local variables.
  game.res.included_files = {ours, users, stays};
  ExportAllIncludedFiles(game);
  EXPECT_TRUE(fs::exists(dir / "ours.txt"));
  RemoveAllIncludedFiles(game);
  EXPECT_FALSE(fs::exists(dir / "ours.txt"));
  // It asks for removal at the end as well, but this run did not write it, so it stays.
  EXPECT_EQ(ReadFileText(dir / "users.txt"), "user data");
  EXPECT_TRUE(fs::exists(dir / "temp" / "stays.txt"));
}

TEST_F(IncludedFilesTest, NamesLeavingTheirFolderAreRefusedEvenOutsideSecureMode) {
  fs::create_directories(dir / "work");
  // Working one level down keeps ../escape.txt inside the scratch folder, where the test can look
  // for it.
  fs::current_path(dir / "work");
  // The names cover both kinds of slash, an absolute path and a path that enters a folder before
  // climbing out: sub/../../escape.txt comes to ../escape.txt.
  for (const char* name : {"../escape.txt", "..\\escape.txt", "/tmp/ludora_abs_escape.txt",
                           "sub/../../escape.txt"}) {
    CDataFile f = Stored(name, 2);
    f.remove_at_end = true;
    ExportIncludedFile(game, f);
    EXPECT_FALSE(f.exported_here) << name;
    // Even a file believed exported is not removed through such a name.
    WriteFileText(dir / "escape.txt", "user data");
    // Setting the flag by hand gets past the check for files this run wrote, so only the check of
    // the name can stop the removal.
    f.exported_here = true;
    RemoveIncludedFile(game, f);
    EXPECT_EQ(ReadFileText(dir / "escape.txt"), "user data") << name;
  }
  EXPECT_FALSE(fs::exists("/tmp/ludora_abs_escape.txt"));
  // Such names are refused silently, unlike the refusals in secure mode, which report an error.
  EXPECT_TRUE(errors.empty());
}

TEST_F(IncludedFilesTest, SecureModeRefusesFoldersWithItsMessages) {
  game.runtime.secure_mode = true;
  // The folder exists, so the missing file below is due to the refusal and not to a missing
  // folder.
  fs::create_directory(dir / "sub");
  CDataFile nested = Stored("sub/nested.txt", 2);
  CDataFile chosen = ForMode(3, "chosen.txt");
  CDataFile plain = Stored("plain.txt", 2);
  ExportIncludedFile(game, nested);
  ExportIncludedFile(game, chosen);
  ExportIncludedFile(game, plain);
  // One message for each refused file, in the order of the exports; the plain name in the current
  // directory is allowed and adds none.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "In secure mode you cannot export a data file to sub/nested.txt",
                        "In secure mode you cannot export a data file to an indicated directory."}));
  EXPECT_FALSE(fs::exists(dir / "sub" / "nested.txt"));
  // The refusal comes before any folder is made.
  EXPECT_FALSE(fs::exists(dir / "chosen"));
  EXPECT_TRUE(fs::exists(dir / "plain.txt"));
}

TEST(IncludedFiles, FindIsExactCaseSensitiveAndTakesTheFirstMatch) {
  std::vector<CDataFile> files = {Stored("Data.txt", 0), Stored("data.txt", 1), Stored("data.txt", 2)};
  // Entries 1 and 2 have the same name and the lower index is returned. Entry 0 differs only in
  // case and is passed over.
  EXPECT_EQ(FindIncludedFile(files, "data.txt"), 1);
  EXPECT_EQ(FindIncludedFile(files, "Data.txt"), 0);
  EXPECT_EQ(FindIncludedFile(files, "DATA.TXT"), -1);
  EXPECT_EQ(FindIncludedFile(files, "data"), -1);
}

}  // namespace
}  // namespace ludora

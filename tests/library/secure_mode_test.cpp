/*
 * Checks which script calls secure mode refuses, with the exact messages, and how the mode is
 * switched on from the registry preferences. The fixture turns the mode on directly and plants a
 * link that leads out of the working directory; the tests then try to escape through names, links,
 * programs, registry keys and exports. After the refusals they look at the disk or the registry as
 * well, since an error message alone does not prove that nothing was changed. Other tests make
 * sure that ordinary local work and reading still succeed.
 */
#include <unistd.h>

#include "file_fixture.h"
#include "library/game_files.h"
#include "library/registry_store.h"
#include "script/variables_builtin.h"

namespace ludora::test {
namespace {

// The base SetUp runs first because the files are placed in its directories. Work() lies directly
// inside Scratch(), so outside.txt is out of the game's reach by a bare name, while link.txt looks
// like a local file and leads to it.
class SecureModeTest : public FileFixture {
 protected:
  void SetUp() override {
    FileFixture::SetUp();
    h.game.runtime.secure_mode = true;
    WriteFileText(Scratch() / "outside.txt", "precious");
    std::filesystem::create_symlink(Scratch() / "outside.txt", Work() / "link.txt");
  }
};

TEST(SecurePathRuleTest, OnlyBareNamesOfTheWorkingDirectory) {
  // The names are std::string rather than const char* so that "a\0b" keeps its three characters.
  // The drive is taken off before judging: "C:save.txt" counts as "save.txt", while "C:" leaves
  // nothing and "C:.." leaves the parent directory. "..." is an ordinary name.
  const struct {
    std::string name;
    bool local;
  } cases[] = {
      {"save.txt", true},       {"C:save.txt", true},  // a drive stands for the working directory
      {"...", true},            {"C:\\x.txt", false},  {"sub/a", false},  {"..\\a", false},
      {"/etc/passwd", false},   {"", false},          {".", false},      {"..", false},
      {"C:", false},            {"C:..", false},      {std::string("a\0b", 3), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLocalFileName(c.name), c.local) << c.name;
}

TEST_F(SecureModeTest, EveryEscapeIsRefusedWithItsMessage) {
  const std::string names[] = {"C:\\x.txt", "sub/x.txt", "..\\x.txt", "/tmp/x.txt", "", ".", "..",
                               std::string("a\0b", 3), "link.txt"};
  for (const std::string& n : names) {
    const RValue name = S(n);
    // Twelve calls are tried with each of the nine names. Rename and copy get the bad name once as
    // source and once as target, so a check of only one side would show. The messages repeat the
    // name as the script gave it, and their spelling of "secure" differs between opening and the
    // other operations.
    const struct {
      const char* function;
      std::initializer_list<RValue> args;
      std::string message;
    } cases[] = {
        {"file_text_open_write", {name}, "In secure mode you cannot write file " + n},
        {"file_text_open_append", {name}, "In secure mode you cannot append to file " + n},
        {"file_open_write", {name}, "In secure mode you cannot write file " + n},
        {"file_open_append", {name}, "In secure mode you cannot append to file " + n},
        {"file_bin_open", {name, 1}, "In secure mode you cannot write file " + n},
        {"file_bin_open", {name, 2}, "In secure mode you cannot write file " + n},
        {"file_delete", {name}, "In Secure mode you cannot delete file " + n},
        {"file_rename", {name, S("ok.txt")}, "In Secure mode you cannot rename file " + n + " into ok.txt"},
        {"file_rename", {S("ok.txt"), name}, "In Secure mode you cannot rename file ok.txt into " + n},
        {"file_copy", {name, S("ok.txt")}, "In Secure mode you cannot copy file " + n + " to ok.txt"},
        {"file_copy", {S("ok.txt"), name}, "In Secure mode you cannot copy file ok.txt to " + n},
        {"directory_create", {name}, "In Secure mode you cannot create directory " + n},
    };
    for (const auto& c : cases) {
      // Rename and copy need an existing source; with a fresh ok.txt for each call, a refusal
      // cannot be mistaken for a missing file.
      Write("ok.txt", "mine");
      const RValue r = Call(c.function, c.args);
      EXPECT_EQ(h.LastError(), c.message) << c.function << " " << n;
      const std::string_view function = c.function;
      if (function.starts_with("file_text_open") || function.starts_with("file_bin_open")) {
        EXPECT_EQ(r.Real(), -1) << function;
      }
    }
  }
  // Opening the link for writing would have emptied this file, and deleting would have removed the
  // link itself, hence both checks.
  EXPECT_EQ(ReadFileText(Scratch() / "outside.txt"), "precious");
  EXPECT_TRUE(Exists("link.txt"));
  EXPECT_EQ(Read("ok.txt"), "mine");
  // "..\x.txt" seen from the working directory is this path.
  EXPECT_FALSE(std::filesystem::exists(Scratch() / "x.txt"));
}

TEST_F(SecureModeTest, AnIniFileThatIsALinkIsNotWrittenAndThatIsReported) {
  // Opening the link only reads, so it raises nothing; the refusal comes with the write.
  Quiet("ini_open", {S("link.txt")});
  Call("ini_write_string", {S("a"), S("b"), S("c")});
  EXPECT_EQ(h.LastError(), "In secure mode you cannot write file link.txt");
  Call("ini_close", {});
  // Checked after ini_close, so that a write put off until closing would be noticed too.
  EXPECT_EQ(ReadFileText(Scratch() / "outside.txt"), "precious");
}

TEST_F(SecureModeTest, AlwaysRefusedEscapes) {
  const struct {
    const char* function;
    std::initializer_list<RValue> args;
    const char* message;
  } cases[] = {
      {"execute_program", {S("true"), S(""), 1}, "In Secure mode you cannot execute program true"},
      {"execute_shell", {S("notes.txt"), S("")}, "In Secure mode you cannot execute program notes.txt"},
      {"registry_write_string_ext", {S("\\Software\\Other"), S("a"), S("b")},
       "In Secure mode you cannot write registry entries in \\Software\\Other"},
      {"registry_write_real_ext", {S("Software\\Ludora\\0"), S("a"), 1},
       "In Secure mode you cannot write registry entries in Software\\Ludora\\0"},
  };
  for (const auto& c : cases) {
    Call(c.function, c.args);
    EXPECT_EQ(h.LastError(), c.message) << c.function;
  }
  // The refused call named this key with a leading backslash, which makes no difference to the key
  // meant.
  EXPECT_FALSE(Quiet("registry_exists_ext", {S("Software\\Other"), S("a")}).Real());
  Quiet("registry_write_real", {S("own"), 5});  // the game's own key stays open
  EXPECT_EQ(Quiet("registry_read_real", {S("own")}).Real(), 5);
}

TEST_F(SecureModeTest, LocalNamesAndReadsStayAllowed) {
  const RValue f = Quiet("file_text_open_write", {S("save.txt")});
  Quiet("file_text_write_string", {f, S("ok")});
  Quiet("file_text_close", {f});
  EXPECT_EQ(Read("save.txt"), "ok");
  Quiet("file_copy", {S("save.txt"), S("copy.txt")});
  Quiet("file_rename", {S("copy.txt"), S("moved.txt")});
  Quiet("directory_create", {S("saves")});
  Quiet("file_delete", {S("moved.txt")});
  EXPECT_TRUE(Exists("saves"));
  EXPECT_FALSE(Exists("moved.txt"));

  // Reading is never restricted, and reading never creates a file.
  WriteFileText(Scratch() / "a", "z");
  // Mode 0 only reads, so a path out of the working directory is accepted here; modes 1 and 2 are
  // refused for such names.
  const RValue b = Quiet("file_bin_open", {S("..\\a"), 0});
  EXPECT_EQ(Quiet("file_bin_read_byte", {b}).Real(), 'z');
  const RValue t = Quiet("file_text_open_read", {S("link.txt")});
  EXPECT_EQ(Quiet("file_text_read_string", {t}).Text(), "precious");
  // A missing file gives the ordinary open error, not a secure mode message.
  Call("file_bin_open", {S("..\\missing"), 0});
  EXPECT_EQ(h.LastError(), "Error opening binary file.");
  EXPECT_FALSE(std::filesystem::exists(Scratch() / "missing"));
}

TEST_F(SecureModeTest, ExportingToALocationIsRefused) {
  // The entry is filled in by position, so a change to the order of the struct's fields must be
  // followed here.
  h.game.res.included_files.push_back({"data.txt", "", true, 2, {'h', 'i'}, 2, "", true, false, false});
  Call("export_include_file_location", {S("data.txt"), S("local.txt")});
  EXPECT_EQ(h.LastError(), "In secure mode you cannot export a file to a location.");
  EXPECT_FALSE(Exists("local.txt"));
  // The same call now succeeds, which shows that the mode caused the refusal and not the entry.
  // "local.txt" is a bare name, so the function is refused as such, whatever the target.
  h.game.runtime.secure_mode = false;
  Quiet("export_include_file_location", {S("data.txt"), S("local.txt")});
  EXPECT_EQ(Read("local.txt"), "hi");
}

TEST_F(FileFixture, SecureModeComesFromThePreferences) {
  const std::string key = "Software\\Ludora\\Version 8\\Preferences";
  // Secure mode needs Warning to be the dword 1; the string "1" does not count. MakerRunning can
  // only cancel it, with 0: missing or 1 it changes nothing, and alone it does not turn the mode
  // on.
  const struct {
    std::optional<RegistryValue> warning, maker;
    bool secure;
  } cases[] = {
      {std::nullopt, std::nullopt, false},
      {RegistryValue::Dword(1), std::nullopt, true},
      {RegistryValue::Dword(0), std::nullopt, false},
      {RegistryValue::Dword(1), RegistryValue::Dword(1), true},
      {RegistryValue::Dword(1), RegistryValue::Dword(0), false},
      {std::nullopt, RegistryValue::Dword(1), false},
      {RegistryValue::String("1"), std::nullopt, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Each case has a file of its own, so values from an earlier case cannot leak in.
    RegistryStore store(RegistryStore::DefaultPath() + std::to_string(i));
    EXPECT_FALSE(SecureModePreference(store)) << "no key";
    store.Write(kRegistryLocalMachine, key, "Warning", RegistryValue::Dword(1));  // another root counts for nothing
    if (cases[i].warning) store.Write(kRegistryCurrentUser, key, "Warning", *cases[i].warning);
    if (cases[i].maker) store.Write(kRegistryCurrentUser, key, "MakerRunning", *cases[i].maker);
    EXPECT_EQ(SecureModePreference(store), cases[i].secure) << i;
  }

  // The temporary store is gone after this statement, so DecideSecureMode has to find the value in
  // the default file.
  RegistryStore(RegistryStore::DefaultPath()).Write(kRegistryCurrentUser, key, "Warning", RegistryValue::Dword(1));
  DecideSecureMode(h.game);
  EXPECT_TRUE(h.game.runtime.secure_mode);
  RValue value;
  ASSERT_TRUE(ReadInstanceVariable(h.game, nullptr, BuiltinVariables().IndexOf("secure_mode"), 0, value));
  EXPECT_EQ(value.Real(), 1);
}

}  // namespace
}  // namespace ludora::test

/*
 * Tests INI support in three layers: number conversion, the in-memory document, and the built-ins
 * that work on a file in the scratch folder. The document tests compare the complete text, because
 * lines the game did not touch must survive a write. The built-in test is one long sequence that
 * starts with no file open, then opens, writes, edits, deletes and closes, so each step depends on
 * the state left by those before it.
 */
#include <cmath>

#include "file_fixture.h"
#include "library/ini_file.h"

namespace ludora::test {
namespace {

using IniTest = FileFixture;

// Parsing is lenient: it stops at what it cannot use and keeps the value so far, so 12abc gives 12
// and 1.2.3 gives 1.2. A comma serves as a decimal point, a leading plus gives 0, and a minus
// after digits negates the whole number, so 1-2 gives -12.
TEST(IniNumberTest, ParsesAndFormats) {
  const struct {
    const char* text;
    double value;
  } parsed[] = {
      {"1,5e2", 150},  {"-1.5E-2", -0.015}, {"abc", 0},      {"+5", 0},       {"12abc", 12},
      {"1.2.3", 1.2},  {"2e3e4", 2000},     {"1-2", -12},    {"0.1", 0.1},    {"", 0},
      {"1e999", HUGE_VAL}, {"1e-999", 0},   {".5", 0.5},     {"7E", 7},
  };
  for (const auto& p : parsed) EXPECT_EQ(ParseIniNumber(p.text), p.value) << p.text;

  // Exponents are written with a capital E and no plus sign. The fifteen digits of 123456789012345
  // are written out, but 1e15 becomes 1E15.
  const struct {
    double value;
    const char* text;
  } formatted[] = {
      {0.1, "0.1"},       {2.5, "2.5"},     {-3, "-3"},       {0, "0"},          {1e20, "1E20"},
      {1.5e-7, "1.5E-7"}, {1e-5, "0.00001"}, {123456789012345, "123456789012345"}, {1e15, "1E15"},
      {1.0 / 3, "0.3333333333333333"},
  };
  for (const auto& f : formatted) {
    EXPECT_EQ(FormatIniNumber(f.value), f.text) << f.value;
    // The comparison is exact, so the text must carry enough digits to restore the same double,
    // even for one third.
    EXPECT_EQ(ParseIniNumber(FormatIniNumber(f.value)), f.value) << "round trip of " << f.value;
  }
}

TEST(IniDocumentTest, ReadsOtherProgramsFilesAndKeepsTheirLines) {
  const std::string text =
      "; settings\n"
      "\n"
      "[Player]\n"
      "  Name = \"Ann Lee\"  \n"
      "level=3\n"
      "\n"
      "[Other]\n"
      "x=1\n";
  IniDocument doc = IniDocument::Parse(text);
  // Section and key names match without regard to case, and the blanks and quotes around the value
  // are removed.
  EXPECT_EQ(doc.Read("player", "NAME"), "Ann Lee");
  EXPECT_EQ(doc.Read("Player", "level"), "3");
  EXPECT_EQ(doc.Read("Player", "x"), std::nullopt);
  EXPECT_EQ(doc.Read("none", "x"), std::nullopt);
  doc.Write("player", "score", "10");
  doc.Write("Other", "X", "2");
  doc.Write("New", "k", "v");
  // The new key goes after the last key of its section, before the blank line. Replacing x takes
  // over the new spelling X, and other lines keep their spacing and quotes.
  EXPECT_EQ(doc.Text(),
            "; settings\n\n[Player]\n  Name = \"Ann Lee\"  \nlevel=3\nscore=10\n\n[Other]\nX=2\n[New]\nk=v\n");
  EXPECT_TRUE(doc.DeleteKey("other", "x"));
  EXPECT_TRUE(doc.SectionExists("Other"));  // deleting the last key keeps the section
  EXPECT_TRUE(doc.DeleteSection("PLAYER"));
  // The blank line that ended the Player section went with it.
  EXPECT_EQ(doc.Text(), "; settings\n\n[Other]\n[New]\nk=v\n");
}

// Each line break character in a value becomes a space, so the text stays on one line. In names,
// characters with a meaning in the format are replaced or, at the start of a key, dropped: c=d
// becomes c d and ;e becomes e.
TEST(IniDocumentTest, NamesAndValuesCannotInjectOtherKeys) {
  IniDocument doc = IniDocument::Parse("");
  doc.Write("s", "a", "1\r\n[evil]\r\nb=2");
  doc.Write("s]x", "c=d", "3");
  doc.Write("s", "[t]", "4");
  doc.Write("s", ";e", "5");
  // Parsing the written text again checks what a later run would find, not just the document in
  // memory.
  IniDocument again = IniDocument::Parse(doc.Text());
  EXPECT_FALSE(again.SectionExists("evil"));
  EXPECT_EQ(again.Read("s", "b"), std::nullopt);
  EXPECT_EQ(again.Read("s", "a"), "1  [evil]  b=2");
  EXPECT_EQ(again.Read("s]x", "c=d"), "3");  // the game reads back what it wrote
  EXPECT_EQ(again.Read("s x", "c d"), "3");
  EXPECT_EQ(again.Read("s", "[t]"), "4");
  EXPECT_EQ(again.Read("s", ";e"), "5");
  EXPECT_EQ(again.Text(), "[s]\r\na=1  [evil]  b=2\r\nt]=4\r\ne=5\r\n[s x]\r\nc d=3\r\n");
}

TEST_F(IniTest, FunctionsReadAndWriteTheFileAtOnce) {
  const struct {
    const char* function;
    std::initializer_list<RValue> args;
    const char* message;
  } undefined[] = {
      {"ini_read_string", {S("s"), S("k"), S("d")}, "Trying to read from undefined INI file"},
      {"ini_read_real", {S("s"), S("k"), 1}, "Trying to read from undefined INI file"},
      {"ini_key_exists", {S("s"), S("k")}, "Trying to read from undefined INI file"},
      {"ini_section_exists", {S("s")}, "Trying to read from undefined INI file"},
      {"ini_write_string", {S("s"), S("k"), S("v")}, "Trying to write to undefined INI file"},
      {"ini_write_real", {S("s"), S("k"), 1}, "Trying to write to undefined INI file"},
      {"ini_key_delete", {S("s"), S("k")}, "Trying to change undefined INI file"},
      {"ini_section_delete", {S("s")}, "Trying to change undefined INI file"},
  };
  // No file is open yet, so every row must report an error; the wording depends on whether the
  // function reads, writes or deletes.
  for (const auto& u : undefined) {
    Call(u.function, u.args);
    EXPECT_EQ(h.LastError(), u.message) << u.function;
  }
  for (const char* name : {"sub\\a.ini", "sub/a.ini", "..", ""}) {
    Call("ini_open", {S(name)});
    EXPECT_EQ(h.LastError(), "INI files must be located in the same directory as the program") << name;
  }

  Quiet("ini_open", {S("game.ini")});
  EXPECT_EQ(Quiet("ini_read_string", {S("s"), S("k"), S("dflt")}).Text(), "dflt");
  EXPECT_EQ(Quiet("ini_read_real", {S("s"), S("k"), 7}).Real(), 7);
  EXPECT_FALSE(Exists("game.ini"));  // reading never creates the file
  Quiet("ini_write_real", {S("s"), S("r"), 0.1});
  Quiet("ini_write_string", {S("s"), S("t"), S("1,5e2")});
  Quiet("ini_write_string", {S("s"), S("word"), S("abc")});
  EXPECT_EQ(Read("game.ini"), "[s]\r\nr=0.1\r\nt=1,5e2\r\nword=abc\r\n");
  EXPECT_EQ(Quiet("ini_read_real", {S("S"), S("R"), 9}).Real(), 0.1);
  // The stored text is read as a number with a comma for the decimal point, so 1,5e2 gives 150.
  EXPECT_EQ(Quiet("ini_read_real", {S("s"), S("t"), 9}).Real(), 150);
  EXPECT_EQ(Quiet("ini_read_real", {S("s"), S("word"), 9}).Real(), 0);  // exists, so not the default
  EXPECT_EQ(Quiet("ini_key_exists", {S("s"), S("word")}).Real(), 1);

  Write("game.ini", "[s]\nedited=yes\n");  // another program changes the file
  // The change is seen without reopening, so a read must not rely on content remembered from the
  // last write.
  EXPECT_EQ(Quiet("ini_read_string", {S("s"), S("edited"), S("")}).Text(), "yes");
  Quiet("ini_key_delete", {S("s"), S("edited")});
  // Deleting the only key leaves its section header behind.
  EXPECT_EQ(Quiet("ini_section_exists", {S("s")}).Real(), 1);
  Quiet("ini_section_delete", {S("s")});
  EXPECT_EQ(Quiet("ini_section_exists", {S("s")}).Real(), 0);
  EXPECT_EQ(Read("game.ini"), "");

  Call("ini_open", {S("sub\\b.ini")});  // a refused name keeps the open file
  Quiet("ini_write_string", {S("a"), S("b"), S("c")});
  EXPECT_EQ(Read("game.ini"), "[a]\r\nb=c\r\n");
  Quiet("ini_close");
  Call("ini_section_exists", {S("a")});
  EXPECT_EQ(h.LastError(), "Trying to read from undefined INI file");
}

}  // namespace
}  // namespace ludora::test

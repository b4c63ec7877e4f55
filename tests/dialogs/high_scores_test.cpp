/*
 * Checks the high score table from the encoding of one entry up to the dialogs that ask for a
 * name. The encoding tests call the encoder and decoder directly, while the others call the
 * built-ins by name and read the table back through them. Entries live in the scratch registry
 * store under a key made from the game id, which also takes part in the encoding, so a test that
 * depends on the id sets it before its first call. Keys for a dialog are queued on the scripted
 * host before the call that opens it.
 */
#include "dialog_fixture.h"
#include "dialogs/high_scores.h"
#include "world/world.h"

namespace ludora::test {
namespace {

using HighScoreTest = DialogFixture;

// Each byte becomes two letters, A to P for 0 to 15, after the game id and the byte's position
// counted from 1 are added. For "Al", 100 and id 7 the first byte is 100 + 7 + 1 = 108, or 6 * 16
// + 12, written GM. The name starts at byte 17: 'A' is 65 + 7 + 17 = 89, written FJ. With an empty
// name, score 0 and id 0 only the positions remain, AB to BA.
TEST(ScoreEncoding, KnownValuesAndRoundTrips) {
  EXPECT_EQ(EncodeScore("", 0, 0), "ABACADAEAFAGAHAIAJAKALAMANAOAPBA");
  EXPECT_EQ(EncodeScore("Al", 100, 7), "GMAJAKALAMANAOAPBABBBCBDBEBFBGBHFJIF");
  const struct {
    const char* name;
    int32_t score, game_id;
  } cases[] = {
      {"Al", 100, 7}, {"", 0, 0}, {"x", -5, 3}, {"min", INT32_MIN, -9}, {"\xFF\x01", INT32_MAX, 123456789},
  };
  for (const auto& c : cases) {
    const ScoreRow back = DecodeScore(EncodeScore(c.name, c.score, c.game_id), c.game_id);
    EXPECT_EQ(back.name, c.name);
    EXPECT_EQ(back.score, c.score) << c.name;
  }
  // Another game id reads another score from the same letters.
  EXPECT_NE(DecodeScore(EncodeScore("Al", 100, 7), 8).score, 100);
  // Names are cut so that the value stays within 512 letters.
  const std::string encoded = EncodeScore(std::string(300, 'n'), 1, 0);
  // 512 letters are 256 bytes, and 16 of them come before the name, so 240 bytes are left for it.
  EXPECT_EQ(encoded.size(), 512u);
  EXPECT_EQ(DecodeScore(encoded, 0).name, std::string(kScoreNameLimit, 'n'));
}

// Too few letters leave the missing bytes of the score at 0 and the name empty. The 32 letters of
// 0xFF make exactly the 16 bytes before a name: each pair gives 0x9E after masking, less its
// position, so the bytes are 0x9D, 0x9C, 0x9B and 0x9A, and the score is read low byte first.
TEST(ScoreEncoding, DamagedTextsDecodeWithoutReadingPastTheEnd) {
  const struct {
    std::string text;
    int32_t score;
    std::string name;
  } cases[] = {
      {"", 0, ""},
      {"A", 0, ""},                            // a final single letter counts for nothing
      {"AB", 0, ""},                           // one byte: the low byte of the score
      {"ZZ", static_cast<int32_t>((('Z' - 'A') * 16 + ('Z' - 'A') - 1) & 0xFF), ""},  // outside A..P: masked
      {std::string(32, '\xFF'), static_cast<int32_t>(0x9A9B9C9Du), ""},
      {EncodeScore("ok", 9, 0) + "A", 9, "ok"},
  };
  for (const auto& c : cases) {
    const ScoreRow row = DecodeScore(c.text, 0);
    EXPECT_EQ(row.score, c.score) << c.text;
    EXPECT_EQ(row.name, c.name) << c.text;
  }
}

TEST_F(HighScoreTest, AddingKeepsOrderAndPlacesTiesBelow) {
  h.game.header.game_id = 7;
  Quiet("highscore_clear");
  // Scores are rounded to whole numbers, 75.4 to 75. The entry named "first" comes last among the
  // three scores of 100, so an equal score goes below those already there.
  for (double s : {100.0, 50.0, 100.0, 75.4}) Quiet("highscore_add", {S("p" + std::to_string(int(s))), s});
  Quiet("highscore_add", {S("first"), 100});
  const std::vector<std::pair<std::string, int>> expected = {
      {"p100", 100}, {"p100", 100}, {"first", 100}, {"p75", 75}, {"p50", 50}, {"<nobody>", 0}};
  for (size_t i = 0; i < expected.size(); ++i) {
    const double rank = static_cast<double>(i + 1);
    EXPECT_EQ(Quiet("highscore_name", {rank}).Text(), expected[i].first) << rank;
    EXPECT_EQ(Quiet("highscore_value", {rank}).Real(), expected[i].second) << rank;
  }
  // The table full of 200s: an equal score changes nothing, a greater one
  // than rank 10 replaces only rank 10.
  Quiet("highscore_clear");
  for (int i = 0; i < 10; ++i) Quiet("highscore_add", {S("a"), 200});
  Quiet("highscore_add", {S("tie"), 200});
  for (int rank = 1; rank <= 10; ++rank) EXPECT_EQ(Quiet("highscore_name", {static_cast<double>(rank)}).Text(), "a");
  // A result of 0 means that the score took no rank.
  EXPECT_EQ(AddScore(h.game, "low", 1), 0);
  Quiet("highscore_clear");
  // The ranks hold 10 down to 1. The new 1.6 rounds to 2 and ties with rank 9, so it goes below it
  // and pushes out the 1 at rank 10.
  for (int i = 0; i < 10; ++i) Quiet("highscore_add", {S("b"), static_cast<double>(10 - i)});
  Quiet("highscore_add", {S("new"), 1.6});
  EXPECT_EQ(Quiet("highscore_name", {10}).Text(), "new");
  EXPECT_EQ(Quiet("highscore_value", {10}).Real(), 2);
  EXPECT_EQ(Quiet("highscore_value", {9}).Real(), 2);
  EXPECT_EQ(Quiet("highscore_name", {9}).Text(), "b");
}

TEST_F(HighScoreTest, StoredUnderTheGameKeyInTheRegistryStore) {
  h.game.header.game_id = 7;
  Quiet("highscore_add", {S("Al"), 100});
  // The stored text is the one the encoding test expects for the same name, score and game id. The
  // value's name is the rank, counted from 1.
  EXPECT_EQ(Quiet("registry_read_string_ext", {S("\\Software\\Ludora\\Scores\\7"), S("Rank1")}).Text(),
            "GMAJAKALAMANAOAPBABBBCBDBEBFBGBHFJIF");
  h.game.header.game_id = 8;  // another game reads another table
  EXPECT_EQ(Quiet("highscore_value", {1}).Real(), 0);
  EXPECT_EQ(Quiet("highscore_name", {1}).Text(), "<nobody>");
  h.game.header.game_id = 7;
  EXPECT_EQ(Quiet("highscore_name", {1}).Text(), "Al");
}

TEST_F(HighScoreTest, MissingDamagedAndOutOfRangeEntries) {
  h.game.header.game_id = 1;
  Quiet("highscore_set_strings", {S("Best"), S("-"), S("Esc")});
  // Ranks outside 1 to 10 read just like an empty rank, with score 0 and the configured text for
  // nobody.
  for (double rank : {0.0, 11.0, -3.0, 1.0}) {
    EXPECT_EQ(Quiet("highscore_value", {rank}).Real(), 0) << rank;
    EXPECT_EQ(Quiet("highscore_name", {rank}).Text(), "-") << rank;
  }
  Quiet("highscore_clear");
  EXPECT_EQ(Quiet("highscore_name", {10}).Text(), "-");
  // The eight letters decode to four bytes, enough for a score but not for a name, so the name is
  // empty and not the text for nobody. The key is found here without the leading backslash used
  // elsewhere.
  Quiet("registry_write_string_ext", {S("Software\\Ludora\\Scores\\1"), S("Rank2"), S("garbage!")});
  Quiet("registry_write_real_ext", {S("Software\\Ludora\\Scores\\1"), S("Rank3"), 5});
  EXPECT_EQ(Quiet("highscore_name", {2}).Text(), "");  // decoded: too short for a name
  EXPECT_EQ(Quiet("highscore_name", {3}).Text(), "-");  // not a text: as missing
  Quiet("highscore_add", {S("still works"), 1});
  EXPECT_EQ(Quiet("highscore_name", {1}).Text(), "still works");
}

TEST_F(HighScoreTest, ShowingTheTableNamesTheNewEntry) {
  h.game.header.game_id = 3;
  // The backspace removes the z before the second n is typed, which leaves "Ann".
  host->Input(Typed("Anz\b", {Char('n'), Key(kEnter)}));
  Quiet("highscore_show", {100});
  ASSERT_EQ(host->shown().size(), 1u);
  EXPECT_EQ(Last().kind, DialogKind::kScores);
  EXPECT_EQ(Last().new_rank, 1);
  EXPECT_EQ(Last().text, "Top Ten Players");
  ASSERT_EQ(Last().rows.size(), 10u);
  EXPECT_EQ(Last().rows[0].score, 100);
  EXPECT_EQ(Last().rows[1].name, "<nobody>");
  EXPECT_EQ(Quiet("highscore_name", {1}).Text(), "Ann");
  EXPECT_EQ(Quiet("highscore_value", {1}).Real(), 100);

  // A score that does not enter: nothing to name, nothing written.
  for (int i = 0; i < 10; ++i) Quiet("highscore_add", {S("x"), 500});
  // Ten scores of 500 have pushed out the 100, so a score of 1 gets no rank. The queued letters
  // must then not end up as the name of any entry.
  host->Input(Typed("zz", {Key(kEnter)}));
  Quiet("highscore_show_ext", {1, -1, 0, 255, 0, S("Arial"), 20});
  EXPECT_EQ(Last().new_rank, -1);
  EXPECT_EQ(Quiet("highscore_name", {10}).Text(), "x");
  const ScoreLook& look = DialogsOf(h.game).scores;
  EXPECT_FALSE(look.border);
  EXPECT_EQ(look.font_name, "Arial");
  EXPECT_EQ(look.font_size, 20);
  // Escape at once keeps the entry with an empty name.
  host->Input({Key(kEscape)});
  Quiet("highscore_show", {1000});
  EXPECT_EQ(Quiet("highscore_name", {1}).Text(), "");
  EXPECT_EQ(Quiet("highscore_value", {1}).Real(), 1000);
}

// The question is asked only for a score above rank 10, so 50 against a full table of 50s opens no
// dialog. With 51 the entry goes to rank 1, and the typed name replaces the suggested "player"
// instead of being added to it.
TEST_F(HighScoreTest, AddCurrentAsksOnlyWhenTheScoreEnters) {
  Quiet("highscore_clear");
  for (int i = 0; i < 10; ++i) Quiet("highscore_add", {S("x"), 50});
  WorldOf(h.game).score = 50;  // only ties rank 10: no place
  Quiet("highscore_add_current");
  EXPECT_TRUE(host->shown().empty());
  WorldOf(h.game).score = 51;
  host->Input(Typed("Zed", {Key(kEnter)}));
  Quiet("highscore_add_current");
  ASSERT_EQ(host->shown().size(), 1u);
  EXPECT_EQ(Last().text, "You reached a place in the highscore table.\rPlease provide your name.");
  EXPECT_EQ(Last().value, "player");
  EXPECT_EQ(Quiet("highscore_name", {1}).Text(), "Zed");
  EXPECT_EQ(Quiet("highscore_value", {1}).Real(), 51);
}

TEST_F(HighScoreTest, LookSettings) {
  const ScoreLook& look = DialogsOf(h.game).scores;
  Quiet("highscore_set_font", {S("Mono"), 9, 2});
  // A style of 7 is not taken, so the 2 from the call before stays.
  Quiet("highscore_set_font", {S("Mono"), 9, 7});
  EXPECT_EQ(look.font_style, 2);
  Quiet("highscore_set_colors", {1, 2, 3});
  EXPECT_EQ(std::tie(look.back_color, look.new_color, look.other_color), std::make_tuple(1u, 2u, 3u));
  // A border of 0.4 counts as false.
  Quiet("highscore_set_border", {0.4});
  EXPECT_FALSE(look.border);
  Quiet("highscore_set_background", {4});
  EXPECT_EQ(look.background, 4);
}

// The action shows the table with the game's score in the look it gives;
// its font is a font resource or a "name,size" text.
TEST_F(HighScoreTest, TheActionsShowWithTheGamesScoreAndClear) {
  const ScoreLook& look = DialogsOf(h.game).scores;
  WorldOf(h.game).score = 70;
  host->Input(Typed("Bo", {Key(kEnter)}));
  // The action is given no score and takes the 70 from the world. A font text is split at the
  // comma into the name and the size.
  Quiet("action_highscore_show", {2, 0, 255, 128, S("Serif,18")});
  ASSERT_EQ(host->shown().size(), 1u);
  EXPECT_EQ(Last().new_rank, 1);
  EXPECT_EQ(std::tie(look.background, look.border, look.new_color, look.other_color, look.font_name, look.font_size),
            std::make_tuple(2, false, 255u, 128u, std::string("Serif"), 18));
  EXPECT_EQ(Quiet("highscore_name", {1}).Text(), "Bo");
  CFont& font = h.game.res.fonts.Add("fnt_table");
  // A number instead of a text is the index of a font resource, here the one just added. Its bold
  // and italic flags together become style 3.
  font.font_name = "Mono";
  font.size = 11;
  font.bold = font.italic = true;
  const int index = h.game.res.fonts.Count() - 1;
  Quiet("action_highscore_show", {-1, 1, 255, 0, static_cast<double>(index)});
  EXPECT_EQ(std::tie(look.border, look.font_name, look.font_size, look.font_style),
            std::make_tuple(true, std::string("Mono"), 11, 3));
  Quiet("highscore_set_strings", {S("Best"), S("-"), S("Esc")});
  Quiet("action_highscore_clear");
  EXPECT_EQ(Quiet("highscore_name", {1}).Text(), "-");
  EXPECT_EQ(Quiet("highscore_value", {1}).Real(), 0);
}

}  // namespace
}  // namespace ludora::test

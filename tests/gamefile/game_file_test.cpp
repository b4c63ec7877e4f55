/*
 * Checks the readers of stored game data against bytes that are built by hand or produced by the
 * matching writers. Hand-built streams pin down single rules, such as version numbers, negative
 * counts and data that runs out, while round trips write a sample game and compare what is read
 * back. The section readers share one body stream, each starting where the one before it stopped,
 * so a whole game is read in table order. Bad data shows either as a false return or as a
 * StreamError, and the tests tell the two apart. A disabled test writes seed inputs for fuzzing.
 */
#include "gamefile/game_file.h"

#include <gtest/gtest.h>

#include "base/inflate_budget.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/record_kinds.h"
#include "gamefile/record_bytes.h"
#include "gamefile/record_io.h"
#include "gamefile/sample_records.h"
#include "base/scramble.h"
#include "gamefile/settings.h"

namespace ludora {
namespace {

using test::Bytes;

// ---- settings ---------------------------------------------------------------

// Fields 1 to 24 of the settings block with ShowCursor and ShowProgressBar
// chosen by the caller; every other value is the default's opposite where
// that is easy to see.
Bytes SettingsHead(int32_t show_cursor, bool progress_bar) {
  // Callers must append the loading image's flag, and its block if there is one, before
  // SettingsTail. ShowCursor is an integer here so that a test can store a value such as -1, which
  // Bool cannot express.
  Bytes b;
  b.Bool(false).Bool(false).Bool(false).Int(show_cursor).Int(50).Bool(false).Bool(false)
      .Int(0xFFFFFF).Bool(false).Ints({0, 0, 0}).Bool(false).Bool(false).Bool(true)
      .Bool(true).Bool(true).Bool(true).Bool(true).Bool(true).Bool(true).Int(1).Bool(true)
      .Bool(progress_bar);
  return b;
}

// Adds the fields that follow the loading image, starting with LoadingTransparent (true) and
// LoadingAlpha (77). A reader that loses its place earlier in the block is unlikely to find 77 in
// the right field, so the tests look for it.
Bytes SettingsTail(Bytes b) {
  b.Bool(true).Int(77).Bool(false).Bool(false).Bool(true).Bool(true).Bool(true);
  return b;
}

TEST(Settings, RoundTripOfDefaultsAndOfEveryFieldChanged) {
  for (const Settings& in : {Settings{}, test::SampleSettings()}) {
    CStream s;
    WriteSettings(s, in);
    s.Seek(0);
    // The target starts out filled with sample values, so a field the reader forgot to set would
    // show when the defaults are read.
    Settings out = test::SampleSettings();
    ASSERT_TRUE(ReadSettings(s, out));
    EXPECT_EQ(out, in);
    EXPECT_EQ(s.Remaining(), 0u);
  }
}

TEST(Settings, WithoutProgressBarTheLoadingImageFollowsDirectly) {
  // The single false after the head is the loading image's flag. With the progress bar off, no
  // flags for the two bar images are stored, and a reader that expected them would take the
  // following fields for flags.
  Bytes block = SettingsTail(SettingsHead(1, false).Bool(false));
  CStream s = Bytes().Int(800).ZBlock(block).Stream();
  Settings out;
  ASSERT_TRUE(ReadSettings(s, out));
  EXPECT_FALSE(out.ShowProgressBar);
  EXPECT_FALSE(out.BackBarImage || out.FrontBarImage || out.LoadingImage);
  EXPECT_TRUE(out.LoadingTransparent);
  EXPECT_EQ(out.LoadingAlpha, 77);
  EXPECT_TRUE(out.UninitializedAsZero);
  EXPECT_EQ(out.Priority, 1);
  EXPECT_TRUE(out.FreezeOnFocusLoss);
}

TEST(Settings, UndecodableLoadingImageIsNoneAndLaterFieldsStillRead) {
  // The bad image sits in a compressed block of its own, so failing to decode it does not move the
  // position in the settings around it.
  Bytes not_a_bitmap;
  not_a_bitmap.Str("BM but nothing else that a bitmap needs");
  Bytes block = SettingsTail(SettingsHead(1, false).Bool(true).ZBlock(not_a_bitmap));
  CStream s = Bytes().Int(800).ZBlock(block).Stream();
  Settings out;
  ASSERT_TRUE(ReadSettings(s, out));
  EXPECT_FALSE(out.LoadingImage);
  EXPECT_EQ(out.LoadingAlpha, 77);
  EXPECT_TRUE(out.AbortOnErrors);
}

TEST(Settings, NegativeStoredBooleanHidesTheCursor) {
  // A plain test for nonzero would turn -1 into true. Scaling, the next field, is checked as well
  // to show that the reader is still in step.
  Bytes block = SettingsTail(SettingsHead(-1, false).Bool(false));
  CStream s = Bytes().Int(800).ZBlock(block).Stream();
  Settings out;
  ASSERT_TRUE(ReadSettings(s, out));
  EXPECT_FALSE(out.ShowCursor);
  EXPECT_EQ(out.Scaling, 50);
}

TEST(Settings, WrongVersionFailsAndShortDataThrowsLeavingDefaults) {
  CStream wrong = Bytes().Int(801).ZBlock(SettingsTail(SettingsHead(1, false).Bool(false))).Stream();
  // Filled with sample values first, to show that a refused version still resets the target to the
  // defaults.
  Settings out = test::SampleSettings();
  EXPECT_FALSE(ReadSettings(wrong, out));
  EXPECT_EQ(out, Settings{});

  // The block ends right after the progress bar flag, which is set, so the reader runs out of data
  // when it goes on to the bar images. Fields read up to then keep their stored values and the
  // later ones stay at their defaults.
  CStream cut = Bytes().Int(800).ZBlock(SettingsHead(0, true)).Stream();
  EXPECT_THROW(ReadSettings(cut, out), StreamError);
  EXPECT_FALSE(out.ShowCursor);      // read before the data ran out
  EXPECT_EQ(out.LoadingAlpha, 255);  // never reached
}

// ---- sections ---------------------------------------------------------------

TEST(GameFile, SectionsComeInStoredOrderWithTheirProgress) {
  size_t count = 0;
  const BodySection* sections = BodySections(&count);
  // Fatal on a mismatch, because the loop below indexes the expected list with this count.
  ASSERT_EQ(count, 16u);
  const std::pair<int, std::string> expected[] = {
      {0, "Loading extension packages"}, {5, "Loading triggers"},   {6, "Loading constants"},
      {7, "Loading sounds"},             {10, "Loading sprites"},   {23, "Loading backgrounds"},
      {30, "Loading paths"},             {32, "Loading scripts"},   {34, "Loading fonts"},
      {36, "Loading time lines"},        {38, "Loading objects"},   {40, "Loading rooms"},
      {43, "Loading included files"},    {45, "Loading help"},      {47, "Loading library init code"},
      {49, "Loading room order"},
  };
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(sections[i].percent, expected[i].first) << i;
    EXPECT_EQ(sections[i].text, expected[i].second) << i;
    EXPECT_NE(sections[i].read, nullptr);
  }
}

// Runs the one section whose loading text matches, on a body that holds just that section. An
// unknown text is reported as a failure of its own, since a bare false would satisfy the tests
// that expect a refusal.
bool ReadSection(const char* text, CStream& body, GameResources& res) {
  size_t count = 0;
  const BodySection* sections = BodySections(&count);
  for (size_t i = 0; i < count; ++i)
    if (std::string(sections[i].text) == text) return sections[i].read(body, res);
  ADD_FAILURE() << "no section " << text;
  return false;
}

TEST(GameFile, NamedSectionOfEmptySlotsKeepsItsIndices) {
  Bytes empty;
  empty.Bool(false);
  // Version 800, three slots, then one compressed block per slot holding only a false "exists"
  // flag. Empty slots must still be counted, because resources are referred to by index.
  CStream body = Bytes().Ints({800, 3}).ZBlock(empty).ZBlock(empty).ZBlock(empty).Stream();
  GameResources res;
  res.scripts.Add("old");  // a reader starts from an empty table
  ASSERT_TRUE(ReadSection("Loading scripts", body, res));
  EXPECT_EQ(res.scripts.Count(), 3);
  EXPECT_FALSE(res.scripts.Exists(0) || res.scripts.Exists(1) || res.scripts.Exists(2));
  EXPECT_EQ(res.scripts.names, (std::vector<std::string>{"", "", ""}));
}

TEST(GameFile, RoomOrderNeedsAtLeastOneRoom) {
  // Zero and negative counts are refused with false, not with an exception. The huge count further
  // down passes that check and fails only because a single entry follows it.
  for (int32_t count : {0, -3}) {
    CStream body = Bytes().Ints({700, count}).Stream();
    GameResources res;
    EXPECT_FALSE(ReadSection("Loading room order", body, res)) << count;
  }
  CStream huge = Bytes().Ints({700, 0x7fffffff, 1}).Stream();
  GameResources res;
  EXPECT_THROW(ReadSection("Loading room order", huge, res), StreamError);
}

TEST(GameFile, RoomsSectionReadsTheLastIdsAfterTheRooms) {
  // Version 800 and no rooms, so the two last ids come directly after the count.
  CStream body = Bytes().Ints({800, 0, 123456, 10000042}).Stream();
  GameResources res;
  ASSERT_TRUE(ReadSection("Loading rooms", body, res));
  EXPECT_EQ(res.last_instance_id, 123456);
  EXPECT_EQ(res.last_tile_id, 10000042);
}

TEST(GameFile, CorruptSectionCountsThrow) {
  const char* sections[] = {"Loading extension packages", "Loading triggers", "Loading constants",
                            "Loading sprites", "Loading included files", "Loading library init code"};
  for (const char* text : sections) {
    // Both counts must throw: -1 is no valid size, and 1000 entries cannot come from the two
    // integers that follow. Unlike here, the room order section answers a negative count with
    // false.
    for (int32_t count : {-1, 1000}) {
      // Each section gets the version it expects, so that the count is what fails.
      int32_t version = std::string(text) == "Loading extension packages" ? 700
                        : std::string(text) == "Loading library init code" ? 500 : 800;
      CStream body = Bytes().Ints({version, count, 0, 0}).Stream();
      GameResources res;
      EXPECT_THROW(ReadSection(text, body, res), StreamError) << text << " " << count;
    }
  }
}

// Reads the whole game data the way the runner does: header, settings,
// library block, descrambled body, prologue and every section.
void ReadGameData(CStream& in, GameContext& game) {
  // The ASSERT macros need a function that returns void, and a fatal failure leaves only this
  // helper, so the calling test still runs its own comparisons. This overload takes a GameContext
  // and reads the magic itself; the one taking a GameFile starts after it.
  ASSERT_EQ(ReadInt(in), kGameMagic);
  ASSERT_EQ(ReadInt(in), kGameVersion);
  game.header.debug_mode = ReadBool(in);
  ASSERT_TRUE(ReadSettings(in, game.settings));
  game.header.graphics_library_name = ReadString(in);
  EXPECT_EQ(ReadCompressedBlock(in).Size(), 0u);
  CStream body = DescrambleGameData(in);
  // Descrambling takes everything left in the stream, so nothing may remain behind the body.
  EXPECT_EQ(in.Remaining(), 0u);
  ReadBodyPrologue(body, game.header);
  size_t count = 0;
  const BodySection* sections = BodySections(&count);
  for (size_t i = 0; i < count; ++i) ASSERT_TRUE(sections[i].read(body, game.res)) << sections[i].text;
  // Leftover bytes would mean that some section read less than its writer stored.
  EXPECT_EQ(body.Remaining(), 0u);
}

TEST(GameFile, WholeGameDataRoundTrip) {
  GameContext game;
  test::FillSampleGame(game);
  CStream data;
  WriteGameData(data, game, 7);
  data.Seek(0);

  GameContext read;
  ReadGameData(data, read);
  EXPECT_EQ(read.header.debug_mode, true);
  EXPECT_EQ(read.header.graphics_library_name, "d3dx8.dll");
  EXPECT_EQ(read.header.reserved, game.header.reserved);
  EXPECT_EQ(read.header.game_id, game.header.game_id);
  EXPECT_EQ(read.header.guid, game.header.guid);
  EXPECT_EQ(read.settings, game.settings);
  EXPECT_EQ(read.res, game.res);
}

// Every record keeps to its own limit, yet together they must not unpack to
// more than the file allows: a small file of many well-compressed images
// used to take gigabytes.
TEST(GameFile, AllRecordsTogetherKeepToTheFilesBudget) {
  GameContext game;
  test::FillSampleGame(game);
  // Each image is 256 x 256 pixels of 4 bytes, or 256 KB, so forty of them come to 10 MB. That
  // lies between the two budgets below: 4 MB must fail and 64 MB must pass.
  for (int i = 0; i < 40; ++i) game.res.backgrounds.Add("bg_" + std::to_string(i)).image = test::SampleImage(256, 256, 1);
  CStream data;
  WriteGameData(data, game, 7);
  ASSERT_LT(data.Size(), 1u << 20);  // 10 MB of pixels in a small file
  for (const uint64_t budget : {uint64_t{4} << 20, uint64_t{64} << 20}) {
    // The budget holds for the lifetime of this object, so it has to exist before the read, and
    // each pass gets a fresh one.
    InflateBudget scope(budget);
    GameFile read;
    CStream copy = data;  // reading takes the body out of its stream
    copy.Seek(4);         // after the magic
    const GameFileResult r = ReadGameData(copy, read);
    EXPECT_EQ(r.error, budget < (uint64_t{10} << 20) ? GameFileError::kCorrupt : GameFileError::kNone) << budget;
    if (!r.ok()) EXPECT_EQ(r.detail, "compressed blocks inflate past what their file can hold");
  }
}

TEST(GameFile, ScrambleSeedChangesTheBytesButNotTheGame) {
  GameContext game;
  test::FillSampleGame(game);
  game.header.graphics_library_name = "gfx.dll";
  CStream a, b, again;
  WriteGameData(a, game, 1);
  WriteGameData(b, game, 2);
  WriteGameData(again, game, 1);
  EXPECT_NE(a.Bytes(), b.Bytes());
  // The same seed must give identical bytes, so the difference above comes from the seed alone.
  EXPECT_EQ(a.Bytes(), again.Bytes());
  b.Seek(0);
  GameContext read;
  ReadGameData(b, read);
  EXPECT_EQ(read.header.graphics_library_name, "gfx.dll");
  EXPECT_EQ(read.res, game.res);
}

TEST(GameFile, PrologueSkipsFillerAndNegativeFillerSkipsNothing) {
  std::vector<uint8_t> guid(16, 0xAB);
  for (int32_t filler : {2, -4}) {
    Bytes b;
    b.Int(filler);
    // The filler count is in integers: 2 is followed by two of them. The guard matters for -4,
    // which would become an enormous repeat count when cast to size_t.
    if (filler > 0) b.Repeat(9, static_cast<size_t>(filler));
    CStream body = b.Bool(true).Int(55).Raw(guid).Stream();
    GameHeader header;
    ReadBodyPrologue(body, header);
    EXPECT_TRUE(header.reserved);
    EXPECT_EQ(header.game_id, 55);
    // The last byte of the guid shows that all 16 were read from the right place.
    EXPECT_EQ(header.guid[15], 0xAB);
    EXPECT_EQ(body.Remaining(), 0u);
  }
}

// Writes the bodies that seed the reader's fuzzing; run it by hand with
// --gtest_also_run_disabled_tests --gtest_filter='*FuzzSeeds*'.
TEST(GameFile, DISABLED_WriteFuzzSeeds) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(LUDORA_SOURCE_DIR) / "tests/fuzz/seeds/reader";
  fs::create_directories(dir);
  auto save = [&dir](const char* name, const CStream& s) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(s.Bytes().data()), std::streamsize(s.Size()));
  };
  GameContext full;
  test::FillSampleGame(full);
  full.res.backgrounds.Get(0)->image = test::SampleImage(8, 2, 3);  // keeps the seed small
  CStream body;
  // Written without scrambling, because the fuzz target hands its input to the prologue and
  // section readers as an already descrambled body.
  WriteGameBody(body, full);
  save("full_body", body);

  GameContext minimal;
  // The room order section refuses an empty list, so the smallest body that reads to its end needs
  // one room.
  minimal.res.room_order = {0};
  minimal.res.rooms.Add("room0");
  CStream small;
  WriteGameBody(small, minimal);
  save("minimal_body", small);

  CStream settings;
  WriteSettings(settings, full.settings);
  save("settings", settings);

  // Puts the kind in front of the record as one byte, which the fuzz target uses as an index into
  // kRecordReaders. The kind and the write function must therefore belong to the same record type,
  // and the RecordKind values must follow any reordering of that table.
  auto save_record = [&save](const char* name, uint8_t kind, auto write, const auto& record) {
    CStream s;
    s.WriteRaw(&kind, 1);
    write(s, record);
    save(name, s);
  };
  save_record("record_sprite", fuzz::kSpriteRecord, WriteSprite, test::SampleSprite(true));
  save_record("record_font", fuzz::kFontRecord, WriteFont, test::SampleFont());
  save_record("record_object", fuzz::kObjectRecord, WriteObject, test::SampleObject());
  save_record("record_room", fuzz::kRoomRecord, WriteRoom, test::SampleRoom());
  save_record("record_extension", fuzz::kExtensionRecord, WriteExtensionPackage,
              test::SampleExtension());
}

}  // namespace
}  // namespace ludora

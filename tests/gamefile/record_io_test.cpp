/*
 * Checks the record readers and writers three ways: full round trips, hand-built bytes that pin
 * the stored layout, and damaged records that must end in a false return or a StreamError. Bytes
 * builds the input, a reader consumes it, and a marker integer or a check of Remaining shows that
 * it stopped at the right byte. That matters because records follow each other without separators,
 * so a reader that takes too much or too little spoils everything behind it. The sample records
 * and the Head helpers supply the valid parts.
 */
#include "gamefile/record_io.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/bmp.h"
#include "base/scramble.h"
#include "gamefile/record_bytes.h"
#include "gamefile/sample_records.h"

namespace ludora {
namespace {

using test::Bytes;

// Writes the record, reads it back and checks the reader took every byte.
template <class T, class Write, class Read>
T RoundTrip(const T& in, Write write, Read read) {
  // Uses EXPECT rather than ASSERT, since an ASSERT returns without a value and cannot stand in a
  // function that returns T. After a failed read the caller therefore still compares whatever out
  // holds.
  CStream s;
  write(s, in);
  s.Seek(0);
  T out;
  EXPECT_TRUE(read(s, out));
  EXPECT_EQ(s.Remaining(), 0u);
  return out;
}

CRoom RoundTripRoom(const CRoom& room) {
  // ReadRoom also wants the table of backgrounds, so the lambda supplies an empty one to fit the
  // two-argument reader that RoundTrip calls.
  ResourceTable<CBackground> none;
  return RoundTrip(room, WriteRoom, [&](CStream& s, CRoom& r) { return ReadRoom(s, r, none); });
}

TEST(RecordIo, EveryRecordSurvivesItsWriterAndReader) {
  TBitmap32 bmp = test::SampleImage(3, 2, 1);
  EXPECT_EQ(RoundTrip(bmp, WriteBitmap, ReadBitmap), bmp);
  TBitmap32 empty_area;
  empty_area.width = 7;  // 7 × 0: no pixel block
  EXPECT_EQ(RoundTrip(empty_area, WriteBitmap, ReadBitmap), empty_area);
  // Separate and merged masks give the record a different number of masks, so both forms are
  // tried.
  for (bool separate : {false, true}) {
    CSprite sprite = test::SampleSprite(separate);
    EXPECT_EQ(RoundTrip(sprite, WriteSprite, ReadSprite), sprite) << separate;
  }
  CBackground bg{test::SampleImage(2, 2, 4)};
  EXPECT_EQ(RoundTrip(bg, WriteBackground, ReadBackground), bg);
  CPath path{1, false, 7, {{1, 2, 3}, {-4.5, 5.25, 0}}};
  EXPECT_EQ(RoundTrip(path, WritePath, ReadPath), path);
  // The explicit length 5 keeps the zero byte inside the text; without it the string would end
  // after the "a".
  CScript script{std::string("a\0b\r\n", 5)};
  EXPECT_EQ(RoundTrip(script, WriteScript, ReadScript), script);
  CFont font = test::SampleFont();
  EXPECT_EQ(RoundTrip(font, WriteFont, ReadFont), font);
  CTimeLine tl{{{0, test::SampleEvent(1)}, {5, test::SampleEvent(0)}}};
  EXPECT_EQ(RoundTrip(tl, WriteTimeLine, ReadTimeLine), tl);
  CTrigger trigger{"t", "a > b", 2, "trig"};
  EXPECT_EQ(RoundTrip(trigger, WriteTrigger, ReadTrigger), trigger);
  CSound with_data{3, ".mid", "song.mid", true, {1, 2, 3}, 31, 0.75, 1, false};
  EXPECT_EQ(RoundTrip(with_data, WriteSound, ReadSound), with_data);
  // No data and a false flag: the reader must not look for a data block here.
  CSound without_data{0, ".wav", "", false, {}, 0, 1, 0, true};
  EXPECT_EQ(RoundTrip(without_data, WriteSound, ReadSound), without_data);
  CAction action = test::SampleAction(1);
  EXPECT_EQ(RoundTrip(action, WriteAction, ReadAction), action);
  CEvent event = test::SampleEvent(3);
  EXPECT_EQ(RoundTrip(event, WriteEvent, ReadEvent), event);
  CObject object = test::SampleObject();
  EXPECT_EQ(RoundTrip(object, WriteObject, ReadObject), object);
  CRoom room = test::SampleRoom();
  EXPECT_EQ(RoundTripRoom(room), room);
  CExtensionPackage pkg = test::SampleExtension();
  EXPECT_EQ(RoundTrip(pkg, WriteExtensionPackage, ReadExtensionPackage), pkg);
  CDataFile file{"f.bin", "C:\\f.bin", true, 3, {9, 8, 7}, 3, "out", true, false, true};
  EXPECT_EQ(RoundTrip(file, WriteDataFile, ReadDataFile), file);
  GameInfo info;
  info.background_color = 0x123;
  info.in_game_window = true;
  info.caption = "Help";
  info.left = 10;
  info.stay_on_top = true;
  info.freeze_game = false;
  info.rtf = "{\\rtf1 x}";
  EXPECT_EQ(RoundTrip(info, WriteGameInfo, ReadGameInfo), info);
}

TEST(RecordIo, ImagesTravelAsCompressedBitmapFiles) {
  std::optional<TBitmap32> image = test::SampleImage(5, 3, 2);
  CStream s;
  WriteImage(s, image);
  // A missing image takes up room in the stream too, so two reads must give the image and then
  // none, with nothing left over.
  WriteImage(s, std::nullopt);
  s.Seek(0);
  EXPECT_EQ(ReadImage(s), image);
  EXPECT_EQ(ReadImage(s), std::nullopt);
  EXPECT_EQ(s.Remaining(), 0u);
}

TEST(RecordIo, UndecodableImageIsNoneButCorruptCompressionThrows) {
  Bytes garbage;
  garbage.Str("this is not a bitmap file at all, not even close to one");
  // The compression is sound and only the content is no bitmap, so the reader can consume the
  // whole block; the 77 behind it proves that it did.
  CStream s = Bytes().Bool(true).ZBlock(garbage).Int(77).Stream();
  EXPECT_EQ(ReadImage(s), std::nullopt);
  EXPECT_EQ(ReadInt(s), 77);

  // Here the block states a length of 4 but its bytes do not inflate, which counts as corrupt data
  // rather than as a missing image.
  CStream corrupt = Bytes().Bool(true).Int(4).Raw({1, 2, 3, 4}).Stream();
  EXPECT_THROW(ReadImage(corrupt), StreamError);
}

// A stored bitmap file holds its headers and at most w * h * 4 bytes of
// pixels; a block that inflates to far more is refused before it is all there.
TEST(RecordIo, ImageThatInflatesPastItsStatedSizeThrows) {
  std::vector<uint8_t> file = EncodeBmp(test::SampleImage(2, 2, 1));
  // A megabyte of zeros compresses to very little, so the stored length gives no hint; the excess
  // only shows while inflating.
  std::vector<uint8_t> padded = file;
  padded.resize(file.size() + (1 << 20), 0);  // a megabyte behind a 2 x 2 image
  for (const auto& [bytes, fits] : {std::pair{file, true}, std::pair{padded, false}}) {
    CStream s;
    WriteBool(s, true);
    WriteCompressedBlock(s, CStream(bytes));
    s.Seek(0);
    if (fits) EXPECT_EQ(ReadImage(s), test::SampleImage(2, 2, 1));
    else EXPECT_THROW(ReadImage(s), StreamError);
  }
}

TEST(RecordIo, BitmapOfZeroAreaHasNoPixelBlock) {
  // If the reader went looking for a pixel block it would take 1234 for its length.
  CStream s = Bytes().Ints({800, 0, 5, 1234}).Stream();
  TBitmap32 bmp;
  ASSERT_TRUE(ReadBitmap(s, bmp));
  EXPECT_EQ(bmp.width, 0);
  EXPECT_EQ(bmp.height, 5);
  EXPECT_EQ(ReadInt(s), 1234);
}

TEST(RecordIo, BitmapBlockLongerThanNeededIsCutToThePixels) {
  Bytes block;
  // The block has 12 bytes while 1 × 2 pixels of 4 bytes need 8. The surplus is dropped, not
  // refused; a block that is too short fails instead.
  block.Repeat(0x01020304, 3);  // one pixel more than 1 × 2
  CStream s = Bytes().Ints({800, 1, 2}).Block(block).Stream();
  TBitmap32 bmp;
  ASSERT_TRUE(ReadBitmap(s, bmp));
  EXPECT_EQ(bmp.pixels.size(), 8u);
}

TEST(RecordIo, MaskIsStoredRowByRowWithTheBoxAsLeftRightBottomTop) {
  // 3 × 2 mask; solid pixels (2,0) and (0,1).
  CStream s = Bytes().Ints({800, 3, 2, 10, 20, 30, 40}).Ints({0, 0, 1, 5, 0, -1}).Stream();
  TMask mask;
  ASSERT_TRUE(ReadMask(s, mask));
  // The stored order is 10 left, 20 right, 30 bottom, 40 top, whereas Rect lists left, top, right,
  // bottom, hence the shuffled numbers.
  EXPECT_EQ(mask.box, (Rect{10, 40, 20, 30}));
  // A bit's index is x * height + y: (2, 0) lands at 4 and (0, 1) at 1. The stored 5 counts as
  // solid but the -1 at (2, 1) does not, so the test is for values above zero, not for any nonzero
  // value.
  EXPECT_EQ(mask.bits, (std::vector<uint8_t>{0, 1, 0, 0, 1, 0}));  // column by column
  EXPECT_TRUE(mask.Solid(2, 0));
  EXPECT_TRUE(mask.Solid(0, 1));
}

// Found by fuzzing: a zero width with a huge height once walked every row.
TEST(RecordIo, MaskWithAZeroSideHasNoBitsHoweverLongTheOtherSide) {
  // The area is 0, so the 99 right behind the four box values must be the next thing read.
  CStream s = Bytes().Ints({800, 0, 0x7fffffff, 1, 2, 3, 4, 99}).Stream();
  TMask mask;
  ASSERT_TRUE(ReadMask(s, mask));
  EXPECT_TRUE(mask.bits.empty());
  EXPECT_EQ(ReadInt(s), 99);
}

TEST(RecordIo, SpriteWithoutImagesReadsNoMasks) {
  // The image count is 0 and the flag after it is still part of the record; no mask record may be
  // expected between it and the 99.
  CStream s = Bytes().Ints({800, 1, 2, 0}).Bool(true).Int(99).Stream();
  CSprite sprite;
  ASSERT_TRUE(ReadSprite(s, sprite));
  EXPECT_TRUE(sprite.masks.empty());
  EXPECT_EQ(sprite.box, Rect{});
  EXPECT_EQ(ReadInt(s), 99);
}

TEST(RecordIo, SpriteBoxIsComputedFromTheMasks) {
  CSprite sprite = test::SampleSprite(true);
  // Wiped before writing, so the box expected below can only come from the masks and not from a
  // stored copy.
  sprite.box = Rect{};
  CStream s;
  WriteSprite(s, sprite);
  s.Seek(0);
  CSprite read;
  ASSERT_TRUE(ReadSprite(s, read));
  EXPECT_EQ(read.box, (Rect{0, 0, 3, 2}));
}

TEST(RecordIo, RoomLayersGetRunTimeValuesAndStretchScales) {
  ResourceTable<CBackground> backgrounds;
  backgrounds.Add("bg64").image = test::SampleImage(64, 32, 0);
  // Holds index 1 open as an empty slot, so a layer can name a background that does not exist
  // while index 2 stays valid.
  backgrounds.AddEmpty();
  backgrounds.Add("bg_empty");  // 0 × 0
  CRoom room;
  room.width = 640;
  room.height = 480;
  // Without this count the writer would not know that the first four layers are to be stored.
  room.stored_background_count = 4;
  room.backgrounds[0].stretch = true;  // over the 64 × 32 background
  room.backgrounds[0].background = 0;
  room.backgrounds[1].stretch = true;  // empty slot
  room.backgrounds[1].background = 1;
  room.backgrounds[2].stretch = true;  // zero-sized image keeps scale 1
  room.backgrounds[2].background = 2;
  room.backgrounds[3].stretch = false;
  room.backgrounds[3].background = 0;
  CStream s;
  WriteRoom(s, room);
  s.Seek(0);
  CRoom read;
  read.backgrounds[1].blend = 5;  // the reader resets everything
  ASSERT_TRUE(ReadRoom(s, read, backgrounds));
  // The scale is room size over image size: 640 / 64 = 10 and 480 / 32 = 15.
  EXPECT_DOUBLE_EQ(read.backgrounds[0].xscale, 10);
  EXPECT_DOUBLE_EQ(read.backgrounds[0].yscale, 15);
  // Layer 1 names an empty slot, layer 2 an image of size 0 that would mean dividing by zero, and
  // layer 3 does not stretch, so all three keep scale 1.
  for (int i = 1; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(read.backgrounds[i].xscale, 1) << i;
    EXPECT_DOUBLE_EQ(read.backgrounds[i].yscale, 1) << i;
  }
  // Goes over the whole array rather than the four stored layers, so the run-time values must be
  // set for each element.
  for (const CBack& b : read.backgrounds) {
    EXPECT_EQ(b.blend, 0xFFFFFF);
    EXPECT_DOUBLE_EQ(b.alpha, 1);
  }
}

TEST(RecordIo, ObjectWithLastEventTypeMinusOneHasNoLists) {
  CStream s = Bytes().Ints({430, 1}).Bool(false).Bool(true).Int(5).Bool(false).Ints({-1, -1, -1})
                  .Int(4242).Stream();
  CObject object;
  // The last of the three -1 values is the last event type. It leaves no list to read, not even an
  // end marker, so 4242 comes next.
  ASSERT_TRUE(ReadObject(s, object));
  EXPECT_EQ(object.last_event_type, -1);
  for (const auto& list : object.events) EXPECT_TRUE(list.empty());
  EXPECT_EQ(ReadInt(s), 4242);
}

// Found by a differential run: the writer once walked the event lists from
// type 11 down past 0 when the stored last type was below -1.
TEST(RecordIo, ObjectWithLastEventTypeBelowMinusOneIsWrittenBackAsRead) {
  Bytes stored;
  // Stores -3 as the last event type. Comparing bytes shows that the writer keeps the number as it
  // was instead of turning it into -1.
  stored.Ints({430, -1}).Bool(false).Bool(true).Int(0).Bool(false).Ints({-1, -1, -3});
  CStream s = stored.Stream();
  CObject object;
  ASSERT_TRUE(ReadObject(s, object));
  EXPECT_EQ(object.last_event_type, -3);
  CStream written;
  WriteObject(written, object);
  EXPECT_EQ(written.Bytes(), stored.Data());
}

TEST(RecordIo, EventsArePlacedAtTheirNumbersInAnyOrder) {
  Bytes b;
  // A last type of 0 means one list. In it each event is its number followed by its record, here
  // version 400 and no actions, and a number of -1 ends the list.
  b.Ints({430, -1}).Bool(false).Bool(true).Int(0).Bool(false).Ints({-1, -1, 0});
  b.Int(5).Ints({400, 0}).Int(2).Ints({400, 0}).Int(-1);  // type 0: numbers 5 then 2
  CStream s = b.Stream();
  CObject object;
  ASSERT_TRUE(ReadObject(s, object));
  // Number 5 stretches the list to six entries, and the later number 2 must fill its slot without
  // shrinking the list again.
  ASSERT_EQ(object.events[0].size(), 6u);
  EXPECT_EQ(object.present[0], (std::vector<bool>{false, false, true, false, false, true}));
  EXPECT_EQ(s.Remaining(), 0u);
}

TEST(RecordIo, ExtensionFunctionsAreTidiedAfterReading) {
  CExtensionPackage pkg;
  pkg.folder_name = "x";
  ExtensionFile file;
  file.file_name = "x.dll";
  // Each field here needs tidying: blanks around the name, an external name that is empty once
  // trimmed and so falls back to the name, five arguments, and a result type of 7.
  ExtensionFunction trimmed;
  trimmed.name = "  f \t";
  trimmed.external_name = " ";
  trimmed.argument_count = 5;
  trimmed.argument_types.fill(1);
  trimmed.result_type = 7;
  // The counterpart at the limit: with four arguments the mixed types are kept, as is the result
  // type 1. Only the external name is trimmed.
  ExtensionFunction kept;
  kept.name = "g";
  kept.external_name = " G ";
  kept.argument_count = 4;
  kept.argument_types = {1, 1, 2, 1};
  kept.result_type = 1;
  file.functions = {trimmed, kept};
  pkg.files = {file};
  CStream s;
  WriteExtensionPackage(s, pkg);
  s.Seek(0);
  CExtensionPackage read;
  ASSERT_TRUE(ReadExtensionPackage(s, read));
  const ExtensionFunction& f = read.files[0].functions[0];
  EXPECT_EQ(f.name, "f");
  EXPECT_EQ(f.external_name, "f");
  // With five arguments, types stored as 1 must all come back as 2.
  for (int32_t type : f.argument_types) EXPECT_EQ(type, 2);
  EXPECT_EQ(f.result_type, 2);
  const ExtensionFunction& g = read.files[0].functions[1];
  EXPECT_EQ(g.external_name, "G");
  EXPECT_EQ(g.argument_types, kept.argument_types);
  EXPECT_EQ(g.result_type, 1);
}

// The file data is built here by hand: seed, then one compressed block per
// file with contents, bytes from index 5 on substituted.
TEST(RecordIo, ExtensionFileDataIsDescrambledFromByteFive) {
  const int32_t seed = 777;
  Bytes contents;
  contents.Str("hello");
  Bytes data_plain;
  // The seed takes bytes 0 to 3 and the block's length starts at byte 4, so that one byte of the
  // block stays plain.
  data_plain.Int(seed).ZBlock(contents);
  std::vector<uint8_t> data = data_plain.Data();
  Substitution table = BuildSubstitution(seed);
  // Writes through the forward table, so the reader has to apply the inverse, built from the seed
  // it finds at the front.
  for (size_t i = 5; i < data.size(); ++i) data[i] = table.forward[data[i]];

  Bytes file;
  file.Int(700).Str("a.dat").Int(4).Str("").Str("").Int(0).Int(0);
  Bytes no_contents;
  // Differs from the first file in the number after the name, 3 instead of 4. It has no block in
  // the data, so its contents stay empty and the reader must not ask for a second block.
  no_contents.Int(700).Str("b.txt").Int(3).Str("").Str("").Int(0).Int(0);
  Bytes pkg;
  pkg.Int(700).Str("P").Str("dir").Int(2).Raw(file.Data()).Raw(no_contents.Data());
  // The data's length is stored in front of it and counts the seed as well.
  pkg.Int(static_cast<int32_t>(data.size())).Raw(data);
  CStream s = pkg.Stream();
  CExtensionPackage read;
  ASSERT_TRUE(ReadExtensionPackage(s, read));
  EXPECT_EQ(read.seed, seed);
  EXPECT_EQ(read.files[0].contents, contents.Data());
  EXPECT_TRUE(read.files[1].contents.empty());
}

TEST(RecordIo, ExtensionNamesThatLeaveTheirFolderFailThePackage) {
  struct Case { std::string folder, file; } cases[] = {
      {"..", "a.dll"}, {".", "a.dll"},  {"a/b", "a.dll"}, {"a\\b", "a.dll"}, {"/tmp", "a.dll"},
      {"ok", ".."},    {"ok", ""},      {"ok", "x/y.dll"}, {"ok", "C:\\x.dll"},
      {"ok", std::string("a\0b", 3)},
  };
  // Folder and file must each be one plain name: empty names, "." and "..", either kind of slash,
  // a drive prefix and a zero byte are refused. The writer does not object to them, so the bad
  // names do reach the reader, which must return false rather than throw.
  for (const Case& c : cases) {
    CExtensionPackage pkg;
    pkg.folder_name = c.folder;
    ExtensionFile file;
    file.file_name = c.file;
    pkg.files = {file};
    CStream s;
    WriteExtensionPackage(s, pkg);
    s.Seek(0);
    CExtensionPackage read;
    EXPECT_FALSE(ReadExtensionPackage(s, read)) << c.folder << " | " << c.file;
  }
}

// Calls reach extension function id as index 500000 + id: ids that would
// overflow that sum or land among the built-ins fail the package.
TEST(RecordIo, ExtensionFunctionIdsMustKeepTheirCallIndexAnInt) {
  struct Case { int32_t id; bool ok; } cases[] = {
      {0, true},         {7, true},         {kMaxExtensionFunctionId, true}, {kMaxExtensionFunctionId + 1, false},
      {2147483000, false}, {INT32_MAX, false}, {-1, false},                   {-499981, false},
      {INT32_MIN, false},
  };
  // Both sides of the upper limit are tried. Of the negative ids, -499981 would give call index 19
  // and -1 would give 499999, both below the extension range, while 2147483000 + 500000 no longer
  // fits in 32 bits.
  for (const Case& c : cases) {
    CExtensionPackage pkg;
    pkg.folder_name = "ext";
    ExtensionFile file;
    file.file_name = "ext.dll";
    ExtensionFunction fn;
    fn.name = "f";
    fn.id = c.id;
    file.functions = {fn};
    pkg.files = {file};
    CStream s;
    WriteExtensionPackage(s, pkg);
    s.Seek(0);
    CExtensionPackage read;
    EXPECT_EQ(ReadExtensionPackage(s, read), c.ok) << c.id;
  }
}

TEST(RecordIo, IncludedFileIsStoredOnlyWhenItsDataIsPresent) {
  CStream s = Bytes().Int(800).Str("f").Str("src").Bool(true).Int(10).Bool(false)
                  .Int(2).Str("dir").Bool(true).Bool(true).Bool(false).Stream();
  CDataFile file;
  ASSERT_TRUE(ReadDataFile(s, file));
  // The false after the 10 says that no data block follows, so the next integer, 2, is already the
  // export mode.
  EXPECT_FALSE(file.data_stored);
  EXPECT_TRUE(file.data.empty());
  EXPECT_EQ(file.export_mode, 2);
  EXPECT_EQ(file.export_folder, "dir");
  EXPECT_EQ(s.Remaining(), 0u);
}

// ---- corrupt records: each ends in a false return or a StreamError --------

enum class Outcome { kFalse, kThrows };

// The bytes come from a function, so each case builds its own input when it runs; name is printed
// with a failure, as the cases share one loop.
struct CorruptCase {
  const char* name;
  std::function<Bytes()> bytes;
  std::function<bool(CStream&)> read;
  Outcome outcome;
};

// Turns a reader with an output parameter into a call on the stream alone, so readers of different
// record types fit in one table. T follows from the function passed in, and the record read is
// thrown away.
template <class T>
std::function<bool(CStream&)> Reader(bool (*read)(CStream&, T&)) {
  return [read](CStream& s) { T out; return read(s, out); };
}

// A valid action up to, but not including, its argument count; the counts a case wants to damage
// come next.
Bytes ActionHead() {
  Bytes b;
  b.Ints({440, 1, 2, 3}).Bool(false).Bool(false).Bool(false).Int(0).Str("f").Str("");
  return b;
}

// Ends just before the number of background layers. After those layers come the views flag and the
// view count, then the instance and tile counts.
Bytes RoomHead() {
  Bytes b;
  b.Int(541).Str("r").Ints({640, 480, 30}).Bool(false).Int(0).Bool(true).Str("");
  return b;
}

// Ends with the last event type. A type of 0 or more must be followed by one list for each type up
// to it.
Bytes ObjectHead(int32_t last_type) {
  Bytes b;
  b.Ints({430, -1}).Bool(false).Bool(true).Int(0).Bool(false).Ints({-1, -1, last_type});
  return b;
}

// Ends just before the texture's width and height; the 256 × 6 zeros are part of a valid record
// and must be there, or the reader would run out before it reaches the texture.
Bytes FontHead() {
  Bytes b;
  b.Int(800).Str("f").Int(12).Bool(false).Bool(false).Ints({32, 127}).Repeat(0, 256 * 6);
  return b;
}

// The outcome tells where the damage is noticed: a throw where the data cannot hold what a count
// or length claims, a false return where the bytes can be read but a value is out of range. Huge
// counts must be refused before memory is reserved for them.
TEST(RecordIo, CorruptRecordsFailWithoutCrashingOrHugeAllocations) {
  ResourceTable<CBackground> none;
  auto room = [&none](CStream& s) { CRoom r; return ReadRoom(s, r, none); };
  // Many cases are complete apart from one value, so only a check of that value can refuse them.
  // For example, -2 × -3 gives a plausible area of 6 and the block has exactly six pixels, so the
  // sign itself must be tested. Likewise 65536 × 65536 wraps to 0 in 32 bits and would pass as an
  // empty bitmap. The nine-argument, nine-layer and nine-view records carry all nine entries, and
  // last event type 12 comes with its 13 end markers.
  const CorruptCase cases[] = {
      {"bitmap negative width", [] { return Bytes().Ints({800, -2, -3}).Block(Bytes().Repeat(0, 6)); },
       Reader(ReadBitmap), Outcome::kFalse},
      {"bitmap area wraps in 32 bits", [] { return Bytes().Ints({800, 65536, 65536}).Block(Bytes().Int(0)); },
       Reader(ReadBitmap), Outcome::kFalse},
      {"bitmap block short", [] { return Bytes().Ints({800, 2, 2}).Block(Bytes().Repeat(0, 3)); },
       Reader(ReadBitmap), Outcome::kFalse},
      {"bitmap huge block length", [] { return Bytes().Ints({800, 2, 2, 0x7fffffff}); },
       Reader(ReadBitmap), Outcome::kThrows},
      {"mask huge size", [] { return Bytes().Ints({800, 100000, 100000, 0, 0, 0, 0}); },
       Reader(ReadMask), Outcome::kThrows},
      {"mask negative size", [] { return Bytes().Ints({800, -1, 5, 0, 0, 0, 0}); },
       Reader(ReadMask), Outcome::kFalse},
      {"sprite image count huge", [] { return Bytes().Ints({800, 0, 0, 1000000}); },
       Reader(ReadSprite), Outcome::kThrows},
      {"sprite image count negative", [] { return Bytes().Ints({800, 0, 0, -1}); },
       Reader(ReadSprite), Outcome::kThrows},
      {"font texture short", [] { return FontHead().Ints({4, 4}).Block(Bytes().Int(0)); },
       Reader(ReadFont), Outcome::kFalse},
      {"font texture negative size", [] { return FontHead().Ints({-4, -4}).Block(Bytes().Repeat(0, 4)); },
       Reader(ReadFont), Outcome::kFalse},
      {"path point count huge", [] { return Bytes().Ints({530, 0}).Bool(true).Ints({4, 100000}); },
       Reader(ReadPath), Outcome::kThrows},
      {"string length huge", [] { return Bytes().Ints({800, 0x7ffffff0}); },
       Reader(ReadScript), Outcome::kThrows},
      {"action argument count 9", [] { return ActionHead().Ints({9, 0, -1}).Bool(false).Int(0).Bool(false); },
       Reader(ReadAction), Outcome::kFalse},
      {"action 9 argument kinds", [] { return ActionHead().Ints({1, 9}).Repeat(0, 9).Int(-1).Bool(false).Int(0).Bool(false); },
       Reader(ReadAction), Outcome::kFalse},
      {"action 9 argument texts", [] { return ActionHead().Ints({1, 0, -1}).Bool(false).Int(9).Repeat(0, 9).Bool(false); },
       Reader(ReadAction), Outcome::kFalse},
      {"action negative kind count", [] { return ActionHead().Ints({1, -1}); },
       Reader(ReadAction), Outcome::kThrows},
      {"event action count huge", [] { return Bytes().Ints({400, 50000}); },
       Reader(ReadEvent), Outcome::kThrows},
      {"object last event type 12", [] { return ObjectHead(12).Repeat(-1, 13); },
       Reader(ReadObject), Outcome::kFalse},
      {"object event number -2", [] { return ObjectHead(0).Ints({-2, 400, 0, -1}); },
       Reader(ReadObject), Outcome::kFalse},
      {"object event number huge", [] { return ObjectHead(0).Ints({2000000, 400, 0, -1}); },
       Reader(ReadObject), Outcome::kFalse},
      {"room 9 background layers", [] { return RoomHead().Int(9).Repeat(0, 9 * 10).Bool(false).Ints({0, 0, 0}); },
       room, Outcome::kFalse},
      {"room 9 views", [] { return RoomHead().Int(0).Bool(true).Int(9).Repeat(0, 9 * 14).Ints({0, 0}); },
       room, Outcome::kFalse},
      {"room instance count huge", [] { return RoomHead().Int(0).Bool(false).Ints({0, 1000000}); },
       room, Outcome::kThrows},
      {"room tile count negative", [] { return RoomHead().Int(0).Bool(false).Ints({0, 0, -5}); },
       room, Outcome::kThrows},
      {"time line moment count huge", [] { return Bytes().Ints({500, 1000000}); },
       Reader(ReadTimeLine), Outcome::kThrows},
      {"extension file count negative", [] { return Bytes().Int(700).Str("p").Str("d").Int(-1); },
       Reader(ReadExtensionPackage), Outcome::kThrows},
      {"extension file data without seed", [] { return Bytes().Int(700).Str("p").Str("d").Int(0).Block(Bytes()); },
       Reader(ReadExtensionPackage), Outcome::kThrows},
      {"sound data block past the end", [] { return Bytes().Ints({800, 0}).Str(".wav").Str("").Bool(true).Int(100); },
       Reader(ReadSound), Outcome::kThrows},
  };
  for (const CorruptCase& c : cases) {
    CStream s = c.bytes().Stream();
    if (c.outcome == Outcome::kThrows) {
      EXPECT_THROW(c.read(s), StreamError) << c.name;
    } else {
      // Starts as true, so if the reader throws and never assigns it, the check for false fails as
      // well.
      bool ok = true;
      EXPECT_NO_THROW(ok = c.read(s)) << c.name;
      EXPECT_FALSE(ok) << c.name;
    }
  }
}

TEST(RecordIo, WrongVersionsFailTheRecord) {
  struct Case { const char* name; std::function<bool(CStream&)> read; } cases[] = {
      {"bitmap", Reader(ReadBitmap)},   {"mask", Reader(ReadMask)},     {"sprite", Reader(ReadSprite)},
      {"background", Reader(ReadBackground)}, {"path", Reader(ReadPath)}, {"script", Reader(ReadScript)},
      {"font", Reader(ReadFont)},       {"time line", Reader(ReadTimeLine)},
      {"trigger", Reader(ReadTrigger)}, {"sound", Reader(ReadSound)},   {"action", Reader(ReadAction)},
      {"event", Reader(ReadEvent)},     {"object", Reader(ReadObject)},
      {"extension", Reader(ReadExtensionPackage)}, {"included file", Reader(ReadDataFile)},
  };
  for (const Case& c : cases) {
    // Version 801 fits none of these records. The 64 zeros behind it give a reader enough to go on
    // with, so a false return comes from the version check and not from running out of data.
    CStream s = Bytes().Int(801).Repeat(0, 64).Stream();
    bool ok = true;
    EXPECT_NO_THROW(ok = c.read(s)) << c.name;
    EXPECT_FALSE(ok) << c.name;
  }
}

}  // namespace
}  // namespace ludora

#include "script/value_io.h"

#include <gtest/gtest.h>

#include "script/variables.h"

namespace ludora {
namespace {

// Both fields are written whatever the kind, the unselected one empty.
TEST(ValueRecord, WritesKindRealAndStringAndReadsThemBack) {
  CStream s;
  WriteValue(s, RValue(2.5));
  WriteValue(s, RValue(std::string_view("two")));
  EXPECT_EQ(s.Bytes().size(), 2 * kValueRecordBytes + 3);
  s.Seek(0);
  EXPECT_EQ(ReadInt(s), 0);
  EXPECT_EQ(ReadDouble(s), 2.5);
  EXPECT_EQ(ReadString(s), "");
  EXPECT_EQ(ReadInt(s), 1);
  EXPECT_EQ(ReadDouble(s), 0.0);
  EXPECT_EQ(ReadString(s), "two");
  s.Seek(0);
  const RValue real = ReadValue(s), text = ReadValue(s);
  ASSERT_TRUE(real.IsReal());
  EXPECT_EQ(real.Real(), 2.5);
  ASSERT_TRUE(text.IsString());
  EXPECT_EQ(text.Text(), "two");
  EXPECT_EQ(s.Remaining(), 0u);
}

// A kind other than 0 or 1 is an error for the reader's caller: a variable
// list holding one does not load and stays as it was.
TEST(ValueRecord, AnUnknownKindIsAnError) {
  for (int32_t kind : {2, -1, 1000}) {
    CStream s;
    WriteInt(s, kind);
    WriteDouble(s, 1);
    WriteString(s, "");
    s.Seek(0);
    EXPECT_THROW(ReadValue(s), StreamError) << kind;

    CStream list;
    WriteInt(list, 440);
    WriteInt(list, 1);
    WriteInt(list, 100000);
    WriteInt(list, kind);
    WriteDouble(list, 1);
    WriteString(list, "");
    WriteInt(list, 0);
    list.Seek(0);
    CVariableList target;
    target.Set(100001, 0, RValue(7.0));
    EXPECT_FALSE(target.Load(list)) << kind;
    EXPECT_EQ(target.Count(), 1) << kind;
    EXPECT_EQ(target.Find(100001, 0)->Real(), 7.0) << kind;
  }
}

}  // namespace
}  // namespace ludora

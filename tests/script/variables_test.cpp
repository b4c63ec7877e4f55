// Variable lists, arrays, globals, the built-in registry and saved-game form.
#include "script/variables.h"

#include <chrono>
#include <map>
#include <random>

#include "script/variables_builtin.h"
#include "script/value_io.h"
#include "script_fixture.h"
#include "base/stream.h"

namespace ludora {
namespace {

// Adds two checks that run a snippet as the fixture's one instance. Variables set by one snippet
// stay on that instance or among the globals, so later calls in the same test can read them, and
// their order matters.
class VariablesTest : public ScriptFixture {
 protected:
  // Compares through Show, which quotes strings, so a real 5 and the text "5" differ. Reals are
  // compared as printed, to six decimals.
  void ExpectValue(const std::string& code, const RValue& expected) {
    Outcome o = Run(code);
    ASSERT_TRUE(o.ok) << code << "\n" << o.error;
    EXPECT_EQ(Show(o.value), Show(expected)) << code;
  }
  // A snippet that does not compile counts as failed too. The message is searched for inside the
  // error, because the full text also carries the code line and position.
  void ExpectFailure(const std::string& code, const std::string& message) {
    Outcome o = Run(code);
    EXPECT_FALSE(o.ok) << code;
    EXPECT_NE(o.error.find(message), std::string::npos) << o.error;
  }
};

// A variable and its element [0] or [0,0] are one value. Writing past the end of a row fills the
// gap with 0: after a[2] = 5, a[1] reads 0. Rows grow separately, so m[1,2] = 7 leaves m[0,1] out
// of bounds.
TEST_F(VariablesTest, ArraysShareThePlainValue) {
  ExpectValue("a = 3; a[2] = 5; return string(a) + string(a[0]) + string(a[0,0]) + string(a[1])",
              RValue(std::string_view("3330")));
  ExpectFailure("return a[3]", "Unknown variable a or array index out of bounds");
  ExpectValue("m[1,2] = 7; return string(m[1,0]) + string(m[1,1]) + string(m)", RValue(std::string_view("000")));
  ExpectFailure("return m[0,1]", "Unknown variable m or array index out of bounds");
  ExpectValue("e[0,5] = 1; return e[5]", 1);
  ExpectValue("b[3] = 1; return b", 0);
}

// A bare name belongs to the instance until globalvar declares it, so h = 1 does not create
// global.h.
TEST_F(VariablesTest, Globals) {
  ExpectValue("globalvar g; g = 1; return global.g", 1);
  ExpectFailure("return self.g", "Unknown variable g");
  ExpectValue("h = 1; return h", 1);
  ExpectFailure("return global.h", "Unknown variable h");
  // Code compiled before the declaration ran sees the global too.
  CCode later("return k", false);
  ASSERT_TRUE(CompileCode(*game, later));
  ExpectValue("globalvar k; k = 7", 0);
  RValue result;
  ASSERT_TRUE(RunCode(*game, later, me, me, result));
  EXPECT_EQ(result.Real(), 7);
  // The global named score is separate from the built-in score, which still reads 0, hence "50".
  ExpectValue("global.score = 5; return string(global.score) + string(score)", RValue(std::string_view("50")));
  EXPECT_TRUE(game->script->globals.IsDeclared(game->script->variable_names.IdOf("g")));
  EXPECT_FALSE(game->script->globals.IsDeclared(50));
}

// Built-ins keep a fixed kind: assigning the other kind stores that value's empty field, so x =
// 'abc' gives 0 and room_caption = 5 gives an empty string.
TEST_F(VariablesTest, BuiltinRules) {
  ExpectValue("alarm[3] = 5; return alarm[3]", 5);
  ExpectValue("alarm[12] = 5; return alarm[12]", -1);  // outside 0..11: -1, writes ignored
  ExpectValue("alarm[0] = 2; alarm[40] = 9; return alarm[0]", 2);
  // Index 20 lies beyond argument15, and the write lands in argument0.
  ExpectValue("argument[20] = 3; return argument0", 3);
  ExpectFailure("room_first = 0", "Cannot assign to the variable");
  ExpectValue("return ludora_version", 800);
  ExpectValue("x = 'abc'; return x", 0);  // a real variable takes the real field
  ExpectValue("room_caption = 5; return room_caption", RValue(std::string_view("")));
  ExpectValue("error_occurred = 1; error_last = 'x'; return string(error_occurred) + error_last",
              RValue(std::string_view("1x")));
  ExpectValue("return current_weekday >= 1 && current_weekday <= 7", 1);
  Outcome o = Run("return program_directory");
  ASSERT_TRUE(o.ok);
  EXPECT_FALSE(o.value.TextCopy().ends_with("/"));

  const BuiltinVariableRegistry& reg = BuiltinVariables();
  EXPECT_EQ(reg.IndexOf("argument_relative"), 0);
  EXPECT_EQ(reg.IndexOf("argument15"), 17);
  EXPECT_EQ(reg.IndexOf("x"), 104);
  EXPECT_EQ(reg.Count(), 155);
  EXPECT_FALSE(reg.At(reg.IndexOf("instance_count"))->settable);
  // Which placeholder comes back depends on the id's range: 9999 lies below 100000, where script
  // names start, and 199999 above it.
  EXPECT_EQ(VariableName(*game, 9999), "<unknown built-in variable>");
  EXPECT_EQ(VariableName(*game, 199999), "<unknown variable>");
}

TEST(VariableListTest, SaveAndLoadRoundTrip) {
  CVariableList list;
  list.Set(100000, 0, RValue(3.5));
  list.Set(100001, 5, RValue(std::string_view("five")));
  // An element index packs row and column as row * 32000 + column, so 32001 is [1,1].
  list.Set(100002, 32001, RValue(7.0));
  CStream s;
  list.Save(s);
  s.Seek(0);
  // The saved form starts with the marker 440 and the number of variables; the first variable then
  // gives its id, its kind (0 for real) and its real field.
  EXPECT_EQ(ReadInt(s), 440);
  EXPECT_EQ(ReadInt(s), 3);
  EXPECT_EQ(ReadInt(s), 100000);
  EXPECT_EQ(ReadInt(s), 0);
  EXPECT_EQ(ReadDouble(s), 3.5);
  s.Seek(0);
  CVariableList loaded;
  ASSERT_TRUE(loaded.Load(s));
  EXPECT_EQ(s.Remaining(), 0u);
  ASSERT_EQ(loaded.Count(), 3);
  EXPECT_EQ(loaded.Find(100001, 5)->TextCopy(), "five");
  EXPECT_EQ(loaded.Find(100002, 32001)->Real(), 7.0);
  EXPECT_EQ(loaded.Find(100002, 32000)->Real(), 0.0);
  EXPECT_EQ(loaded.Find(100002, 1), nullptr);  // row 0 holds only [0,0]
}

TEST(VariableListTest, LoadRejectsBadDataWithoutChanges) {
  CVariableList list;
  list.Set(100000, 0, RValue(1.0));
  CStream wrong;
  WriteInt(wrong, 441);
  wrong.Seek(0);
  CVariableList target = list;
  EXPECT_FALSE(target.Load(wrong));
  EXPECT_EQ(target.Count(), 0);  // a wrong marker leaves the list empty

  CStream huge;
  WriteInt(huge, 440);
  // Claims a billion variables with no data behind them. Load must fail on this and, unlike with a
  // wrong marker, keep the old contents.
  WriteInt(huge, 1000000000);
  huge.Seek(0);
  target = list;
  EXPECT_FALSE(target.Load(huge));
  EXPECT_EQ(target.Count(), 1);

  CStream truncated;
  list.Save(truncated);
  std::vector<uint8_t> bytes = truncated.Bytes();
  // Cutting three bytes leaves the last field incomplete. The target is cleared first, so a count
  // of 0 shows that the variable already read was not kept.
  bytes.resize(bytes.size() - 3);
  CStream cut(bytes);
  target.Clear();
  EXPECT_FALSE(target.Load(cut));
  EXPECT_EQ(target.Count(), 0);
}

// Declarations are saved as well as values: 120000 never gets a value, yet it is still declared
// after loading.
TEST(VariableListTest, GlobalsSaveAndLoad) {
  GlobalVariables g;
  g.DeclareGlobal(100005);
  g.DeclareGlobal(120000);  // grows the flags past the first 10000
  g.List().Set(100005, 0, RValue(2.0));
  CStream s;
  g.Save(s);
  s.Seek(0);
  GlobalVariables h;
  ASSERT_TRUE(h.Load(s));
  EXPECT_TRUE(h.IsDeclared(100005));
  EXPECT_TRUE(h.IsDeclared(120000));
  EXPECT_FALSE(h.IsDeclared(100006));
  EXPECT_EQ(h.List().Find(100005, 0)->Real(), 2.0);

  CStream bad;
  WriteInt(bad, 701);
  bad.Seek(0);
  EXPECT_FALSE(h.Load(bad));
  EXPECT_TRUE(h.IsDeclared(100005));  // unchanged
}

// Long lists are indexed; they must still act exactly like the plain list:
// order of creation (the saved order), the last of a loaded list's twins,
// hints, and every size across the index's growth.
TEST(VariableListTest, IndexedListsActLikeThePlainList) {
  // The fixed seed repeats the same run each time. A vector and a map serve as the plain model,
  // and 3000 rounds over 700 ids mix new and repeated ones.
  std::mt19937 rng(11);
  CVariableList list;
  std::vector<int> order;  // ids in creation order
  std::map<int, double> values;
  for (int round = 0; round < 3000; ++round) {
    const int id = 100000 + static_cast<int>(rng() % 700);
    // Hints run from -10 to 39, so they may be negative, past the end or point at another
    // variable. They may only speed up a lookup, never change its answer.
    int hint = static_cast<int>(rng() % 50) - 10;
    if (rng() % 3 == 0) {
      // Must be asked before Slot, which creates a missing variable.
      const bool had = list.FindSlot(id) >= 0;
      list.Slot(id, 0, hint) = RValue(double(round));
      if (!had) order.push_back(id);
      values[id] = round;
    } else {
      const RVariable* v = list.FindVariable(id, hint);
      ASSERT_EQ(v != nullptr, values.count(id) == 1) << id;
      if (v != nullptr) EXPECT_EQ(v->value.Real(), values[id]);
      // The hint is passed by reference and, after a hit, holds the slot where the variable was
      // found.
      if (v != nullptr) EXPECT_EQ(list.At(hint).id, id);
    }
  }
  ASSERT_EQ(list.Count(), static_cast<int>(order.size()));
  for (int slot = 0; slot < list.Count(); ++slot) {
    EXPECT_EQ(list.At(slot).id, order[static_cast<size_t>(slot)]);
    EXPECT_EQ(list.FindSlot(order[static_cast<size_t>(slot)]), slot);
  }
  // A loaded list that holds an id twice finds the later one.
  CStream s;
  WriteInt(s, 440);
  WriteInt(s, 20);
  for (int k = 0; k < 20; ++k) {
    // Slot 15 repeats the id of slot 3, so 100003 must resolve to 15 and 100015 does not exist.
    WriteInt(s, k == 15 ? 100003 : 100000 + k);
    WriteValue(s, RValue(double(k)));
    WriteInt(s, 0);
  }
  s.Seek(0);
  CVariableList loaded;
  ASSERT_TRUE(loaded.Load(s));
  EXPECT_EQ(loaded.FindSlot(100003), 15);
  EXPECT_EQ(loaded.Find(100003, 0)->Real(), 15);
  EXPECT_EQ(loaded.FindSlot(100015), -1);
  CVariableList copy = loaded;
  EXPECT_EQ(copy.FindSlot(100019), 19);
  copy.Clear();
  EXPECT_EQ(copy.FindSlot(100019), -1);
}

// Finding a variable does not walk the list: a quarter of a million of them
// are made and read back in a moment (a search made this minutes).
TEST(VariableListTest, ManyVariablesStayFast) {
  const auto start = std::chrono::steady_clock::now();
  CVariableList list;
  constexpr int kCount = 250000;
  for (int k = 0; k < kCount; ++k) list.Set(100000 + k, 0, RValue(double(k)));
  double sum = 0;
  for (int k = kCount - 1; k >= 0; --k) sum += list.Find(100000 + k, 0)->Real();
  // Converting to double before multiplying avoids int overflow, as 250000 * 249999 is about
  // 6.2e10. The sums are whole numbers far below 2^53, so exact equality holds.
  EXPECT_EQ(sum, double(kCount) * (kCount - 1) / 2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// IdOf gives a new name the next id from 100000 and returns the same id on repeats; Find answers
// -1 for an unknown name.
TEST(VariableNamesTest, IdsInOrderOfFirstUse) {
  VariableNames names;
  EXPECT_EQ(names.IdOf("a"), 100000);
  EXPECT_EQ(names.IdOf("b"), 100001);
  EXPECT_EQ(names.IdOf("a"), 100000);
  EXPECT_EQ(names.Find("c"), -1);
  EXPECT_EQ(names.NameOf(100001), "b");
  EXPECT_EQ(names.NameOf(5), "<unknown variable>");
}

}  // namespace
}  // namespace ludora

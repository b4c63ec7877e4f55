// The data-structure built-ins, called by name as game code calls them.
#include <cstring>
#include <string>
#include <vector>

#include "library/ds_functions.h"
#include "library/families.h"
#include "library_harness.h"
#include "script/messages.h"

namespace ludora::test {
namespace {

// Drives the stack, queue, list, map, priority and grid functions through a LibraryHarness and
// compares results and reported messages with expected ones. Most tests hand a table of steps to
// RunSteps; the shuffle and large-size tests call the harness directly, and the unknown-id test
// walks the function families and invokes the handlers itself. Steps on one harness share its ids,
// contents, comparison precision and random seed, so their order is part of the test. A new
// harness numbers each kind from 0 again, which is why the tables can write ids as plain literals.
constexpr const char* kNoStructureMessage = msg::Text(msg::kDataStructureMissing).data();
// Being constexpr, these pointers must refer to static storage, so a Step can hold one without
// owning the text. Taking them from the message table means a reworded message needs no edit here.
constexpr const char* kCorruptTextMessage = msg::Text(msg::kDataStructureTextCorrupt).data();
constexpr const char* kGridSizeMessage = msg::Text(msg::kGridSizeOutOfRange).data();

// One call and what it must give; `error` is the message it must report.
struct Step {
  const char* name;
  // The list does not own its elements. Braces nested in a named table last as long as the table,
  // those written in a RunSteps call only until that call ends, so a Step must not be kept beyond
  // them.
  std::initializer_list<RValue> args;
  // The default is checked like any other value: a step that names no result must give 0. For a
  // create call that means it must hand out id 0.
  RValue expected = 0.0;
  // The empty default demands that nothing was reported. A step after a failing one therefore also
  // checks that the earlier message no longer shows.
  const char* error = "";
};

// Runs the steps in order on the caller's harness, so effects add up within a call and across
// several calls on the same harness. A mismatch does not stop the run, and the label, the step
// number counted from 0 and the function name tell which step failed; later failures may only
// follow from the first.
void RunSteps(LibraryHarness& h, std::initializer_list<Step> steps, const std::string& label = "") {
  int n = 0;
  for (const Step& s : steps) {
    const std::string where = label + " step " + std::to_string(n++) + " " + s.name;
    ExpectValue(h.Call(s.name, s.args), s.expected, where);
    EXPECT_EQ(h.LastError(), s.error) << where;
  }
}

RValue N(int v) { return static_cast<double>(v); }

// A written value takes 16 bytes, hence 32 hex digits: four bytes of kind, eight of the real and
// four of the string's length, with the string's own bytes after them.
const std::string kZeroValue(32, '0');                       // kind 0, 0.0, ""
// Numbers are little-endian: 1.0 has the bit pattern 3FF0000000000000, so its bytes end in F03F.
const std::string kOneValue = "00000000000000000000F03F00000000";  // kind 0, 1.0, ""

// Pins the written format digit by digit, so a change that still reads its own output back fails
// here. Each text opens with the kind's marker: 65000000 is 0x65 = 101 for a stack, 2D010000 is
// 0x12D = 301 for a list. The stack [1] goes on with the count 01000000 and then one 16-byte
// value. In the priority text the priority 5 comes before its value 'x'.
TEST(DsFunctionsTest, WriteTextsAreExact) {
  struct Case {
    const char* label;
    std::initializer_list<Step> setup;
    const char* write;
    std::string text;
  };
  const Case cases[] = {
      {"empty stack", {{"ds_stack_create", {}}}, "ds_stack_write", "6500000000000000"},
      {"stack [1]",
       {{"ds_stack_create", {}}, {"ds_stack_push", {0, 1}}},
       "ds_stack_write",
       "650000000100000000000000000000000000F03F00000000"},
      {"list ['a']",
       {{"ds_list_create", {}}, {"ds_list_add", {0, S("a")}}},
       "ds_list_write",
       "2D010000010000000100000000000000000000000100000061"},
      {"map {'k': 2}",
       {{"ds_map_create", {}}, {"ds_map_add", {0, S("k"), 2}}},
       "ds_map_write",
       "9101000001000000010000000000000000000000010000006B00000000000000000000004000000000"},
      {"priority 'x' at 5",
       {{"ds_priority_create", {}}, {"ds_priority_add", {0, S("x"), 5}}},
       "ds_priority_write",
       "F501000001000000000000000000000000001440000000000100000000000000000000000100000078"},
      {"1x1 grid",
       {{"ds_grid_create", {1, 1}}},
       "ds_grid_write",
       "59020000010000000100000000000000000000000000000000000000"},
      {"queue after one enqueue: end 1, head 0, capacity 16, every slot",
       {{"ds_queue_create", {}}, {"ds_queue_enqueue", {0, 1}}},
       "ds_queue_write",
       "C9000000" "01000000" "00000000" "10000000" + kOneValue + [] {
         std::string rest;
         // The one enqueued value fills slot 0 of 16, which leaves fifteen zero values to write.
         for (int i = 0; i < 15; ++i) rest += kZeroValue;
         return rest;
       }()},
      {"queue after a dequeue keeps the stale slot",
       {{"ds_queue_create", {}}, {"ds_queue_enqueue", {0, 1}}, {"ds_queue_enqueue", {0, 0}},
        {"ds_queue_dequeue", {0}, 1}},
       "ds_queue_write",
       "C9000000" "02000000" "01000000" "10000000" + kOneValue + [] {
         std::string rest;
         // Still fifteen: slot 1 holds the enqueued 0, which looks the same as the fourteen slots
         // never used. Slot 0 keeps its 1 because the dequeue only moved the head from 0 to 1.
         for (int i = 0; i < 15; ++i) rest += kZeroValue;
         return rest;
       }()},
      {"a cleared queue writes as a new one",
       {{"ds_queue_create", {}}, {"ds_queue_enqueue", {0, 1}}, {"ds_queue_clear", {0}}},
       "ds_queue_write",
       "C9000000" "00000000" "00000000" "00000000"},
  };
  for (const Case& c : cases) {
    // A new harness for each case makes the structure created by the setup number 0, the id passed
    // to the write below.
    LibraryHarness h;
    RunSteps(h, c.setup, c.label);
    ExpectValue(h.Call(c.write, {0}), S(c.text), c.label);
  }
}

// Every structure, filled with reals and strings (bytes 0 and 255, an empty
// string, fractions, huge values), survives a write and a read into another
// structure: the second text equals the first and the values read back.
TEST(DsFunctionsTest, WriteReadRoundTrips) {
  // The explicit length 4 is needed because a plain C string would end at the zero byte. The
  // literal is split before the b, since b is a hex digit and would otherwise join the \xFF
  // escape.
  const RValue odd_text = S(std::string_view("a\0\xFF" "b", 4));
  struct Case {
    // Completes the function names, as in "ds_" + kind + "_write", so it must be spelled as the
    // built-ins spell it.
    const char* kind;
    std::initializer_list<Step> fill;    // fills structure 0 (structure 1 exists)
    std::initializer_list<Step> checks;  // run on structure 1 after the read
  };
  // The fills go beyond plain contents. The queue dequeues once, so its text carries head 1, end 3
  // and a used slot 0. The map gets its keys as "b", 2, "a" and must hold them as 2, "a", "b". The
  // priority "p" outranks 3 and -1 because a string is greater than every real, so 0.5 is the
  // maximum.
  const Case cases[] = {
      {"stack",
       {{"ds_stack_push", {0, -0.1}}, {"ds_stack_push", {0, odd_text}}, {"ds_stack_push", {0, 1e300}}},
       {{"ds_stack_pop", {1}, 1e300}, {"ds_stack_pop", {1}, odd_text}, {"ds_stack_pop", {1}, -0.1}}},
      {"queue",
       {{"ds_queue_enqueue", {0, S("")}}, {"ds_queue_enqueue", {0, 2.5}}, {"ds_queue_dequeue", {0}, S("")},
        {"ds_queue_enqueue", {0, odd_text}}},
       {{"ds_queue_size", {1}, 2}, {"ds_queue_dequeue", {1}, 2.5}, {"ds_queue_head", {1}, odd_text}}},
      {"list",
       {{"ds_list_add", {0, 3.25}}, {"ds_list_add", {0, odd_text}}, {"ds_list_add", {0, -7}}},
       {{"ds_list_find_value", {1, 1}, odd_text}, {"ds_list_find_index", {1, -7}, 2}}},
      {"map",
       {{"ds_map_add", {0, S("b"), 1.5}}, {"ds_map_add", {0, 2, odd_text}}, {"ds_map_add", {0, S("a"), S("x")}}},
       {{"ds_map_find_first", {1}, 2}, {"ds_map_find_value", {1, 2}, odd_text}, {"ds_map_find_next", {1, S("a")}, S("b")}}},
      {"priority",
       {{"ds_priority_add", {0, odd_text, 3}}, {"ds_priority_add", {0, 0.5, S("p")}}, {"ds_priority_add", {0, S("z"), -1}}},
       {{"ds_priority_find_max", {1}, 0.5}, {"ds_priority_delete_min", {1}, S("z")}, {"ds_priority_find_priority", {1, odd_text}, 3}}},
      {"grid",
       {{"ds_grid_resize", {0, 3, 2}}, {"ds_grid_set", {0, 2, 1, odd_text}}, {"ds_grid_set", {0, 0, 1, -2.75}}},
       {{"ds_grid_width", {1}, 3}, {"ds_grid_get", {1, 2, 1}, odd_text}, {"ds_grid_get", {1, 0, 1}, -2.75}}},
  };
  for (const Case& c : cases) {
    LibraryHarness h;
    const std::string prefix = std::string("ds_") + c.kind;
    for (int i = 0; i < 2; ++i) {
      // A grid's create needs a size. Starting at 1 x 1 while the fill resizes structure 0 to 3 x
      // 2 means the read has to replace the target's size along with its cells.
      if (std::strcmp(c.kind, "grid") == 0)
        h.Call("ds_grid_create", {1, 1});
      else
        h.Call((prefix + "_create").c_str(), {});
    }
    RunSteps(h, c.fill, c.kind);
    const RValue text = h.Call((prefix + "_write").c_str(), {0});
    ExpectValue(h.Call((prefix + "_read").c_str(), {1, text}), 0.0, c.kind);
    // A read gives 0 whether it succeeds or refuses the text, so only the empty message shows that
    // it worked.
    EXPECT_EQ(h.LastError(), "") << c.kind;
    // The second write must come before the checks, because they pop and delete from structure 1.
    // For the queue it also proves that head, capacity and the stale slot were restored.
    ExpectValue(h.Call((prefix + "_write").c_str(), {1}), text, c.kind);
    RunSteps(h, c.checks, c.kind);
  }
}

// A damaged text leaves the structure as it was and reports; a text of
// another kind leaves it as it was silently.
TEST(DsFunctionsTest, ReadingABadTextChangesNothing) {
  // The text of the stack [1]. The damaged cases are cut from it so that each has a single defect.
  const std::string stack_1 = "650000000100000000000000000000000000F03F00000000";
  const std::string list_a = "2D010000010000000100000000000000000000000100000061";
  struct Case {
    const char* label;
    std::string text;
    const char* error;
  };
  // Dropping two digits takes one byte off the last length field. The G0 replaces a 00 inside the
  // value's kind, so the length still fits and reading G as zero would give a sound text: only a
  // check of the digits can refuse it. The last case announces 0x7FFFFFFF values with nothing
  // after the count.
  const Case cases[] = {
      {"truncated", stack_1.substr(0, stack_1.size() - 2), kCorruptTextMessage},
      {"not hexadecimal", stack_1.substr(0, 20) + "G0" + stack_1.substr(22), kCorruptTextMessage},
      {"empty", "", kCorruptTextMessage},
      {"a list's text", list_a, ""},
      {"count larger than the text", "65000000FFFFFF7F", kCorruptTextMessage},
  };
  for (const Case& c : cases) {
    LibraryHarness h;
    RunSteps(h, {{"ds_stack_create", {}}, {"ds_stack_push", {0, S("keep")}}, {"ds_stack_push", {0, 2}}}, c.label);
    // The size and both pops in order show that the old contents survived the refused read, not
    // merely that the stack is not empty.
    RunSteps(h, {{"ds_stack_read", {0, S(c.text)}, 0.0, c.error},
            {"ds_stack_size", {0}, 2},
            {"ds_stack_pop", {0}, 2},
            {"ds_stack_pop", {0}, S("keep")}},
        c.label);
  }
  LibraryHarness h;  // an odd trailing character is ignored, lower case is fine
  // This is the text of the stack [1] with f03f in lower case and a lone 5 appended, 49 digits in
  // all, so the top must be 1.
  RunSteps(h, {{"ds_stack_create", {}},
          {"ds_stack_read", {0, S("650000000100000000000000000000000000f03f000000005")}},
          {"ds_stack_top", {0}, 1}});
}

// Every function that takes an id reports an unknown one and gives 0.
TEST(DsFunctionsTest, EveryFunctionReportsAnUnknownId) {
  const BuiltinFamily families[] = {DsStackFunctions(), DsQueueFunctions(), DsListFunctions(), DsMapFunctions(),
                                    DsPriorityFunctions(), DsGridFunctions(), DsGridRegionFunctions()};
  int checked = 0;
  for (const BuiltinFamily& family : families) {
    for (const BuiltinFunction& f : family) {
      // The creates take no id, so they have nothing to report.
      if (std::string_view(f.name).ends_with("_create")) continue;
      LibraryHarness h;
      // Gives every function as many arguments as it declares, all 0 but the first. That count
      // must be at least 1 for each function that gets here, because args[0] is written next.
      std::vector<RValue> args(static_cast<size_t>(f.arg_count), RValue(0.0));
      args[0] = 3;  // no structure 3 of any kind
      // The handler is called without going through h.Call, so the error flag is cleared by hand
      // before it.
      h.game.errors->error_occurred = false;
      BuiltinCall call{h.game, nullptr, nullptr, f.arg_count, args.data()};
      RValue result;
      f.handler(call, result);
      ExpectValue(result, 0.0, f.name);
      EXPECT_EQ(h.LastError(), kNoStructureMessage) << f.name;
      ++checked;
    }
  }
  // Guards against a family left out of the list above: 110 - 1 - 6 = 103 functions must have been
  // tried. A function added to one of these families has to be counted here too.
  EXPECT_EQ(checked, 110 - 1 - 6);  // all but ds_set_precision and the six creates
  // The functions of two ids check the second as well.
  LibraryHarness h;
  // In the two-id calls structure 0 exists, so the message can only come from the second id. With
  // list 0 the only list, 0.5 must round to 0, since rounding it up to 1 would report an error;
  // 1.5 goes to 2 and does report one.
  RunSteps(h, {{"ds_list_create", {}},
          {"ds_list_copy", {0, 1}, 0.0, kNoStructureMessage},
          {"ds_grid_create", {2, 2}},
          {"ds_grid_add_grid_region", {0, 1, 0, 0, 1, 1, 0, 0}, 0.0, kNoStructureMessage},
          {"ds_grid_destroy", {0}},
          {"ds_grid_destroy", {0}, 0.0, kNoStructureMessage},
          {"ds_list_size", {0.5}, 0},  // ids are rounded, ties to even
          {"ds_list_size", {-0.4}, 0},
          {"ds_list_size", {1.5}, 0.0, kNoStructureMessage}});
}

// List 1 is destroyed before list 0, so reusing ids in the order they were freed would give 1
// where 0 is expected. List 2 stays in use, so once 0 and 1 are taken again the next id is 3.
TEST(DsFunctionsTest, IdsAreReusedPerKind) {
  LibraryHarness h;
  RunSteps(h, {{"ds_list_create", {}, 0},
          {"ds_list_create", {}, 1},
          {"ds_list_create", {}, 2},
          {"ds_map_create", {}, 0},  // kinds count on their own
          {"ds_list_destroy", {1}},
          {"ds_list_destroy", {0}},
          {"ds_list_create", {}, 0},  // the lowest empty slot first
          {"ds_list_create", {}, 1},
          {"ds_list_create", {}, 3},
          {"ds_map_size", {0}, 0}});
}

// Taking from an empty stack or queue gives 0 and reports nothing. The copy functions take the
// target first and the source second: after ds_stack_copy {1, 0}, popping stack 0 must leave stack
// 1 at size 2.
TEST(DsFunctionsTest, StacksAndQueues) {
  LibraryHarness h;
  RunSteps(h, {{"ds_stack_create", {}},
          {"ds_stack_pop", {0}, 0},
          {"ds_stack_top", {0}, 0},
          {"ds_stack_empty", {0}, 1},
          {"ds_stack_push", {0, 1}},
          {"ds_stack_push", {0, S("two")}},
          {"ds_stack_size", {0}, 2},
          {"ds_stack_empty", {0}, 0},
          {"ds_stack_top", {0}, S("two")},
          {"ds_stack_create", {}, 1},
          {"ds_stack_copy", {1, 0}},
          {"ds_stack_pop", {0}, S("two")},
          {"ds_stack_size", {1}, 2},  // the copy is its own
          {"ds_stack_copy", {1, 1}},  // a copy onto itself keeps it
          {"ds_stack_size", {1}, 2},
          {"ds_stack_clear", {1}},
          {"ds_stack_empty", {1}, 1},
          {"ds_queue_create", {}},
          {"ds_queue_dequeue", {0}, 0},
          {"ds_queue_head", {0}, 0},
          {"ds_queue_tail", {0}, 0},
          {"ds_queue_enqueue", {0, 1}},
          {"ds_queue_enqueue", {0, S("b")}},
          {"ds_queue_enqueue", {0, 3}},
          {"ds_queue_head", {0}, 1},
          {"ds_queue_tail", {0}, 3},
          {"ds_queue_dequeue", {0}, 1},
          {"ds_queue_size", {0}, 2},
          {"ds_queue_copy", {0, 0}},
          {"ds_queue_dequeue", {0}, S("b")}});
}

// One list is followed all the way, so each expected position depends on the steps before it. The
// sort gives 1, "a", "b"; the valid inserts make it "front", 1, "a", "b", "end". Replacing
// position 4 and deleting position 0 leaves 1, "a", "b", 0.3. Inserts, replaces and deletes
// outside the list do nothing and report nothing. The precision changes come last because they
// affect each later comparison: at precision 1, 1.9 matches the 1 at position 0.
TEST(DsFunctionsTest, Lists) {
  LibraryHarness h;
  RunSteps(h, {{"ds_list_create", {}},
          {"ds_list_add", {0, S("b")}},
          {"ds_list_add", {0, 1}},
          {"ds_list_add", {0, S("a")}},
          {"ds_list_sort", {0, 1}},
          {"ds_list_find_value", {0, 0}, 1},
          {"ds_list_find_value", {0, 1}, S("a")},
          {"ds_list_find_value", {0, 2}, S("b")},
          {"ds_list_find_value", {0, 3}, 0},
          {"ds_list_find_value", {0, -1}, 0},
          {"ds_list_insert", {0, 3, S("end")}},  // the end is a valid position
          {"ds_list_insert", {0, 5, S("no")}},
          {"ds_list_insert", {0, -1, S("no")}},
          {"ds_list_insert", {0, 0.4, S("front")}},
          {"ds_list_size", {0}, 5},
          {"ds_list_find_value", {0, 0}, S("front")},
          {"ds_list_find_value", {0, 4}, S("end")},
          {"ds_list_replace", {0, 4, 0.3}},
          {"ds_list_replace", {0, 5, 9}},
          {"ds_list_delete", {0, 0}},
          {"ds_list_delete", {0, 4}},
          {"ds_list_find_index", {0, 0.1 + 0.2}, 3},  // 0.3 within the precision
          {"ds_list_find_index", {0, S("a")}, 1},
          {"ds_list_find_index", {0, S("A")}, -1},
          {"ds_set_precision", {-0.0}},
          {"ds_list_find_index", {0, 0.1 + 0.2}, 3},  // precision 0: relative tolerance
          {"ds_set_precision", {-1}},                  // |p|
          {"ds_list_find_index", {0, 1.9}, 0},
          {"ds_list_sort", {0, 0}},
          {"ds_list_find_value", {0, 0}, S("b")},
          {"ds_list_find_value", {0, 1}, S("a")},
          {"ds_list_find_value", {0, 2}, 0.3},  // 1 and 0.3 are equal at precision 1: reversed
          {"ds_list_find_value", {0, 3}, 1}});
}

TEST(DsFunctionsTest, ListSortKeepsOrReversesEqualElements) {
  struct Case {
    bool ascending;
    double first, second, third;
  };
  const Case cases[] = {{true, 1, 1 + 1e-9, 2}, {false, 2, 1 + 1e-9, 1}};
  for (const Case& c : cases) {
    LibraryHarness h;
    // 1 and 1 + 1e-9 lie within the precision and count as equal. Ascending keeps them in the
    // order added, descending puts the later one first.
    RunSteps(h, {{"ds_list_create", {}},
            {"ds_list_add", {0, 2}},
            {"ds_list_add", {0, 1}},
            {"ds_list_add", {0, 1 + 1e-9}},
            {"ds_list_sort", {0, c.ascending ? 1.0 : 0.0}},
            {"ds_list_find_value", {0, 0}, c.first},
            {"ds_list_find_value", {0, 1}, c.second},
            {"ds_list_find_value", {0, 2}, c.third}});
  }
}

// The generator of random_set_seed, stepped as the shuffle must step it.
struct Lcg {
  uint32_t seed;
  // Advances the seed modulo 2^32, then scales it to 0 .. n - 1 by taking the high half of a
  // 64-bit product; in 32 bits the product would wrap. From seed 12345 the next seed is
  // 1655067934, and times 6 that is 9930407604, whose high half is 2.
  uint32_t Below(uint32_t n) {
    seed = seed * 134775813u + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(seed) * n) >> 32);
  }
};

TEST(DsFunctionsTest, ShufflesFollowTheGameGenerator) {
  LibraryHarness h;
  h.Call("random_set_seed", {12345});
  h.Call("ds_list_create", {});
  h.Call("ds_grid_create", {3, 2});
  for (int i = 0; i < 6; ++i) {
    h.Call("ds_list_add", {0, N(i)});
    // With two rows, i / 2 is the column and i % 2 the row: i = 3 goes to cell (1, 1). The
    // comparison at the end uses the same mapping.
    h.Call("ds_grid_set", {0, N(i / 2), N(i % 2), N(i)});  // column by column: cell k holds k
  }
  h.Call("ds_list_shuffle", {0});
  h.Call("ds_grid_shuffle", {0});
  // One generator serves both models without being reseeded, because the grid shuffle goes on from
  // where the list shuffle left the game's seed. The models must therefore run in the same order
  // as the calls above.
  Lcg lcg{12345};
  std::vector<int> list = {0, 1, 2, 3, 4, 5};
  for (int k = 0; k < 48; ++k) {
    // The first index is drawn in its own statement because the order in which a call's arguments
    // are evaluated is not fixed, and swapping the two draws could change the sequence of swaps.
    const uint32_t a = lcg.Below(6);
    std::swap(list[a], list[lcg.Below(6)]);
  }
  std::vector<int> grid = {0, 1, 2, 3, 4, 5};
  for (int k = 0; k < 48; ++k) {
    const uint32_t a = lcg.Below(6);
    std::swap(grid[a], grid[lcg.Below(6)]);
  }
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(h.Call("ds_list_find_value", {0, N(i)}).Real(), list[i]) << i;
    EXPECT_EQ(h.Call("ds_grid_get", {0, N(i / 2), N(i % 2)}).Real(), grid[i]) << i;
  }
  // Both shuffles together make 2 * 48 * 2 = 192 draws. Equal seeds show that the built-ins drew
  // exactly as often as the models, which the order of the elements alone would not show for the
  // last shuffle.
  EXPECT_EQ(static_cast<uint32_t>(h.Call("random_get_seed", {}).Real()), lcg.seed);
}

// The keys stand as 5, 10, "k", "k", and the equal ones stay in the order added. Find, replace and
// delete act on the first of them: the replace turns its 1 into 3, the delete removes it, and the
// 2 comes to light. The next and previous searches need no existing key, so 7 leads to 10, and
// they step over all equal keys. Replacing or deleting an absent key changes nothing.
TEST(DsFunctionsTest, Maps) {
  LibraryHarness h;
  RunSteps(h, {{"ds_map_create", {}},
          {"ds_map_find_first", {0}, 0},
          {"ds_map_find_last", {0}, 0},
          {"ds_map_add", {0, S("k"), 1}},
          {"ds_map_add", {0, S("k"), 2}},
          {"ds_map_add", {0, 10, S("ten")}},
          {"ds_map_add", {0, 5, S("five")}},
          {"ds_map_size", {0}, 4},
          {"ds_map_find_value", {0, S("k")}, 1},
          {"ds_map_find_value", {0, 5 + 1e-9}, S("five")},
          {"ds_map_find_value", {0, S("none")}, 0},
          {"ds_map_exists", {0, 10}, 1},
          {"ds_map_exists", {0, 11}, 0},
          {"ds_map_find_first", {0}, 5},
          {"ds_map_find_last", {0}, S("k")},
          {"ds_map_find_next", {0, 5}, 10},
          {"ds_map_find_next", {0, 7}, 10},
          {"ds_map_find_next", {0, 10}, S("k")},
          {"ds_map_find_next", {0, S("k")}, 0},
          {"ds_map_find_previous", {0, 10}, 5},
          {"ds_map_find_previous", {0, 5}, 0},
          {"ds_map_find_previous", {0, S("z")}, S("k")},
          {"ds_map_replace", {0, S("k"), 3}},
          {"ds_map_replace", {0, S("none"), 3}},
          {"ds_map_size", {0}, 4},
          {"ds_map_delete", {0, S("k")}},  // the first of the two
          {"ds_map_find_value", {0, S("k")}, 2},
          {"ds_map_delete", {0, 6}},
          {"ds_map_size", {0}, 3}});
}

// Among equal priorities the first in storage order wins, so b is taken before c. Removing b puts
// the last entry, d, in its place, giving a, d, c with priorities 5, 3, 1. Searching an absent
// value gives 0, and deleting d a second time changes nothing.
TEST(DsFunctionsTest, PriorityQueues) {
  LibraryHarness h;
  RunSteps(h, {{"ds_priority_create", {}},
          {"ds_priority_delete_min", {0}, 0},
          {"ds_priority_find_max", {0}, 0},
          {"ds_priority_add", {0, S("a"), 5}},
          {"ds_priority_add", {0, S("b"), 1}},
          {"ds_priority_add", {0, S("c"), 1}},
          {"ds_priority_add", {0, S("d"), 3}},
          {"ds_priority_find_min", {0}, S("b")},
          {"ds_priority_delete_min", {0}, S("b")},  // d moves into b's place
          {"ds_priority_delete_min", {0}, S("c")},
          {"ds_priority_delete_max", {0}, S("a")},
          {"ds_priority_size", {0}, 1},
          {"ds_priority_find_max", {0}, S("d")},
          {"ds_priority_add", {0, 7, 2}},
          {"ds_priority_change_priority", {0, 7, 9}},
          {"ds_priority_find_priority", {0, 7}, 9},
          {"ds_priority_find_priority", {0, 8}, 0},
          {"ds_priority_find_max", {0}, 7},
          {"ds_priority_delete_value", {0, S("d")}},
          {"ds_priority_delete_value", {0, S("d")}},
          {"ds_priority_size", {0}, 1}});
}

TEST(DsFunctionsTest, GridCellsAndSizes) {
  LibraryHarness h;
  RunSteps(h, {{"ds_grid_create", {3, 2}, 0},
          {"ds_grid_width", {0}, 3},
          {"ds_grid_height", {0}, 2},
          {"ds_grid_set", {0, 2, 1, 5}},
          {"ds_grid_set", {0, 3, 0, 5}},  // outside: ignored
          {"ds_grid_add", {0, 2, 1, 2}},
          {"ds_grid_multiply", {0, 2, 1, 3}},
          {"ds_grid_get", {0, 2, 1}, 21},
          {"ds_grid_get", {0, 2, 2}, 0},
          {"ds_grid_set", {0, 0, 0, S("a")}},
          {"ds_grid_add", {0, 0, 0, S("b")}},  // strings append
          {"ds_grid_multiply", {0, 0, 0, 2}},  // only reals multiply
          {"ds_grid_get", {0, 0, 0}, S("ab")},
          {"ds_grid_add", {0, 0, 0, 4}},  // mixed kinds: the value replaces the cell
          {"ds_grid_get", {0, 0, 0}, 4},
          {"ds_grid_resize", {0, 4, 1}},
          {"ds_grid_get", {0, 0, 0}, 4},
          {"ds_grid_get", {0, 2, 0}, 0},
          {"ds_grid_width", {0}, 4},
          {"ds_grid_clear", {0, S("x")}},
          {"ds_grid_get", {0, 3, 0}, S("x")},
          {"ds_grid_create", {-1, 2}, -1, kGridSizeMessage},
          {"ds_grid_create", {100000, 100000}, -1, kGridSizeMessage},
          {"ds_grid_create", {1e300, 1}, -1, kGridSizeMessage},
          {"ds_grid_resize", {0, 2, -3}, 0.0, kGridSizeMessage},
          {"ds_grid_resize", {0, 70000, 70000}, 0.0, kGridSizeMessage},
          {"ds_grid_width", {0}, 4},
          {"ds_grid_create", {0, 0}, 1},
          {"ds_grid_shuffle", {1}},
          {"ds_grid_get_max", {1, 0, 0, 5, 5}, -100000000}});
}

// A 4 x 3 grid with cell (x, y) = 10 x + y, and a string at (3, 2).
void FillGrid(LibraryHarness& h) {
  // Must be the first grid made on the harness, since the cells are set through id 0.
  h.Call("ds_grid_create", {4, 3});
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 3; ++y) h.Call("ds_grid_set", {0, N(x), N(y), N(10 * x + y)});
  // Replaces the 32 that the loop put there, so that sums and extremes have a value they must
  // leave out.
  h.Call("ds_grid_set", {0, 3, 2, S("s")});
}

TEST(DsFunctionsTest, GridRegionQueries) {
  LibraryHarness h;
  FillGrid(h);
  // Rectangles are clipped to the grid. A region without reals gives the starting values
  // -100000000 and 100000000 for max and min, and 0 for sum and mean. A position search that finds
  // nothing also gives 0, the same as a hit in column 0, so only the exists functions can tell
  // these apart. Disks include their edge: with centre (1.5, 0) and radius 1.5, cells (0, 0) and
  // (3, 0) lie exactly on it and count, giving 92. A negative or NaN radius selects no cell.
  RunSteps(h, {{"ds_grid_get_sum", {0, 1, 0, 2, 1}, 10 + 11 + 20 + 21},
          {"ds_grid_get_sum", {0, 2, 1, 1, 0}, 62},  // corners in any order
          {"ds_grid_get_sum", {0, -5, -5, 0, 0}, 0},
          {"ds_grid_get_sum", {0, -5, -5, 100, 100}, 0 + 1 + 2 + 10 + 11 + 12 + 20 + 21 + 22 + 30 + 31},
          {"ds_grid_get_sum", {0, 5, 0, 9, 2}, 0},  // wholly outside
          {"ds_grid_get_max", {0, 0, 0, 3, 2}, 31},
          {"ds_grid_get_min", {0, 3, 0, 3, 2}, 30},
          {"ds_grid_get_mean", {0, 3, 0, 3, 2}, 30.5},  // the string is left out
          {"ds_grid_get_max", {0, 3, 2, 3, 2}, -100000000},
          {"ds_grid_get_min", {0, 3, 2, 3, 2}, 100000000},
          {"ds_grid_get_mean", {0, 3, 2, 3, 2}, 0},
          {"ds_grid_value_exists", {0, 0, 0, 3, 2, 21}, 1},
          {"ds_grid_value_x", {0, 0, 0, 3, 2, 21}, 2},
          {"ds_grid_value_y", {0, 0, 0, 3, 2, 21}, 1},
          {"ds_grid_value_x", {0, 0, 0, 3, 2, S("s")}, 3},
          {"ds_grid_value_exists", {0, 0, 0, 2, 2, S("s")}, 0},
          {"ds_grid_value_x", {0, 0, 0, 2, 2, 99}, 0},
          // Disk around (1, 1) of radius 1: (1,0), (0,1), (1,1), (2,1), (1,2).
          {"ds_grid_get_disk_sum", {0, 1, 1, 1}, 10 + 1 + 11 + 21 + 12},
          {"ds_grid_get_disk_max", {0, 1, 1, 1}, 21},
          {"ds_grid_get_disk_min", {0, 1, 1, 1}, 1},
          {"ds_grid_get_disk_mean", {0, 1, 1, 1}, 11},
          // A real centre: columns floor(0.5) .. ceil(2.5), distance 1.5.
          {"ds_grid_get_disk_sum", {0, 1.5, 0, 1.5}, 0 + 10 + 11 + 20 + 21 + 30},
          {"ds_grid_value_disk_exists", {0, 1, 1, 1, 22}, 0},
          {"ds_grid_value_disk_x", {0, 1, 1, 1, 21}, 2},
          {"ds_grid_value_disk_y", {0, 1, 1, 1, 12}, 2},
          {"ds_grid_get_disk_sum", {0, 1, 1, -5}, 0},
          {"ds_grid_get_disk_sum", {0, 1, 1, NAN}, 0}});
}

TEST(DsFunctionsTest, GridRegionChanges) {
  struct Case {
    const char* label;
    Step change;
    std::vector<double> column0, column1;  // the first two columns afterwards
  };
  // In the case with the corner at (-2, 1), source columns 2 and 3 of row 0 land on columns 0 and
  // 1 of row 1: 1 + 20 = 21 and 11 + 30 = 41. In the swapped-corner multiply, cell (1, 2) must
  // become 12 * 11 = 132 from the old value of (1, 1), although that cell itself becomes 110; this
  // holds only if the source is read before anything is written.
  const Case cases[] = {
      {"set region", {"ds_grid_set_region", {0, 1, 2, 0, 1, 7}}, {0, 7, 7}, {10, 7, 7}},
      {"add region", {"ds_grid_add_region", {0, 0, 0, 1, 0, 100}}, {100, 1, 2}, {110, 11, 12}},
      {"multiply region", {"ds_grid_multiply_region", {0, 1, 2, 1, 1, -1}}, {0, 1, 2}, {10, -11, -12}},
      {"set disk", {"ds_grid_set_disk", {0, 0, 0, 1, 9}}, {9, 9, 2}, {9, 11, 12}},
      {"add disk", {"ds_grid_add_disk", {0, 0, 2, 0.5, 1}}, {0, 1, 3}, {10, 11, 12}},
      {"multiply disk", {"ds_grid_multiply_disk", {0, 1, 1, 0, 2}}, {0, 1, 2}, {10, 22, 12}},
      {"set grid region onto itself, overlapping",
       {"ds_grid_set_grid_region", {0, 0, 0, 0, 1, 2, 1, 0}}, {0, 1, 2}, {0, 1, 2}},
      {"add grid region with the corner off the grid",
       {"ds_grid_add_grid_region", {0, 0, 0, 0, 3, 0, -2, 1}}, {0, 21, 2}, {10, 41, 12}},
      {"multiply grid region, corners swapped",
       {"ds_grid_multiply_grid_region", {0, 0, 1, 1, 0, 0, 0, 1}}, {0, 0, 2}, {10, 110, 132}},
  };
  for (const Case& c : cases) {
    LibraryHarness h;
    FillGrid(h);
    RunSteps(h, {c.change}, c.label);
    for (int y = 0; y < 3; ++y) {
      EXPECT_EQ(h.Call("ds_grid_get", {0, 0, N(y)}).Real(), c.column0[y]) << c.label << " y " << y;
      EXPECT_EQ(h.Call("ds_grid_get", {0, 1, N(y)}).Real(), c.column1[y]) << c.label << " y " << y;
    }
    // The cells after them are untouched but for the overlapping copy.
    if (std::strstr(c.label, "itself")) {
      // Column 1 is both target and source here. Cell (2, 2) must receive the 12 that stood at (1,
      // 2); copying column by column from the left would pass on the 2 just written there. The
      // case is picked by the word "itself" in its label, so a reworded label would drop this
      // check silently.
      EXPECT_EQ(h.Call("ds_grid_get", {0, 2, 2}).Real(), 12) << c.label;
    }
  }
}

// A whole list or map built and emptied through positions and keys takes
// O(n log n), not O(n^2): 100,000 inserts at the front and map adds.
TEST(DsFunctionsTest, LargeStructuresStayFast) {
  LibraryHarness h;
  h.Call("ds_list_create", {});
  h.Call("ds_map_create", {});
  constexpr int kCount = 100000;
  for (int i = 0; i < kCount; ++i) {
    h.Call("ds_list_insert", {0, 0, N(i)});
    // 7919 shares no factor with 100000, so the keys take each value from 0 to 99999 exactly once,
    // in scattered order. The largest product, 99999 * 7919 = 791892081, still fits in an int.
    h.Call("ds_map_add", {0, N(i * 7919 % kCount), N(i)});
  }
  EXPECT_EQ(h.Call("ds_list_find_value", {0, 0}).Real(), kCount - 1);
  EXPECT_EQ(h.Call("ds_list_find_value", {0, kCount - 1}).Real(), 0);
  EXPECT_EQ(h.Call("ds_map_find_first", {0}).Real(), 0);
  // Key 7919 was added at i = 1, so its value is 1.
  EXPECT_EQ(h.Call("ds_map_find_value", {0, 7919}).Real(), 1);
  for (int i = 0; i < kCount; ++i) {
    // With n = kCount - i elements left, n / 2 is a valid position down to n = 1, where it is 0. A
    // position out of range would be ignored without a message and show only in the final size.
    h.Call("ds_list_delete", {0, N((kCount - i) / 2)});
    h.Call("ds_map_delete", {0, N(i)});
  }
  EXPECT_EQ(h.Call("ds_list_size", {0}).Real(), 0);
  EXPECT_EQ(h.Call("ds_map_size", {0}).Real(), 0);
}

}  // namespace
}  // namespace ludora::test

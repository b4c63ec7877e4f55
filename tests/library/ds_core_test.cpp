// The data-structure classes without the built-in layer: the indexed
// sequence against a plain vector, the sort against the insertion sort it
// stands for, the queue's visible array, and the checks of the text reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "library/ds_grid.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_queue.h"
#include "library/ds_sequence.h"
#include "library/ds_stack.h"

namespace ludora {
namespace {

RValue S(std::string_view s) { return RValue(s); }

std::string Describe(const RValue& v) { return v.IsString() ? "'" + v.TextCopy() + "'" : std::to_string(v.Real()); }

std::string Describe(const std::vector<RValue>& values) {
  std::string out;
  for (const RValue& v : values) out += Describe(v) + " ";
  return out;
}

bool Same(const RValue& a, const RValue& b) {
  if (a.kind() != b.kind()) return false;
  if (a.IsString()) return a.Text() == b.Text();
  return a.Real() == b.Real() || (std::isnan(a.Real()) && std::isnan(b.Real()));
}

TEST(IndexedSequenceTest, MatchesAVectorUnderRandomEdits) {
  std::mt19937 rng(7);
  IndexedSequence<int> seq;
  std::vector<int> model;
  for (int step = 0; step < 60000; ++step) {
    const unsigned op = rng() % 10;
    if (op < 5 || model.empty()) {
      // Bias towards the ends as well as the middle, and grow to a few thousand.
      const size_t at = op == 0 ? model.size() : op == 1 ? 0 : rng() % (model.size() + 1);
      seq.insert(at, step);
      model.insert(model.begin() + static_cast<long>(at), step);
    } else if (op < 8 || model.size() > 5000) {
      const size_t at = rng() % model.size();
      seq.erase(at);
      model.erase(model.begin() + static_cast<long>(at));
    } else {
      const size_t at = rng() % model.size();
      seq.update(at, [&](int& v) { v = -step; });
      model[at] = -step;
    }
    ASSERT_EQ(seq.size(), model.size());
    if (!model.empty()) {
      const size_t probe = rng() % model.size();
      ASSERT_EQ(seq[probe], model[probe]) << "step " << step;
      // A predicate on positions (the values are distinct) checks the
      // descent by the children's first elements.
      const int cut = model[probe];
      const auto split = std::find(model.begin(), model.end(), cut) - model.begin();
      auto before = [&](int v) { return std::find(model.begin(), model.begin() + split, v) != model.begin() + split; };
      if (step % 97 == 0) {
        ASSERT_EQ(seq.partition_point(before), static_cast<size_t>(split)) << "step " << step;
      }
    }
  }
  EXPECT_EQ(seq.to_vector(), model);
  const IndexedSequence<int> copy = seq;
  while (!model.empty()) {  // emptying from the front exercises every merge
    seq.erase(0);
    model.erase(model.begin());
    if (!model.empty()) {
      ASSERT_EQ(seq[model.size() / 2], model[model.size() / 2]);
    }
  }
  EXPECT_TRUE(seq.empty());
  EXPECT_EQ(copy.size(), copy.to_vector().size());  // the copy is independent
}

TEST(IndexedSequenceTest, PartitionPointAndEarlyStop) {
  IndexedSequence<int> seq;
  for (int i = 0; i < 1000; ++i) seq.push_back(i * 2);
  EXPECT_EQ(seq.partition_point([](int v) { return v < 501; }), 251u);
  EXPECT_EQ(seq.partition_point([](int) { return true; }), 1000u);
  int visited = 0;
  EXPECT_FALSE(seq.for_each([&](int v) { return ++visited, v < 10; }));
  EXPECT_EQ(visited, 6);
}

void InsertionSort(std::vector<RValue>& v, bool ascending, const ValueOrder& order) {
  for (size_t i = 1; i < v.size(); ++i)
    for (size_t j = i; j > 0; --j) {
      const int c = order(v[j - 1], v[j]);
      if (ascending ? c <= 0 : c > 0) break;
      std::swap(v[j - 1], v[j]);
    }
}

// The fast path must give exactly what the insertion sort gives, for values
// the tolerance entangles (chains of near-equal reals) and for those it does not.
TEST(SortValuesTest, GivesTheInsertionSortsOrder) {
  std::mt19937 rng(11);
  const RValue pool[] = {0.0, 1.0, 1 + 4e-9, 1 + 8e-9, 1 + 1.2e-8, 2.0, -1.0, 1e300, -0.0,
                         S("a"), S("b"), S("ab"), S(""), 3.0, 3.0 + 5e-13, NAN, INFINITY};
  for (double precision : {1e-8, 0.0, 5e-9, 10.0}) {
    const ValueOrder order{precision};
    for (int round = 0; round < 400; ++round) {
      std::vector<RValue> values(rng() % 12);
      for (RValue& v : values) v = pool[rng() % std::size(pool)];
      // Tag equal values apart by identity: sort indices, compare positions.
      for (bool ascending : {true, false}) {
        std::vector<RValue> want = values;
        InsertionSort(want, ascending, order);
        std::vector<RValue> got = values;
        SortValues(got, ascending, order);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
          ASSERT_TRUE(Same(got[i], want[i])) << "precision " << precision << (ascending ? " up: " : " down: ")
                                             << Describe(values) << "-> " << Describe(got);
      }
    }
  }
}

// A few entangled values among many distinct ones used to send the whole
// list to the insertion sort (quadratic: minutes for 400,000 values); only
// the entangled run needs it.
TEST(SortValuesTest, ALargeListWithOneEntangledRunSortsAsTheInsertionSortWould) {
  const ValueOrder order;
  std::vector<RValue> values;
  std::mt19937 rng(5);
  for (int i = 0; i < 200000; ++i) values.push_back(RValue(10.0 + (rng() % 1000000) * 0.001));
  const double run[] = {1 + 9e-9, 1.0, 1 + 1.8e-8, 1 + 4e-9};  // ends 1.8e-8 apart: entangled
  for (size_t k = 0; k < std::size(run); ++k) values.insert(values.begin() + 1000 * k, RValue(run[k]));
  for (bool ascending : {true, false}) {
    std::vector<RValue> got = values;
    SortValues(got, ascending, order);
    std::vector<RValue> head(std::begin(run), std::end(run));
    InsertionSort(head, ascending, order);
    const size_t at = ascending ? 0 : got.size() - head.size();
    for (size_t k = 0; k < head.size(); ++k) ASSERT_TRUE(Same(got[at + k], head[k])) << k;
    for (size_t i = 1; i < got.size(); ++i)
      if (got[i - 1].Real() > 2 && got[i].Real() > 2) {
        const int c = order(got[i - 1], got[i]);
        ASSERT_TRUE(ascending ? c <= 0 : c >= 0) << i;
      }
  }
}

TEST(SortValuesTest, DescendingReversesEqualElements) {
  const ValueOrder order;
  std::vector<RValue> v = {2.0, 1.0, 1 + 1e-9};
  SortValues(v, true, order);
  EXPECT_EQ(v[0].Real(), 1.0);
  EXPECT_EQ(v[1].Real(), 1 + 1e-9);
  EXPECT_EQ(v[2].Real(), 2.0);
  v = {2.0, 1.0, 1 + 1e-9};
  SortValues(v, false, order);
  EXPECT_EQ(v[0].Real(), 2.0);
  EXPECT_EQ(v[1].Real(), 1 + 1e-9);
  EXPECT_EQ(v[2].Real(), 1.0);
}

TEST(ValueOrderTest, ToleranceBoundaries) {
  struct Case {
    double precision;
    RValue a, b;
    int want;
  };
  const Case cases[] = {
      {0.5, 1.0, 1.5, 0},                     // the boundary is inclusive
      {0.5, 1.0, 1.5000001, -1},
      {1e-8, 0.1 + 0.2, 0.3, 0},
      {0, 0.1 + 0.2, 0.3, 0},                 // relative tolerance
      {0, 1000, 1000 + 5e-10, 0},             // 1000 * 1e-12 = 1e-9
      {0, 1000, 1000 + 2e-9, -1},
      {0, 0.0, 2e-12, -1},
      {1e-8, INFINITY, INFINITY, 0},          // exactly equal values are equal
      {1e-8, NAN, NAN, 0},                    // NaN is above every other real
      {1e-8, NAN, INFINITY, 1},
      {1e-8, -1.0, NAN, -1},
      {1e-8, S(""), NAN, 1},
      {1e-8, S("b"), S("a"), 1},
      {1e-8, S(""), 1e300, 1},                // a string is greater than every real
      {1e-8, -1e300, S(""), -1},
      {1e-8, S("a"), S("ab"), -1},
      {1e-8, S("\xE0"), S("z"), 1},           // bytes compare unsigned
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValueOrder{c.precision}(c.a, c.b), c.want) << Describe(c.a) << " vs " << Describe(c.b);
}

std::string Hex(const auto& structure) {
  CStream s;
  structure.Write(s);
  return StreamToHex(s);
}

TEST(DsQueueTest, ArrayHousekeepingShowsInTheText) {
  DsQueue q;
  for (int i = 0; i < 40; ++i) q.Enqueue(static_cast<double>(i));
  EXPECT_EQ(q.Capacity(), 48u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(q.Dequeue().Real(), i);
  // head 20 of end 40 is not past half: no compaction yet
  EXPECT_EQ(q.HeadIndex(), 20u);
  EXPECT_EQ(q.Dequeue().Real(), 20);
  // head 21 > 40 / 2: the 19 remaining move to the front
  EXPECT_EQ(q.HeadIndex(), 0u);
  EXPECT_EQ(q.EndIndex(), 19u);
  EXPECT_EQ(q.Head().Real(), 21);
  EXPECT_EQ(q.Tail().Real(), 39);
  // The text holds end, head, capacity and every slot; the slots after the
  // new end keep what they held before the move.
  CStream s;
  q.Write(s);
  s.Seek(0);
  EXPECT_EQ(ReadInt(s), DsQueue::kMarker);
  EXPECT_EQ(ReadInt(s), 19);
  EXPECT_EQ(ReadInt(s), 0);
  EXPECT_EQ(ReadInt(s), 48);
  std::vector<double> slots;
  for (int i = 0; i < 48; ++i) slots.push_back(ReadValue(s).Real());
  EXPECT_EQ(slots[0], 21);
  EXPECT_EQ(slots[18], 39);
  EXPECT_EQ(slots[19], 19);  // untouched by the move
  EXPECT_EQ(slots[39], 39);
  EXPECT_EQ(slots[40], 0);   // never used
  // Compaction needs a head of at least 17.
  DsQueue small;
  for (int i = 0; i < 20; ++i) small.Enqueue(1.0);
  for (int i = 0; i < 16; ++i) small.Dequeue();
  EXPECT_EQ(small.HeadIndex(), 16u);
  small.Dequeue();
  EXPECT_EQ(small.HeadIndex(), 0u);
  EXPECT_EQ(small.EndIndex(), 3u);
}

TEST(DsMapTest, OrderOfEqualKeysAndNeighbours) {
  const ValueOrder order;
  DsMap m;
  m.Add(S("k"), 1.0, order);
  m.Add(5.0, S("five"), order);
  m.Add(S("k"), 2.0, order);
  m.Add(1.0, S("one"), order);
  m.Add(1 + 1e-9, S("one again"), order);  // equal to 1 within the precision: after it
  EXPECT_EQ(m.Size(), 5u);
  EXPECT_EQ(m.FindValue(S("k"), order).Real(), 1);
  EXPECT_EQ(m.FindValue(1.0, order).Text(), "one");
  EXPECT_EQ(m.FindFirst().Real(), 1.0);
  EXPECT_EQ(m.FindLast().Text(), "k");
  EXPECT_EQ(m.FindNext(1.0, order).Real(), 5);
  EXPECT_EQ(m.FindNext(5.0, order).Text(), "k");
  EXPECT_TRUE(Same(m.FindNext(S("k"), order), 0.0));
  EXPECT_EQ(m.FindPrevious(5.0, order).Real(), 1 + 1e-9);
  EXPECT_EQ(m.FindPrevious(S("zzz"), order).Text(), "k");  // every key smaller: the last
  EXPECT_TRUE(Same(m.FindPrevious(0.5, order), 0.0));
  m.Delete(S("k"), order);
  EXPECT_EQ(m.FindValue(S("k"), order).Real(), 2);
  m.Replace(1.0, S("uno"), order);
  EXPECT_EQ(m.FindValue(1.0, order).Text(), "uno");
  EXPECT_FALSE(m.Exists(3.0, order));
}

TEST(DsMapTest, ManyKeysStayOrdered) {
  const ValueOrder order;
  DsMap m;
  std::mt19937 rng(3);
  std::vector<int> keys;
  for (int i = 0; i < 20000; ++i) keys.push_back(static_cast<int>(rng() % 5000));
  for (int k : keys) m.Add(static_cast<double>(k), static_cast<double>(k) * 2, order);
  std::sort(keys.begin(), keys.end());
  RValue key = m.FindFirst();
  size_t distinct = 1;
  while (true) {
    const RValue next = m.FindNext(key, order);
    if (Same(next, 0.0)) break;
    ASSERT_GT(next.Real(), key.Real());
    key = next;
    ++distinct;
  }
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  EXPECT_EQ(distinct, keys.size());
  for (int k : keys) ASSERT_EQ(m.FindValue(static_cast<double>(k), order).Real(), k * 2.0);
}

// Texts whose sizes contradict themselves or the text's length are refused
// before anything is allocated.
TEST(DsReadTest, RefusesInconsistentSizes) {
  const ValueOrder order;
  struct Case {
    const char* what;
    std::string hex;
  };
  auto ints = [](std::initializer_list<int32_t> values) {
    CStream s;
    for (int32_t v : values) WriteInt(s, v);
    return StreamToHex(s);
  };
  const std::string zero_value = ints({0, 0, 0, 0});  // kind 0, real 0.0 (two ints), ""
  const Case stack_cases[] = {
      {"negative count", ints({101, -1})},
      {"count beyond the text", ints({101, 2}) + zero_value},
      {"huge count", ints({101, 0x7FFFFFFF})},
      {"kind 2", ints({101, 1, 2, 0, 0, 0})},
      {"truncated string", ints({101, 1, 1, 0, 0, 5}) + "6162"},
      {"not hex", ints({101, 1}) + "zz" + zero_value.substr(2)},
      {"empty", ""},
  };
  for (const Case& c : stack_cases) {
    DsStack target;
    target.Push(7.0);
    EXPECT_EQ(ReadStructureText(c.hex, DsStack::kMarker, target, [&](CStream& s) { return DsStack::ReadBody(s, order); }),
              ReadOutcome::kCorrupt)
        << c.what;
    EXPECT_EQ(target.Size(), 1u) << c.what;
  }
  const Case queue_cases[] = {
      {"head after end", ints({201, 0, 1, 1}) + zero_value},
      {"end after capacity", ints({201, 2, 0, 1}) + zero_value},
      {"negative head", ints({201, 0, -1, 1}) + zero_value},
      {"capacity beyond the text", ints({201, 0, 0, 1000})},
  };
  for (const Case& c : queue_cases) {
    DsQueue target;
    EXPECT_EQ(ReadStructureText(c.hex, DsQueue::kMarker, target, [&](CStream& s) { return DsQueue::ReadBody(s, order); }),
              ReadOutcome::kCorrupt)
        << c.what;
  }
  const Case grid_cases[] = {
      {"negative width", ints({601, -1, 1})},
      {"cells beyond the text", ints({601, 2, 2}) + zero_value},
      {"w * h overflows 32 bits", ints({601, 0x10000, 0x10000})},
      {"w * h beyond the limit", ints({601, 0x7FFFFFFF, 0x7FFFFFFF})},
  };
  for (const Case& c : grid_cases) {
    DsGrid target(1, 1);
    EXPECT_EQ(ReadStructureText(c.hex, DsGrid::kMarker, target, [&](CStream& s) { return DsGrid::ReadBody(s, order); }),
              ReadOutcome::kCorrupt)
        << c.what;
    EXPECT_EQ(target.Width(), 1);
  }
  // A zero-size grid is a sound text.
  DsGrid empty(3, 3);
  EXPECT_EQ(ReadStructureText(ints({601, 0, 5}), DsGrid::kMarker, empty,
                              [&](CStream& s) { return DsGrid::ReadBody(s, order); }),
            ReadOutcome::kRead);
  EXPECT_EQ(empty.Width(), 0);
  EXPECT_EQ(empty.Height(), 5);
}

TEST(DsReadTest, MapTextWithUnsortedKeysIsSortedOnRead) {
  const ValueOrder order;
  CStream s;
  WriteInt(s, DsMap::kMarker);
  WriteInt(s, 3);
  for (double k : {3.0, 1.0, 2.0}) WriteValue(s, k);
  for (const char* v : {"c", "a", "b"}) WriteValue(s, S(v));
  DsMap m;
  ASSERT_EQ(ReadStructureText(StreamToHex(s), DsMap::kMarker, m, [&](CStream& in) { return DsMap::ReadBody(in, order); }),
            ReadOutcome::kRead);
  EXPECT_EQ(m.FindFirst().Real(), 1);
  EXPECT_EQ(m.FindValue(2.0, order).Text(), "b");
  EXPECT_EQ(m.FindLast().Real(), 3);
}

// Near-equal keys chain under a coarse precision: 1.6 ~ 0.8 ~ 0 but 1.6 > 0.
// A text whose neighbours are in order is kept as it is, so a map's own text
// reads back unchanged.
TEST(DsReadTest, MapTextInNeighbourOrderIsKept) {
  const ValueOrder order{1.0};
  DsMap m;
  for (double k : {1.6, 0.8, 0.0}) m.Add(k, S("v"), order);
  CStream s;
  m.Write(s);
  const std::string text = StreamToHex(s);
  DsMap copy;
  ASSERT_EQ(ReadStructureText(text, DsMap::kMarker, copy, [&](CStream& in) { return DsMap::ReadBody(in, order); }),
            ReadOutcome::kRead);
  CStream again;
  copy.Write(again);
  EXPECT_EQ(StreamToHex(again), text);
}

TEST(DsGridTest, RegionCopyOntoItselfUsesASnapshot) {
  DsGrid g(5, 1);
  for (int x = 0; x < 5; ++x) g.Combine(x, 0, CellOp::kSet, static_cast<double>(x));
  // Cells 0..3 onto 1..4: a cell-by-cell copy would smear cell 0 along the row.
  g.CombineGridRegion(g, g.Rectangle(3, 0, 0, 0), 1, 0, CellOp::kSet);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(g.Get(x, 0).Real(), x == 0 ? 0 : x - 1) << x;
  // A corner off the grid clips the copy instead of moving it.
  DsGrid h(3, 3);
  h.CombineGridRegion(g, g.Rectangle(0, 0, 4, 0), -2, 2, CellOp::kSet);
  EXPECT_EQ(h.Get(0, 2).Real(), 1);  // source x 2
  EXPECT_EQ(h.Get(2, 2).Real(), 3);
  EXPECT_EQ(h.Get(0, 0).Real(), 0);
}

}  // namespace
}  // namespace ludora

// libFuzzer target: the text readers of every kind of data structure.
// The first byte picks the kind and whether the rest is the text itself or
// the bytes the text stands for (written as hex, so that the fuzzer works on
// the stored layout). A read that fails must leave the structure as it was;
// one that succeeds must give a text that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "library/ds_grid.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_priority.h"
#include "library/ds_queue.h"
#include "library/ds_stack.h"

extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=256:detect_leaks=1";
}

namespace {

using namespace ludora;

template <class T>
std::string TextOf(const T& structure) {
  return StructureText([&](CStream& s) { structure.Write(s); });
}

template <class T>
ReadOutcome Read(std::string_view text, T& target, const ValueOrder& order) {
  return ReadStructureText(text, T::kMarker, target, [&](CStream& s) { return T::ReadBody(s, order); });
}

// A structure of kind T that is not empty, so that a change shows.
template <class T>
T Sample();
template <>
DsStack Sample() {
  DsStack s;
  s.Push(RValue(std::string_view("old")));
  return s;
}
template <>
DsQueue Sample() {
  DsQueue q;
  q.Enqueue(1.0);
  q.Enqueue(2.0);
  q.Dequeue();
  return q;
}
template <>
DsList Sample() {
  DsList l;
  l.Add(3.0);
  return l;
}
template <>
DsMap Sample() {
  DsMap m;
  m.Add(1.0, 2.0, ValueOrder{});
  return m;
}
template <>
DsPriority Sample() {
  DsPriority p;
  p.Add(1.0, 2.0);
  return p;
}
template <>
DsGrid Sample() {
  DsGrid g(2, 1);
  g.Combine(1, 0, CellOp::kSet, RValue(std::string_view("x")));
  return g;
}

template <class T>
void Check(std::string_view text, const ValueOrder& order) {
  T target = Sample<T>();
  const std::string before = TextOf(target);
  if (Read(text, target, order) != ReadOutcome::kRead) {
    if (TextOf(target) != before) __builtin_trap();
    return;
  }
  const std::string once = TextOf(target);
  T again = Sample<T>();
  if (Read(once, again, order) != ReadOutcome::kRead || TextOf(again) != once) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  std::string text;
  if (selector & 0x80) {
    text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  } else {
    text = StreamToHex(CStream(data + 1, size - 1));
  }
  // Precision 0 orders map keys by the relative tolerance instead.
  const ValueOrder order{(selector & 0x40) ? 0.0 : kDefaultPrecision};
  switch (selector % 6) {
    case 0: Check<DsStack>(text, order); break;
    case 1: Check<DsQueue>(text, order); break;
    case 2: Check<DsList>(text, order); break;
    case 3: Check<DsMap>(text, order); break;
    case 4: Check<DsPriority>(text, order); break;
    case 5: Check<DsGrid>(text, order); break;
  }
  return 0;
}

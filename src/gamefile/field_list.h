// Each stored record has one list of its fields, in stored order
// (record_fields.h, world_fields.h). A list is a template over a visitor,
// walked by the game file's reader and writer (field_io.h) and by the
// packer's JSON reader and writer, so none of them can disagree on a
// record's fields. A visitor offers:
//   v(name, member)             an int32_t, bool (stored as an int), double or string
//   v.Ref(name, member, kind)   an int32_t index of a resource of that kind
//   v.ApplyTo(name, member)     an int32_t object index, -1 for self, -2 for other
//   v.Whole(name, member)       a double stored as a whole int32_t
//   v.Count(name, member, max)  an int32_t the reader refuses outside 0..max
//   v.Stored(member...)         kept by the project in a form of its own (a
//                               file, a list written after the fields), so JSON
//                               visitors skip it: a bool, a string, an image, a
//                               block of bytes, a fixed array of ints, or a
//                               counted list with its largest count
//   v.Confirm(flag)             a second stored flag that must also be set for
//                               `flag` to hold; written as `flag`
// Names are the JSON keys. What is not a flat field (versions, nested lists,
// bitmaps, values derived while reading) is done by the record's reader and
// writer around its list.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace ludora {

// The resource kinds that fields refer to.
enum class RefKind { kSprite, kBackground, kObject, kRoom };

// The whole number the file stores for a Whole field: truncated and clamped,
// so the conversion is always defined.
int32_t StoredInt(double v);

// R is T, possibly const: one list serves readers and writers.
template <class R, class T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

}  // namespace ludora

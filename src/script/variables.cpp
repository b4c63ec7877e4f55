/*
 * Stores script variables by id, each with a plain value and sparse rows for its array elements.
 * Lookups go through FindSlot, which scans short lists and probes a hash index on longer ones;
 * Append has to keep that index in step with the vector. Names map to ids by position, and the
 * globals pair one such list with a flag per user id. Loading builds into locals first and moves
 * them into the members at the end.
 */
#include "script/variables.h"

#include "base/stream.h"
#include "script/value_io.h"

namespace ludora {
namespace {

constexpr int32_t kListMarker = 440;
constexpr int32_t kGlobalsMarker = 700;
constexpr int kInitialGlobalFlags = 10000;

}  // namespace

const RValue* RVariable::Element(int index) const {
  if (index == 0) return &value;
  // Index 32001 gives row 1, column 1. A negative index leaves a negative row or column, which
  // turns huge as unsigned and so fails the bounds test below.
  const unsigned row = static_cast<unsigned>(index / kArrayDimension);
  const unsigned col = static_cast<unsigned>(index % kArrayDimension);
  if (row >= rows.size() || col >= rows[row].size()) return nullptr;
  return &rows[row][col];
}

RValue& RVariable::MutableElement(int index) {
  if (index == 0) return value;
  const size_t row = static_cast<size_t>(index / kArrayDimension);
  const size_t col = static_cast<size_t>(index % kArrayDimension);
  // Only the row touched gets columns; the rows before it stay empty. The index must not be
  // negative here, as nothing checks it.
  if (rows.size() <= row) rows.resize(row + 1);
  std::vector<RValue>& r = rows[row];
  if (r.size() <= col) r.resize(col + 1);
  return r[col];
}

namespace {

size_t IndexStart(int id, size_t mask) {
  // Fibonacci hashing spreads the consecutive ids of user variables.
  return static_cast<size_t>((static_cast<uint64_t>(static_cast<uint32_t>(id)) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

int CVariableList::FindSlot(int id) const {
  if (index_.empty()) {
    // Searching from the back makes the last duplicate win, as IndexSlot does for long lists.
    for (int i = static_cast<int>(vars_.size()) - 1; i >= 0; --i) {
      if (vars_[i].id == id) return i;
    }
    return -1;
  }
  const size_t mask = index_.size() - 1;
  // Linear probing ends because at least half of the entries are 0; a full index would loop
  // forever on a missing id.
  for (size_t k = IndexStart(id, mask);; k = (k + 1) & mask) {
    const int32_t entry = index_[k];
    if (entry == 0) return -1;
    if (vars_[static_cast<size_t>(entry - 1)].id == id) return entry - 1;
  }
}

void CVariableList::IndexSlot(int slot) {
  const int id = vars_[static_cast<size_t>(slot)].id;
  const size_t mask = index_.size() - 1;
  for (size_t k = IndexStart(id, mask);; k = (k + 1) & mask) {
    int32_t& entry = index_[k];
    if (entry == 0 || vars_[static_cast<size_t>(entry - 1)].id == id) {
      entry = slot + 1;
      return;
    }
  }
}

void CVariableList::Reindex() {
  // Clearing first matters for short lists: an empty index is what tells FindSlot to scan.
  index_.clear();
  if (vars_.size() <= kSearchedLength) return;
  size_t size = 16;
  while (size < vars_.size() * 2) size *= 2;
  index_.assign(size, 0);
  for (size_t slot = 0; slot < vars_.size(); ++slot) IndexSlot(static_cast<int>(slot));
}

const RValue* CVariableList::Find(int id, int index) const {
  const int slot = FindSlot(id);
  return slot < 0 ? nullptr : vars_[slot].Element(index);
}

bool CVariableList::Get(int id, int index, RValue& out) const {
  const RValue* v = Find(id, index);
  if (!v) return false;
  out = *v;
  return true;
}

RVariable& CVariableList::Append(int id) {
  RVariable& v = vars_.emplace_back();
  v.id = id;
  // The ninth variable starts the index at 32 entries; the seventeenth needs 34, so it is rebuilt
  // with 64.
  if (vars_.size() > kSearchedLength && vars_.size() * 2 > index_.size()) {
    Reindex();  // starts the index, or doubles it
  } else if (!index_.empty()) {
    IndexSlot(static_cast<int>(vars_.size()) - 1);
  }
  return v;
}

// The reference holds only until the list or this variable's rows grow, since either may move the
// elements.
RValue& CVariableList::Slot(int id, int index) {
  const int slot = FindSlot(id);
  return (slot < 0 ? Append(id) : vars_[slot]).MutableElement(index);
}

RValue& CVariableList::Slot(int id, int index, int& hint) {
  int slot = FindSlot(id, hint);
  if (slot < 0) {
    Append(id);
    slot = hint = static_cast<int>(vars_.size()) - 1;
  }
  return vars_[slot].MutableElement(index);
}

void CVariableList::Declare(int id) {
  if (FindSlot(id) < 0) Append(id);
}

void CVariableList::Save(CStream& s) const {
  WriteInt(s, kListMarker);
  WriteInt(s, static_cast<int32_t>(vars_.size()));
  for (const RVariable& v : vars_) {
    WriteInt(s, v.id);
    WriteValue(s, v.value);
    WriteInt(s, static_cast<int32_t>(v.rows.size()));
    for (const std::vector<RValue>& row : v.rows) {
      WriteInt(s, static_cast<int32_t>(row.size()));
      for (const RValue& e : row) WriteValue(s, e);
    }
  }
}

bool CVariableList::Load(CStream& s) {
  try {
    if (ReadInt(s) != kListMarker) {
      Clear();
      return false;
    }
    // The smallest variable takes 24 bytes: id, value record and row count. A count of 1000
    // therefore needs 24000 bytes left before anything is allocated.
    std::vector<RVariable> loaded(ReadCount(s, 4 + kValueRecordBytes + 4));
    for (RVariable& v : loaded) {
      v.id = ReadInt(s);
      v.value = ReadValue(s);
      v.rows.resize(ReadCount(s, 4));
      for (std::vector<RValue>& row : v.rows) {
        row.resize(ReadCount(s, kValueRecordBytes));
        for (RValue& e : row) e = ReadValue(s);
      }
    }
    vars_ = std::move(loaded);
    // The loaded variables bypassed Append, so the index still describes the old list until it is
    // rebuilt.
    Reindex();
    return true;
  } catch (const StreamError&) {
    return false;
  }
}

int VariableNames::IdOf(std::string_view name) {
  const int found = Find(name);
  if (found >= 0) return found;
  names_.emplace_back(name);
  // The first name gets 100000, the next 100001; names are only ever appended, so an id keeps its
  // meaning.
  const int id = kFirstUserVariable + static_cast<int>(names_.size()) - 1;
  ids_.emplace(names_.back(), id);
  return id;
}

int VariableNames::Find(std::string_view name) const {
  auto it = ids_.find(std::string(name));
  return it == ids_.end() ? -1 : it->second;
}

std::string VariableNames::NameOf(int id) const {
  // An id below 100000 wraps to a large unsigned number and is reported as unknown.
  const unsigned k = static_cast<unsigned>(id - kFirstUserVariable);
  return k < names_.size() ? names_[k] : "<unknown variable>";
}

void GlobalVariables::Reset() {
  list_.Clear();
  declared_.assign(kInitialGlobalFlags, false);
}

void GlobalVariables::DeclareGlobal(int id) {
  if (id < kFirstUserVariable) return;
  const size_t k = static_cast<size_t>(id - kFirstUserVariable);
  // Grows with slack to spare repeated resizing: k = 10000 makes 11000 flags.
  if (k >= declared_.size()) declared_.resize(k + 1000, false);
  declared_[k] = true;
  list_.Declare(id);
}

void GlobalVariables::Save(CStream& s) const {
  WriteInt(s, kGlobalsMarker);
  list_.Save(s);
  WriteInt(s, static_cast<int32_t>(declared_.size()));
  for (bool flag : declared_) WriteBool(s, flag);
}

bool GlobalVariables::Load(CStream& s) {
  try {
    if (ReadInt(s) != kGlobalsMarker) return false;
    CVariableList list;
    if (!list.Load(s)) return false;
    std::vector<bool> flags(ReadCount(s, 4));
    for (size_t i = 0; i < flags.size(); ++i) flags[i] = ReadBool(s);
    // Both parts have been read by now, so a stream error cannot leave a new list beside old
    // flags.
    list_ = std::move(list);
    declared_ = std::move(flags);
    return true;
  } catch (const StreamError&) {
    return false;
  }
}

}  // namespace ludora

// Variable storage of the script language: the variables of an instance, of
// the globals and of one code run. Every variable is also a 1-D or 2-D array
// whose element [i, j] is the single index i * 32000 + j; index 0 is the
// plain value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/value.h"

namespace ludora {

class CStream;

inline constexpr int kArrayDimension = 32000;
inline constexpr int kFirstUserVariable = 100000;
inline constexpr int kBuiltinVariableLimit = 10000;  // ids below are built-in

struct RVariable {
  int32_t id = 0;
  RValue value;                          // also element 0 and [0, 0]
  std::vector<std::vector<RValue>> rows;  // row r holds [r, 0 ...]

  const RValue* Element(int index) const;
  RValue& MutableElement(int index);  // grows rows and columns with zeros
};

class CVariableList {
 public:
  CVariableList() = default;
  CVariableList(const CVariableList&) = default;
  CVariableList(CVariableList&&) noexcept = default;
  CVariableList& operator=(const CVariableList&) = default;
  CVariableList& operator=(CVariableList&&) noexcept = default;
  virtual ~CVariableList() = default;

  // Position of id in the list (the last one, should a loaded list hold an
  // id twice), or -1. Long lists keep an index, so this is not a search.
  int FindSlot(int id) const;
  // Same, trying a remembered slot first; updates the hint on a hit.
  int FindSlot(int id, int& hint) const {
    if (static_cast<unsigned>(hint) < vars_.size() && vars_[hint].id == id) return hint;
    const int slot = FindSlot(id);
    if (slot >= 0) hint = slot;
    return slot;
  }
  RVariable& At(int slot) { return vars_[slot]; }
  const RVariable& At(int slot) const { return vars_[slot]; }
  int Count() const { return static_cast<int>(vars_.size()); }

  // The variable, or null; and the variable, appended when missing. Both try
  // the remembered slot first and update it.
  RVariable* FindVariable(int id, int& hint) {
    const int slot = FindSlot(id, hint);
    return slot < 0 ? nullptr : &vars_[slot];
  }
  RVariable& Variable(int id, int& hint) {
    const int slot = FindSlot(id, hint);
    if (slot >= 0) return vars_[slot];
    hint = static_cast<int>(vars_.size());
    return Append(id);
  }

  // The element, or null when the variable or element does not exist.
  const RValue* Find(int id, int index) const;
  bool Get(int id, int index, RValue& out) const;
  // The element to write, creating the variable and element as needed.
  RValue& Slot(int id, int index);
  RValue& Slot(int id, int index, int& hint);
  void Set(int id, int index, const RValue& value) { Slot(id, index) = value; }
  void Declare(int id);
  void Clear() {
    vars_.clear();
    index_.clear();
  }
  void Assign(const CVariableList& other) {
    vars_ = other.vars_;
    index_ = other.index_;
  }

  // Saved-game form. Load checks every count against the bytes left and
  // changes nothing unless the whole list reads correctly.
  void Save(CStream& s) const;
  bool Load(CStream& s);

 private:
  // Lists up to this long are searched; longer ones keep index_.
  static constexpr size_t kSearchedLength = 8;

  RVariable& Append(int id);
  void Reindex();
  void IndexSlot(int slot);  // a later slot replaces an earlier one with its id
  std::vector<RVariable> vars_;
  // Open addressing from id to slot + 1 (0: empty), a power of two at least
  // twice the list's length; empty while the list is short.
  std::vector<int32_t> index_;
};

// Names of user variables: the id of the name at position p is 100000 + p.
class VariableNames {
 public:
  int IdOf(std::string_view name);  // appends new names
  int Find(std::string_view name) const;  // -1 when unknown
  std::string NameOf(int id) const;
  int Count() const { return static_cast<int>(names_.size()); }

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string, int> ids_;
};

// The game's global variables and the ids declared with globalvar.
class GlobalVariables {
 public:
  GlobalVariables() { Reset(); }
  void Reset();
  void DeclareGlobal(int id);
  bool IsDeclared(int id) const {
    const unsigned k = static_cast<unsigned>(id - kFirstUserVariable);
    return k < declared_.size() && declared_[k];
  }
  CVariableList& List() { return list_; }
  const CVariableList& List() const { return list_; }

  void Save(CStream& s) const;
  bool Load(CStream& s);  // unchanged unless the whole block reads correctly

 private:
  CVariableList list_;
  std::vector<bool> declared_;
};

}  // namespace ludora

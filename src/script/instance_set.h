// The instances a value names, as built-ins and the executor resolve them:
// -1 self, -2 other, -3 all, -4 noone, an object index (the object and its
// descendants), or an instance id. Each caller says which of these forms it
// accepts (Accept), so the differences between functions are visible where
// they are called; a value of a form not accepted names no instance.
// Iterating allocates nothing; negative values other than self, other and
// all name no instance, so -4 (noone) is never taken for an object.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "script/code.h"
#include "script/host.h"
#include "script/instance.h"
#include "shell/context.h"

namespace ludora {

// The forms of an object-or-instance value a function accepts.
enum class Accept : uint8_t {
  kSelfOther = 1,  // -1 self, -2 other
  kAll = 2,        // -3 every active instance
  kObjects = 4,    // 0 .. kFirstInstanceId - 1: the object's family
  kIds = 8,        // kFirstInstanceId and above: one instance by id
  kAny = 15,
};
constexpr Accept operator|(Accept a, Accept b) {
  return static_cast<Accept>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr Accept operator&(Accept a, Accept b) {
  return static_cast<Accept>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr bool Accepts(Accept accept, Accept form) { return (accept & form) == form; }

// What a value names under a policy, before any look-up: for code that
// tests instances it already holds (deactivated ones, index entries)
// rather than walking a set.
enum class TargetKind : uint8_t { kNone, kSelf, kOther, kAll, kObject, kId };
constexpr TargetKind KindOf(int target, Accept accept) {
  TargetKind kind = TargetKind::kNone;
  Accept form = Accept::kAny;
  if (target == kSelf || target == kOther) {
    kind = target == kSelf ? TargetKind::kSelf : TargetKind::kOther;
    form = Accept::kSelfOther;
  } else if (target == kAll) {
    kind = TargetKind::kAll;
    form = Accept::kAll;
  } else if (target >= kFirstInstanceId) {
    kind = TargetKind::kId;
    form = Accept::kIds;
  } else if (target >= 0) {
    kind = TargetKind::kObject;
    form = Accept::kObjects;
  }
  return kind != TargetKind::kNone && Accepts(accept, form) ? kind : TargetKind::kNone;
}

class InstanceSnapshot;

class InstanceSet {
 public:
  // Inline with the rest, so that a walk costs no more than the host's own
  // (the `with` statement resolves one per statement).
  InstanceSet(GameContext& game, CInstance* self, CInstance* other, int target, Accept accept = Accept::kAny)
      : host_(game.host) {
    switch (KindOf(target, accept)) {
      case TargetKind::kSelf: single_ = self; break;
      case TargetKind::kOther: single_ = other; break;
      case TargetKind::kAll:
      case TargetKind::kObject: family_ = target; break;
      case TargetKind::kId:
        if (host_ != nullptr) single_ = host_->FindInstance(target);
        break;
      case TargetKind::kNone: break;
    }
  }

  // The first alive instance, or null.
  CInstance* First() const {
    if (single_ != nullptr) return single_->Alive() ? single_ : nullptr;
    return Hosted() ? host_->FirstInstance(family_) : nullptr;
  }
  bool Empty() const { return First() == nullptr; }
  // How many alive instances the set holds (without walking a family).
  int Count() const {
    if (single_ != nullptr) return single_->Alive() ? 1 : 0;
    return Hosted() ? host_->CountInstances(family_) : 0;
  }

  // Calls f(CInstance&) for each alive instance in list order; when f
  // returns bool, false stops the walk. `f` must not create or destroy
  // instances: walks that may do so take a Snapshot(). The instances are
  // handed to the caller, who may change them (the world logs them for its
  // spatial index).
  template <class F>
  void ForEach(F&& f) const {
    Walk(ScriptHost::Use::kHold, f);
  }
  // The same for a caller that only reads the instances: they are not
  // logged, so a search over many instances does not make the spatial
  // index re-check them all.
  template <class F>
  void ForEachRead(F&& f) const {
    Walk(ScriptHost::Use::kRead, f);
  }

  // The instances as they are now, for walks that may create, destroy or
  // deactivate instances: skip those no longer Alive() when reached.
  InstanceSnapshot Snapshot() const;
  // Appends the instances as Snapshot() takes them (the `with` statement
  // keeps its own buffers).
  void Collect(std::vector<CInstance*>& out) const {
    if (single_ != nullptr) {
      if (single_->Alive()) out.push_back(single_);
    } else if (Hosted()) {
      host_->CollectInstances(family_, out);
    }
  }

 private:
  static constexpr int kNoFamily = -100;
  bool Hosted() const { return host_ != nullptr && family_ != kNoFamily; }

  template <class F>
  static bool Call(F& f, CInstance& inst) {
    if constexpr (std::is_same_v<std::invoke_result_t<F&, CInstance&>, bool>) {
      return f(inst);
    } else {
      f(inst);
      return true;
    }
  }
  template <class F>
  void Walk(ScriptHost::Use use, F& f) const {
    if (single_ != nullptr) {
      if (single_->Alive()) Call(f, *single_);
      return;
    }
    if (!Hosted()) return;
    host_->VisitInstances(
        family_, use, [](CInstance& inst, void* context) { return Call(*static_cast<F*>(context), inst); },
        const_cast<void*>(static_cast<const void*>(&f)));
  }

  ScriptHost* host_ = nullptr;
  CInstance* single_ = nullptr;  // self, other or an instance by id
  int family_ = kNoFamily;       // an object index or -3 for all
};

// A list of instances taken at one moment, for code that may create,
// destroy or deactivate instances while it walks them: callers skip
// instances that are no longer Alive() when reached. Reuses one buffer of
// the script host per nesting level, so taking a snapshot does not
// allocate once the buffers have grown.
class InstanceSnapshot {
 public:
  // The instances of an object's family, or of all for -3.
  InstanceSnapshot(ScriptHost& host, int object_or_all);
  // A copy of a list the caller holds (one object's direct list, say).
  InstanceSnapshot(ScriptHost& host, const std::vector<CInstance*>& list);
  ~InstanceSnapshot();
  InstanceSnapshot(const InstanceSnapshot&) = delete;
  InstanceSnapshot& operator=(const InstanceSnapshot&) = delete;
  const std::vector<CInstance*>& List() const { return *list_; }

 private:
  friend class InstanceSet;
  InstanceSnapshot(ScriptHost* host, const InstanceSet& set);
  std::vector<CInstance*>& Take();

  ScriptHost* host_;
  std::vector<CInstance*> own_;  // only without a script host
  std::vector<CInstance*>* list_;
};

}  // namespace ludora

#include "script/instance_set.h"

#include "shell/context.h"

namespace ludora {

InstanceSet::InstanceSet(GameContext& game, CInstance* self, CInstance* other, int target, Accept accept)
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

CInstance* InstanceSet::First() const {
  if (single_ != nullptr) return single_->Alive() ? single_ : nullptr;
  if (host_ == nullptr || family_ == kNoFamily) return nullptr;
  return host_->FirstInstance(family_);
}

int InstanceSet::Count() const {
  if (single_ != nullptr) return single_->Alive() ? 1 : 0;
  if (host_ == nullptr || family_ == kNoFamily) return 0;
  return host_->CountInstances(family_);
}

void InstanceSet::Collect(std::vector<CInstance*>& out) const {
  if (single_ != nullptr) {
    if (single_->Alive()) out.push_back(single_);
  } else if (host_ != nullptr && family_ != kNoFamily) {
    host_->CollectInstances(family_, out);
  }
}

InstanceSnapshot InstanceSet::Snapshot() const { return InstanceSnapshot(host_, *this); }

// ---- snapshots ----

std::vector<CInstance*>& InstanceSnapshot::Take() {
  if (host_ == nullptr) return own_;
  const size_t depth = static_cast<size_t>(host_->snapshot_depth_++);
  if (host_->snapshot_lists_.size() <= depth) host_->snapshot_lists_.resize(depth + 1);
  std::vector<CInstance*>& list = host_->snapshot_lists_[depth];
  list.clear();
  return list;
}

InstanceSnapshot::InstanceSnapshot(ScriptHost& host, int object_or_all) : host_(&host), list_(&Take()) {
  host.CollectInstances(object_or_all, *list_);
}

InstanceSnapshot::InstanceSnapshot(ScriptHost& host, const std::vector<CInstance*>& list)
    : host_(&host), list_(&Take()) {
  list_->insert(list_->end(), list.begin(), list.end());
}

InstanceSnapshot::InstanceSnapshot(ScriptHost* host, const InstanceSet& set) : host_(host), list_(&Take()) {
  set.Collect(*list_);
}

InstanceSnapshot::~InstanceSnapshot() {
  list_->clear();
  if (host_ != nullptr) --host_->snapshot_depth_;
}

}  // namespace ludora

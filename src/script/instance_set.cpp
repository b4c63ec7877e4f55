/*
 * Fills and gives back the instance lists of snapshots, borrowing one host buffer per nesting
 * level and falling back to the snapshot's own vector when there is no host.
 */
#include "script/instance_set.h"

namespace ludora {

InstanceSnapshot InstanceSet::Snapshot() const { return InstanceSnapshot(host_, *this); }

// ---- snapshots ----

std::vector<CInstance*>& InstanceSnapshot::Take() {
  if (host_ == nullptr) return own_;
  // The outermost snapshot gets buffer 0, one taken while it lives gets buffer 1, and so on.
  const size_t depth = static_cast<size_t>(host_->snapshot_depth_++);
  if (host_->snapshot_lists_.size() <= depth) host_->snapshot_lists_.resize(depth + 1);
  std::vector<CInstance*>& list = host_->snapshot_lists_[depth];
  list.clear();
  return list;
}

// Take() runs while members are initialized, so host_ and own_ must stay declared before list_.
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
  // Depth is a plain count, so nested snapshots must end in reverse order; otherwise a later
  // Take() would clear a list still being walked.
  if (host_ != nullptr) --host_->snapshot_depth_;
}

}  // namespace ludora

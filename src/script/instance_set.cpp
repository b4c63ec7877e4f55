/*
 * Turns a target value into either one instance or a family to ask the host about; an id is looked
 * up once, at construction, a family at each query.
 */
#include "script/instance_set.h"

#include "script/code.h"
#include "shell/context.h"

namespace ludora {

InstanceSet::InstanceSet(GameContext& game, CInstance* self, CInstance* other, int target)
    : host_(game.host) {
  // A null self or other, or an unknown id, leaves both members at their defaults, which makes the
  // set empty.
  if (target == kSelf) {
    single_ = self;
  } else if (target == kOther) {
    single_ = other;
  } else if (target == kAll || (target >= 0 && target < kFirstInstanceId)) {
    family_ = target;
  } else if (target >= kFirstInstanceId && host_ != nullptr) {
    single_ = host_->FindInstance(target);
  }
}

CInstance* InstanceSet::First() const {
  if (single_ != nullptr) return single_->Alive() ? single_ : nullptr;
  if (host_ == nullptr || family_ == kNoFamily) return nullptr;
  return host_->FirstInstance(family_);
}

}  // namespace ludora

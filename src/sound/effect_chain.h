// The effects of one sound, in series in a fixed order whatever the order of
// their bits: chorus, echo, flanger, gargle, equalizer, reverb, compressor,
// distortion, environmental reverb.
#pragma once

#include <memory>
#include <vector>

#include "sound/effects.h"

namespace ludora {

class EffectChain {
 public:
  EffectChain() = default;
  // Fresh effects (default parameters) for the bits set in `bits`.
  EffectChain(int bits, int channels);

  bool Empty() const { return effects_.empty(); }
  std::vector<EffectType> Types() const;
  void Process(float* frames, int count);

  // The first effect of this kind in the chain, or null.
  template <class T>
  T* Find(EffectType type) {
    for (auto& e : effects_)
      if (e->type() == type) return static_cast<T*>(e.get());
    return nullptr;
  }

 private:
  std::vector<std::unique_ptr<Effect>> effects_;
};

}  // namespace ludora

// A subsystem's per-game state held by pointer, so that the game context can
// name it with a forward declaration: adding a subsystem, or a member to its
// state, recompiles only the code that uses that state. The state is made
// on first use, by code that sees its full type.
#pragma once

#include <memory>

namespace ludora {

template <class T>
class StateSlot {
 public:
  T* operator->() const { return &Get(); }
  T& operator*() const { return Get(); }
  T& Get() const {
    if (!state_) [[unlikely]] Make();
    return *state_;
  }
  bool Exists() const { return state_ != nullptr; }
  void Reset() { state_.reset(); }
  // Installs a state made elsewhere (e.g. a subclass chosen by the wiring).
  void Set(std::shared_ptr<T> state) { state_ = std::move(state); }

 private:
  // Kept out of line so that the common path stays a load and a test.
  [[gnu::cold, gnu::noinline]] void Make() const { state_ = std::make_shared<T>(); }

  // shared_ptr keeps the deleter it was made with, so the context can be
  // destroyed where T is still incomplete.
  mutable std::shared_ptr<T> state_;
};

}  // namespace ludora

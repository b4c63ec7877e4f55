// The step loop's clock: microseconds from an arbitrary origin, and a wait
// that keeps the window's messages flowing. The real clock reads the
// monotonic system clock; the manual clock moves only when told to (or when
// a wait reaches its target), for tests and for running as fast as possible.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace ludora {

class Clock {
 public:
  virtual ~Clock() = default;
  // Microseconds since an origin fixed when the clock was made.
  virtual int64_t NowMicros() = 0;
  // Returns once the clock reaches `target` (or goes back), calling `pump`
  // to process window messages while it waits.
  virtual void WaitUntil(int64_t target, const std::function<void()>& pump) = 0;
};

// The monotonic system clock, read in whole microseconds without the
// overflow of scaling a raw counter.
std::unique_ptr<Clock> MakeSystemClock();

// Time that moves only by Advance and by waits, which end at their target
// at once.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(int64_t start = 0) : now_(start) {}
  int64_t NowMicros() override { return now_; }
  void WaitUntil(int64_t target, const std::function<void()>& pump) override;
  void Advance(int64_t micros) { now_ += micros; }
  void Set(int64_t micros) { now_ = micros; }
  // The total of every wait so far, in microseconds.
  int64_t Waited() const { return waited_; }

 private:
  int64_t now_;
  int64_t waited_ = 0;
};

}  // namespace ludora

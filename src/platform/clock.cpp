#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace ludora {
namespace {

class SystemClock final : public Clock {
 public:
  int64_t NowMicros() override {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now() - origin_).count();
  }

  // Sleeps through most of a long wait, then spends the last stretch
  // processing messages, so the step starts on time.
  void WaitUntil(int64_t target, const std::function<void()>& pump) override {
    const int64_t start = NowMicros();
    const int64_t wait = target - start;
    if (wait >= 2000) std::this_thread::sleep_for(std::chrono::milliseconds((wait - 1000) / 1000));
    for (int64_t now = NowMicros(); now < target && now >= start; now = NowMicros()) {
      if (pump) pump();
      std::this_thread::yield();
    }
  }

 private:
  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<SystemClock>(); }

void ManualClock::WaitUntil(int64_t target, const std::function<void()>& pump) {
  if (pump) pump();
  if (target > now_) {
    waited_ += target - now_;
    now_ = target;
  }
}

}  // namespace ludora

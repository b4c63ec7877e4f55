// A session of 8 players on 127.0.0.1, each in its own thread like its own
// copy of the game, each sending 1,000 small guaranteed messages a second to
// all the others through the host for a few seconds. Reported: messages
// delivered a second, the share that arrived, and the latency from send to
// delivery (mean, 99th percentile, worst), for sessions serviced every
// millisecond and every 1/60 s (as a game at 60 steps a second does).
#include <arpa/inet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "multiplayer/discovery.h"
#include "multiplayer/enet_library.h"
#include "multiplayer/net_session.h"

namespace ludora {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPlayers = 8;
constexpr int kRatePerSecond = 1000;
constexpr auto kSending = std::chrono::seconds(3);
constexpr auto kDraining = std::chrono::milliseconds(500);

double NowMicros() {
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count());
}

struct PlayerRun {
  std::unique_ptr<NetSession> session;
  long sent = 0;
  std::vector<double> latencies_us;
};

// Pumps, and sends what is due at the rate, until `stop`.
void Play(PlayerRun& run, Clock::time_point start, std::chrono::microseconds period) {
  const MessageSink sink = [&](GameMessage&& m) { run.latencies_us.push_back(NowMicros() - m.value.Real()); };
  const auto stop_sending = start + kSending;
  const auto stop = stop_sending + kDraining;
  for (auto now = Clock::now(); now < stop; now = Clock::now()) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::min(now, stop_sending) - start);
    const long due = elapsed.count() * kRatePerSecond / 1000000;
    for (; run.sent < due; ++run.sent) run.session->Send(0, {0, kPacketKindMessage, 1, RValue(NowMicros())}, true, sink);
    run.session->Pump(sink);
    std::this_thread::sleep_for(period);
  }
}

bool Measure(std::chrono::microseconds period, uint16_t port) {
  const EnetLibrary* enet = Enet();
  if (enet == nullptr) return false;
  const Guid game = {1, 2, 3};
  std::vector<PlayerRun> runs(kPlayers);
  runs[0].session = NetSession::Create(*enet, {game, "bench", kPlayers, false, "p0", {htonl(INADDR_LOOPBACK), port}});
  if (!runs[0].session) return false;
  // The host is serviced while the others join.
  std::atomic<bool> joining = true;
  std::thread host([&] {
    while (joining) {
      runs[0].session->Pump([](GameMessage&&) {});
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const FoundSession found{{}, "bench", {htonl(INADDR_LOOPBACK), port}, 1, kPlayers};
  std::vector<FoundSession> sessions = FindSessions(found.address, false, game, 1000);
  for (int i = 1; i < kPlayers && !sessions.empty(); ++i)
    runs[i].session = NetSession::Join(*enet, game, sessions[0], "p" + std::to_string(i));
  joining = false;
  host.join();
  for (const PlayerRun& r : runs)
    if (!r.session) return false;
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (PlayerRun& r : runs) threads.emplace_back([&r, start, period] { Play(r, start, period); });
  for (std::thread& t : threads) t.join();

  long sent = 0;
  std::vector<double> all;
  for (const PlayerRun& r : runs) {
    sent += r.sent;
    all.insert(all.end(), r.latencies_us.begin(), r.latencies_us.end());
  }
  std::sort(all.begin(), all.end());
  double sum = 0;
  for (double l : all) sum += l;
  const double expected = static_cast<double>(sent) * (kPlayers - 1);
  const double seconds = std::chrono::duration<double>(kSending).count();
  std::printf("serviced every %5.1f ms: %ld sent, %.0f delivered a second (%.2f%% of %.0f), latency mean %.2f ms, "
              "p99 %.2f ms, worst %.2f ms\n",
              period.count() / 1000.0, sent, all.size() / seconds, 100.0 * all.size() / expected, expected,
              all.empty() ? 0 : sum / all.size() / 1000, all.empty() ? 0 : all[all.size() * 99 / 100] / 1000,
              all.empty() ? 0 : all.back() / 1000);
  return true;
}

}  // namespace
}  // namespace ludora

int main() {
  std::printf("8 players on 127.0.0.1, 1000 guaranteed messages a second each, to all\n");
  bool ok = ludora::Measure(std::chrono::microseconds(1000), 47901);
  ok = ludora::Measure(std::chrono::microseconds(16667), 47902) && ok;
  if (!ok) std::printf("the session could not be set up\n");
  return ok ? 0 : 1;
}

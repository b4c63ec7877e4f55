// Runs copies of a packed game of tests/games/ side by side, each in its own
// directory with its own role, on a free port of 127.0.0.1; discovery on
// the "local network" is pointed at 127.0.0.1 too, so nothing leaves the
// machine. Each copy stops itself: its own step limit, and a time-out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace ludora::test {

// A UDP port of 127.0.0.1 that nothing was bound to a moment ago.
uint16_t FreeLoopbackPort();

struct PlayedCopy {
  std::string role;
  int exit_code = -1;
  std::string trace;   // trace.txt, trimmed
  std::string errors;  // standard error
};

class SessionGames {
 public:
  // Packs tests/games/<project>.
  explicit SessionGames(const std::string& project);
  uint16_t port() const { return port_; }
  // Starts one copy per role (after `delays_ms` of each, when given) and
  // waits for all; `while_running` runs in the test meanwhile.
  std::vector<PlayedCopy> Play(const std::vector<std::string>& roles, const std::vector<int>& delays_ms = {},
                               void (*while_running)(uint16_t port) = nullptr);
  // The expected trace tests/games/<project>.<role>.trace.
  std::string Expected(const std::string& role) const;

 private:
  std::string project_;
  ScratchDir dir_;
  uint16_t port_;
};

std::string Trimmed(std::string text);

}  // namespace ludora::test

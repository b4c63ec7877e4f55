// The multimedia command interpreter: command strings in, reply text out.
// Linux has none, so the default answers every command with an empty reply,
// which reads as "no CD present"; tests put a scripted one in its place.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ludora {

class MciInterpreter {
 public:
  virtual ~MciInterpreter() = default;
  virtual std::string Send(std::string_view command) = 0;
};

std::unique_ptr<MciInterpreter> MakeNoMci();

// The reply as a caller with a buffer of `buffer` characters sees it: at
// most buffer - 1 characters.
std::string SendMci(MciInterpreter& mci, std::string_view command, size_t buffer);

}  // namespace ludora

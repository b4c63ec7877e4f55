/*
 * Stands in for a desktop: messages go to standard error as single lines, and a question gets the
 * caller's default answer, so nothing here waits for a user.
 */
#include <cstdio>

#include "platform/platform.h"
#include "base/codepage.h"
#include "base/paths.h"

namespace ludora {
namespace {

class HeadlessPlatform final : public Platform {
 public:
  void SetTitle(std::string_view) override {}
  bool ShowMessage(std::string_view text) override {
    WriteMessageLine(text);
    return false;
  }
  bool AskYesNo(std::string_view text, bool default_answer) override {
    WriteMessageLine(text);
    return default_answer;
  }
  void SetScreenSaverAllowed(bool) override {}
  bool IsHeadless() const override { return true; }
};

}  // namespace

void WriteMessageLine(std::string_view text) {
  std::string line = TextToUtf8(text);
  for (size_t i = 0; i < line.size(); ++i) {
    // The LF of a CR LF pair goes first, so the pair leaves one blank: "a\r\nb" becomes "a b".
    if (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n') line.erase(i + 1, 1);
    if (line[i] == '\r' || line[i] == '\n') line[i] = ' ';
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

std::unique_ptr<Platform> MakeHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

}  // namespace ludora

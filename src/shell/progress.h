// Progress of loading and preparing a game. The loading window implements
// this; until it is shown the reports go nowhere, or to standard error when
// the runner is verbose.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace ludora {

class LoadProgress {
 public:
  virtual ~LoadProgress() = default;
  virtual void SetLoadProgress(int percent, std::string_view text) = 0;
  // Shows the loading window; it starts at (0, "Loading").
  virtual void ShowLoadForm(bool debug_mode) { SetLoadProgress(0, "Loading"); }
  virtual void CloseLoadForm() {}
};

class SilentProgress final : public LoadProgress {
 public:
  void SetLoadProgress(int, std::string_view) override {}
};

// One line "PROGRESS <percent> <text>" per report on standard error.
class VerboseProgress final : public LoadProgress {
 public:
  void SetLoadProgress(int percent, std::string_view text) override {
    std::fprintf(stderr, "PROGRESS %d %.*s\n", percent, static_cast<int>(text.size()), text.data());
  }
};

}  // namespace ludora

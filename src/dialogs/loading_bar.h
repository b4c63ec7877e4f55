// The loading window: an optional picture, the empty and the full bar, and
// the progress text in debug mode, laid out from the game's settings. It is
// the shell's progress interface; until a window can draw it, it keeps the
// layout and the reports (and writes them when the runner is verbose).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/bitmap32.h"
#include "shell/progress.h"

namespace ludora {

struct Settings;
struct LaunchOptions;

struct LoadingLayout {
  int width = 332, height = 92;  // the client area
  int bar_left = 24, bar_top = 60, bar_width = 284, bar_height = 16;
  int full_width = 0;
  bool bars_visible = true;
  bool stretched = true;  // the full bar's image
  bool label_visible = false;
  bool transparent = false;
  int alpha = 255;
};

struct LoadingReport {
  int percent = 0;
  std::string text;
  int full_width = 0;
  bool operator==(const LoadingReport&) const = default;
};

class LoadingWindow final : public LoadProgress {
 public:
  // Takes the settings' three pictures over (they are no longer needed
  // once the window has them).
  LoadingWindow(Settings& settings, const LaunchOptions& launch) : settings_(settings), launch_(launch) {}

  void ShowLoadForm(bool debug_mode) override;
  void SetLoadProgress(int percent, std::string_view text) override;
  void CloseLoadForm() override;

  const LoadingLayout& layout() const { return layout_; }
  const std::vector<LoadingReport>& reports() const { return reports_; }
  bool shown() const { return shown_; }

 private:
  Settings& settings_;
  const LaunchOptions& launch_;  // verbose: the reports on standard error
  bool shown_ = false;
  LoadingLayout layout_;
  std::optional<TBitmap32> picture_, empty_bar_, full_bar_;
  std::vector<LoadingReport> reports_;
};

}  // namespace ludora

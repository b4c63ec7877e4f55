// The loading window: an optional picture, the empty and the full bar, and
// the progress text in debug mode, laid out from the game's settings. It is
// the shell's progress interface: it keeps the layout and the reports
// (and writes them when the runner is verbose), and with a display it shows
// each state in a window of its own, drawn without the render device, which
// starts only at the end of loading.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bitmap32.h"
#include "gamefile/resource_records.h"
#include "shell/progress.h"

namespace ludora {

struct Settings;
struct LaunchOptions;
class PictureWindow;

// Where the label's text goes: design position (32, bar top), 273 x 17.
inline constexpr int kLabelLeft = 32, kLabelWidth = 273, kLabelHeight = 17;
// The window's colour where no picture covers it, and the bars of our own
// when the game gives none.
inline constexpr uint32_t kLoadingBack = 0xF0F0F0, kEmptyBarColor = 0xE0E0E0, kEmptyBarEdge = 0x808080,
                          kFullBarColor = 0xD77800;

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
  // When `on_screen` answers true as loading starts, the window is shown
  // on the screen.
  LoadingWindow(Settings& settings, const LaunchOptions& launch, std::function<bool()> on_screen = {});
  ~LoadingWindow() override;

  void ShowLoadForm(bool debug_mode) override;
  void SetLoadProgress(int percent, std::string_view text) override;
  void CloseLoadForm() override;

  const LoadingLayout& layout() const { return layout_; }
  const std::vector<LoadingReport>& reports() const { return reports_; }
  bool shown() const { return shown_; }
  // The window as it looks now: the picture, the bars, the label; pixels of
  // the transparent colour have alpha 0.
  TBitmap32 Frame();

 private:
  Settings& settings_;
  const LaunchOptions& launch_;  // verbose: the reports on standard error
  bool shown_ = false;
  LoadingLayout layout_;
  std::optional<TBitmap32> picture_, empty_bar_, full_bar_;
  std::vector<LoadingReport> reports_;
  std::function<bool()> on_screen_;
  std::unique_ptr<PictureWindow> window_;
  std::optional<CFont> label_font_;  // made when the label first shows
};

}  // namespace ludora

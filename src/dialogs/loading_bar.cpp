#include "dialogs/loading_bar.h"

#include <cmath>
#include <cstdio>

#include "gamefile/settings.h"
#include "shell/shell_runtime.h"

namespace ludora {

void LoadingWindow::ShowLoadForm(bool debug_mode) {
  Settings& s = settings_;
  LoadingLayout l;
  picture_ = std::move(s.LoadingImage);
  s.LoadingImage.reset();
  if (picture_ && !picture_->Empty()) {
    l.width = picture_->width;
    l.height = picture_->height;
    l.transparent = s.LoadingTransparent;
  }
  l.alpha = s.LoadingAlpha;
  if (s.ShowProgressBar) {
    empty_bar_ = std::move(s.BackBarImage);
    full_bar_ = std::move(s.FrontBarImage);
  }
  s.BackBarImage.reset();
  s.FrontBarImage.reset();
  l.bars_visible = s.ShowProgressBar;
  l.stretched = s.ScaleProgressBar;
  l.label_visible = debug_mode && s.ShowProgressBar;
  l.bar_top = l.height - 32;
  l.bar_width = l.width - 2 * l.bar_left;
  layout_ = l;
  shown_ = true;
  SetLoadProgress(0, "Loading");
}

void LoadingWindow::SetLoadProgress(int percent, std::string_view text) {
  layout_.full_width = static_cast<int>(std::nearbyint(percent * layout_.bar_width / 100.0));
  reports_.push_back({percent, std::string(text), layout_.full_width});
  if (launch_.verbose) std::fprintf(stderr, "PROGRESS %d %.*s\n", percent, static_cast<int>(text.size()), text.data());
}

void LoadingWindow::CloseLoadForm() {
  shown_ = false;
  picture_.reset();
  empty_bar_.reset();
  full_bar_.reset();
}

}  // namespace ludora

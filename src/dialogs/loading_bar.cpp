/*
 * Keeps the state of the loading window and paints it in software into a bitmap. ShowLoadForm
 * takes the pictures out of the settings, fixes the layout and makes the first report. Each later
 * SetLoadProgress works out the filled width from that layout, stores the report and, when a
 * window is open, hands it a new Frame. CloseLoadForm drops the window and the pictures.
 */
#include "dialogs/loading_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gamefile/settings.h"
#include "platform/picture_window.h"
#include "resources/font.h"
#include "shell/shell_runtime.h"

namespace ludora {
namespace {

// The colour is 0xBBGGRR and the pixel bytes run blue, green, red, alpha, so 0xD77800 is stored as
// D7, 78, 00. Points outside the bitmap are ignored.
void Put(TBitmap32& to, int x, int y, uint32_t bgr, uint8_t alpha = 255) {
  if (x < 0 || y < 0 || x >= to.width || y >= to.height) return;
  uint8_t* p = to.Pixel(x, y);
  p[0] = static_cast<uint8_t>(bgr >> 16);
  p[1] = static_cast<uint8_t>(bgr >> 8);
  p[2] = static_cast<uint8_t>(bgr);
  p[3] = alpha;
}

void FillBox(TBitmap32& to, int x, int y, int w, int h, uint32_t bgr) {
  for (int j = std::max(y, 0); j < std::min(y + h, to.height); ++j)
    for (int i = std::max(x, 0); i < std::min(x + w, to.width); ++i) Put(to, i, j, bgr);
}

// `image` over the box (w x h at x, y): stretched to it, or at its own size
// cut to it. Translucent pixels blend over what is there.
void DrawInto(TBitmap32& to, const TBitmap32& image, int x, int y, int w, int h, bool stretched) {
  if (image.Empty() || w <= 0 || h <= 0) return;
  for (int j = 0; j < h; ++j) {
    // Multiplying before dividing keeps the fraction, and 64 bits keep the product from
    // overflowing. An image 100 high in a box 50 high gives row 10 its source row 20.
    const int sy = stretched ? static_cast<int>(int64_t{j} * image.height / h) : j;
    if (sy >= image.height || y + j < 0 || y + j >= to.height) continue;
    for (int i = 0; i < w; ++i) {
      const int sx = stretched ? static_cast<int>(int64_t{i} * image.width / w) : i;
      if (sx >= image.width || x + i < 0 || x + i >= to.width) continue;
      const uint8_t* s = image.Pixel(sx, sy);
      uint8_t* d = to.Pixel(x + i, y + j);
      // Source 200 at alpha 128 over 100 gives (200 * 128 + 100 * 127) / 255 = 150. The target's
      // own alpha byte is left as it was.
      for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((s[k] * s[3] + d[k] * (255 - s[3])) / 255);
    }
  }
}

// Black text from the font's coverage sheet, its top at y.
void WriteInto(TBitmap32& to, const CFont& font, int x, int y, std::string_view text) {
  if (font.texture.empty()) return;
  for (const char ch : text) {
    const uint8_t code = static_cast<uint8_t>(ch);
    // A character the font lacks draws nothing and does not move x.
    if (code < font.first || code > font.last) continue;
    const Glyph& g = font.glyphs[code];
    for (int j = 0; j < g.height; ++j)
      for (int i = 0; i < g.width; ++i) {
        const int sx = g.x + i, sy = g.y + j;
        if (sx < 0 || sy < 0 || sx >= font.texture_width || sy >= font.texture_height) continue;
        const int cover = font.texture[static_cast<size_t>(sy) * font.texture_width + sx];
        const int px = x + g.offset + i, py = y + j;
        if (cover == 0 || px < 0 || py < 0 || px >= to.width || py >= to.height) continue;
        uint8_t* d = to.Pixel(px, py);
        // Coverage darkens towards black: 240 under coverage 128 becomes 240 * 127 / 255 = 119.
        for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(d[k] * (255 - cover) / 255);
      }
    x += g.advance;
  }
}

}  // namespace

LoadingWindow::LoadingWindow(Settings& settings, const LaunchOptions& launch, std::function<bool()> on_screen)
    : settings_(settings), launch_(launch), on_screen_(std::move(on_screen)) {}

// Defined here because the header only declares PictureWindow, and unique_ptr needs the complete
// type to delete it.
LoadingWindow::~LoadingWindow() = default;

void LoadingWindow::ShowLoadForm(bool debug_mode) {
  Settings& s = settings_;
  LoadingLayout l;
  picture_ = std::move(s.LoadingImage);
  // A moved-from optional still counts as holding a value, so the reset is what makes the setting
  // empty.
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
  // Follows the picture's size: 400 x 300 puts the bar at 268 with a width of 400 - 2 * 24 = 352.
  l.bar_top = l.height - 32;
  l.bar_width = l.width - 2 * l.bar_left;
  layout_ = l;
  shown_ = true;
  if (on_screen_ && on_screen_()) window_ = PictureWindow::Open(l.width, l.height, l.alpha / 255.0, l.transparent);
  // Comes after the layout is stored and the window opened, since it needs the bar width and shows
  // the first frame.
  SetLoadProgress(0, "Loading");
}

void LoadingWindow::SetLoadProgress(int percent, std::string_view text) {
  // Half of a 284 wide bar is 142; 33 percent is 93.72 and rounds to 94.
  layout_.full_width = static_cast<int>(std::nearbyint(percent * layout_.bar_width / 100.0));
  reports_.push_back({percent, std::string(text), layout_.full_width});
  // The view need not end in a zero byte, so its length is passed along.
  if (launch_.verbose) std::fprintf(stderr, "PROGRESS %d %.*s\n", percent, static_cast<int>(text.size()), text.data());
  if (window_) window_->Show(Frame());
}

// Paints from back to front: colour, picture, empty bar, full bar, label. The transparent colour
// comes last because it compares finished pixels.
TBitmap32 LoadingWindow::Frame() {
  const LoadingLayout& l = layout_;
  TBitmap32 frame;
  frame.Resize(l.width, l.height);
  FillBox(frame, 0, 0, l.width, l.height, kLoadingBack);
  if (picture_) DrawInto(frame, *picture_, 0, 0, l.width, l.height, false);
  if (l.bars_visible) {
    if (empty_bar_ && !empty_bar_->Empty()) {
      DrawInto(frame, *empty_bar_, l.bar_left, l.bar_top, l.bar_width, l.bar_height, true);
    } else {
      FillBox(frame, l.bar_left, l.bar_top, l.bar_width, l.bar_height, kEmptyBarEdge);
      FillBox(frame, l.bar_left + 1, l.bar_top + 1, l.bar_width - 2, l.bar_height - 2, kEmptyBarColor);
    }
    if (full_bar_ && !full_bar_->Empty()) {
      // Stretched, the whole image is squeezed into the filled width; otherwise progress uncovers
      // it from the left at its own size.
      DrawInto(frame, *full_bar_, l.bar_left, l.bar_top, l.full_width, l.bar_height, l.stretched);
    } else {
      FillBox(frame, l.bar_left, l.bar_top, l.full_width, l.bar_height, kFullBarColor);
    }
  }
  if (l.label_visible && !reports_.empty()) {
    if (!label_font_) {
      label_font_.emplace();
      CreateFontFromSystem(*label_font_, "sans-serif", 8, false, false, 32, 255);
    }
    const int h = label_font_->glyphs[32].height;
    WriteInto(frame, *label_font_, kLabelLeft, l.bar_top + (kLabelHeight - h) / 2, reports_.back().text);
  }
  // The colour of the picture's bottom-left pixel shows what lies behind.
  if (l.transparent && picture_ && !picture_->Empty()) {
    // The key comes from the picture but is compared with the whole frame, so a bar pixel of
    // exactly that colour turns clear too.
    const uint8_t* key = picture_->Pixel(0, picture_->height - 1);
    for (size_t i = 0; i + 3 < frame.pixels.size(); i += 4)
      if (frame.pixels[i] == key[0] && frame.pixels[i + 1] == key[1] && frame.pixels[i + 2] == key[2])
        frame.pixels[i + 3] = 0;
  }
  return frame;
}

// Layout and reports are kept, so they can still be read after closing.
void LoadingWindow::CloseLoadForm() {
  shown_ = false;
  window_.reset();
  picture_.reset();
  empty_bar_.reset();
  full_bar_.reset();
}

}  // namespace ludora

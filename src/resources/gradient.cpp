#include "resources/gradient.h"

#include "base/color.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ludora {
namespace {

// A figure's share: i / m, and 0 when there is nothing to divide by.
double Share(int64_t i, int64_t m) { return m > 0 ? static_cast<double>(i) / static_cast<double>(m) : 0.0; }

class Canvas {
 public:
  Canvas(TBitmap32& image) : image_(image) {}
  int32_t W() const { return image_.width; }
  int32_t H() const { return image_.height; }
  void Put(int64_t x, int64_t y, uint32_t color) {
    if (x < 0 || y < 0 || x >= W() || y >= H()) return;
    Write(image_.Pixel(static_cast<int32_t>(x), static_cast<int32_t>(y)), color);
  }
  void Row(int64_t y, int64_t x0, int64_t x1, uint32_t color) {
    if (y < 0 || y >= H()) return;
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, W());
    for (int64_t x = x0; x < x1; ++x) Write(image_.Pixel(static_cast<int32_t>(x), static_cast<int32_t>(y)), color);
  }
  // Columns span the whole height, so they are drawn on the first row and
  // the rows copied from it when the figure is done (FinishColumns).
  void Column(int64_t x, uint32_t color) {
    if (x < 0 || x >= W()) return;
    Write(image_.Pixel(static_cast<int32_t>(x), 0), color);
  }
  void FinishColumns() {
    const size_t row = static_cast<size_t>(W()) * 4;
    for (int32_t y = 1; y < H(); ++y) std::copy_n(image_.pixels.data(), row, image_.Pixel(0, y));
  }
  // A pixel known to lie inside the image.
  void PutInside(int64_t x, int64_t y, uint32_t color) {
    Write(image_.Pixel(static_cast<int32_t>(x), static_cast<int32_t>(y)), color);
  }

 private:
  static void Write(uint8_t* p, uint32_t color) {
    p[0] = static_cast<uint8_t>(color >> 16);
    p[1] = static_cast<uint8_t>(color >> 8);
    p[2] = static_cast<uint8_t>(color);
    p[3] = 255;
  }
  TBitmap32& image_;
};

// a / n rounded half away from zero, n > 0.
int64_t RoundDiv(int64_t a, int64_t n) { return a >= 0 ? (2 * a + n) / (2 * n) : -((-2 * a + n) / (2 * n)); }

// The pixels of a line from (0, 0) towards (dx, dy), the end point left
// out: one pixel per step along the longer axis, the other coordinate
// rounded. The diagonal kinds draw the same line at every height, so its
// steps are worked out once and only the rows inside the image are drawn.
class LineShape {
 public:
  // Only steps whose column lies in [0, width) are kept.
  LineShape(int64_t dx, int64_t dy, int64_t width) : rising_(dy >= 0) {
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    for (int64_t k = 0; k < n; ++k) {
      const int64_t x = RoundDiv(dx * k, n);
      if (x < 0 || x >= width) continue;
      x_.push_back(x);
      y_.push_back(RoundDiv(dy * k, n));
    }
  }
  // Draws the line moved down by `y0`, step by step in the same order.
  void Draw(Canvas& c, int64_t y0, uint32_t color) const {
    // The rows only grow (or only shrink) along the line, so the steps
    // inside the image are one run.
    const auto [first, last] = Inside(-y0, c.H() - y0);
    for (size_t k = first; k < last; ++k) c.PutInside(x_[k], y0 + y_[k], color);
  }

 private:
  // The run of steps with lo <= y < hi.
  std::pair<size_t, size_t> Inside(int64_t lo, int64_t hi) const {
    auto b = y_.begin(), e = y_.end();
    if (rising_) {
      return {size_t(std::lower_bound(b, e, lo) - b), size_t(std::lower_bound(b, e, hi) - b)};
    }
    const auto above = [](int64_t bound) { return [bound](int64_t y) { return y >= bound; }; };
    return {size_t(std::partition_point(b, e, above(hi)) - b), size_t(std::partition_point(b, e, above(lo)) - b)};
  }
  bool rising_;
  std::vector<int64_t> x_, y_;
};

// Nested rectangles (i, i)-(w - i, h - i), i = 0 .. m: a pixel shows the
// innermost one that covers it, i = its distance to the nearest edge.
// The colour of figure i = 0 .. m, from `from` towards `to`.
std::vector<uint32_t> Shades(uint32_t from, uint32_t to, int64_t m) {
  std::vector<uint32_t> shades(static_cast<size_t>(m) + 1);
  for (int64_t i = 0; i <= m; ++i) shades[static_cast<size_t>(i)] = MergeColor(from, to, Share(i, m));
  return shades;
}

void Rectangles(Canvas& c, uint32_t c1, uint32_t c2) {
  const int64_t m = std::min(c.W(), c.H()) / 2;
  const std::vector<uint32_t> shades = Shades(c1, c2, m);
  for (int64_t y = 0; y < c.H(); ++y) {
    const int64_t dy = std::min<int64_t>(y, c.H() - 1 - y);
    for (int64_t x = 0; x < c.W(); ++x) {
      const int64_t i = std::min({dy, std::min<int64_t>(x, c.W() - 1 - x), m});
      c.Put(x, y, shades[static_cast<size_t>(i)]);
    }
  }
}

// Nested ellipses in the same boxes. Each lies inside the one before, so
// per row only the parts an ellipse adds around the next one are written.
void Ellipses(Canvas& c, uint32_t c1, uint32_t c2) {
  const int64_t w = c.W(), h = c.H(), m = std::min(w, h) / 2;
  std::vector<std::pair<int64_t, int64_t>> spans;  // of ellipse i in this row
  for (int64_t y = 0; y < h; ++y) {
    spans.clear();
    int64_t x = 0;
    for (int64_t i = 0; i <= m && y >= i && y < h - i; ++i) {
      // The left end, searched from the outer ellipse's inwards; the right
      // end is its mirror about the box's centre.
      const int64_t middle = (w - 1) / 2;
      x = std::max(x, i);
      while (x <= middle && !InEllipse(x, y, i, i, w - i, h - i)) ++x;
      if (x > middle) break;
      spans.emplace_back(x, w - x);
    }
    for (size_t i = 0; i < spans.size(); ++i) {
      const uint32_t color = MergeColor(c1, c2, Share(static_cast<int64_t>(i), m));
      const auto [left, end] = spans[i];
      if (i + 1 < spans.size()) {
        c.Row(y, left, spans[i + 1].first, color);
        c.Row(y, spans[i + 1].second, end, color);
      } else {
        c.Row(y, left, end, color);
      }
    }
  }
}

// Circles around a corner (cx, cy) of radius i from m down to 1: a pixel
// shows the smallest one that holds it.
void Circles(Canvas& c, int64_t cx, int64_t cy, uint32_t c1, uint32_t c2) {
  const int64_t m = std::min(c.W(), c.H());
  const std::vector<uint32_t> shades = Shades(c2, c1, m);
  for (int64_t y = 0; y < c.H(); ++y) {
    // In doubled units (see InEllipse) pixel (x, y) lies in circle i when
    // a² + b² <= 4i², a = 2x + 1 - 2cx, b = 2y + 1 - 2cy. Both are odd, so
    // a² + b² is never 4i² itself and this test decides as InEllipse does.
    // Along a row the smallest such i moves a step or so at a time.
    const int64_t b = 2 * y + 1 - 2 * cy, a0 = 1 - 2 * cx;
    // A start near the row's first radius; the loops below make it exact.
    int64_t i = std::max<int64_t>(1, static_cast<int64_t>(std::sqrt(static_cast<double>(a0 * a0 + b * b)) / 2));
    for (int64_t x = 0; x < c.W(); ++x) {
      const int64_t a = 2 * x + 1 - 2 * cx, d = a * a + b * b;
      while (i > 1 && 4 * (i - 1) * (i - 1) >= d) --i;
      while (4 * i * i < d) ++i;
      if (i <= m) c.PutInside(x, y, shades[static_cast<size_t>(i)]);
    }
  }
}

}  // namespace

bool InEllipse(int64_t x, int64_t y, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  // In doubled units the centre of pixel x is 2x + 1 and the box's centre
  // left + right, so (2x + 1 - left - right) / (right - left) <= 1 exactly.
  const int64_t rx = right - left, ry = bottom - top;
  if (rx <= 0 || ry <= 0) return false;
  const double ux = static_cast<double>(2 * x + 1 - left - right) / static_cast<double>(rx);
  const double uy = static_cast<double>(2 * y + 1 - top - bottom) / static_cast<double>(ry);
  return ux * ux + uy * uy <= 1.0;
}

TBitmap32 GradientImage(int32_t width, int32_t height, uint32_t c1, uint32_t c2, int kind) {
  TBitmap32 image;
  image.Resize(std::max(width, 1), std::max(height, 1));
  Canvas c(image);
  const int64_t w = c.W(), h = c.H();
  for (int64_t y = 0; y < h; ++y) c.Row(y, 0, w, c1);
  switch (kind) {
    case 0:
      for (int64_t x = 0; x < w; ++x) c.Column(x, MergeColor(c1, c2, Share(x, w)));
      c.FinishColumns();
      break;
    case 1:
      for (int64_t y = 0; y < h; ++y) c.Row(y, 0, w, MergeColor(c1, c2, Share(y, h)));
      break;
    case 2:
      Rectangles(c, c1, c2);
      break;
    case 3:
      Ellipses(c, c1, c2);
      break;
    case 4:
      for (int64_t i = 0, m = w / 2; i <= m; ++i) {
        const uint32_t color = MergeColor(c1, c2, Share(i, m));
        c.Column(i, color);
        c.Column(w - i, color);
      }
      c.FinishColumns();
      break;
    case 5:
      for (int64_t i = 0, m = h / 2; i <= m; ++i) {
        const uint32_t color = MergeColor(c1, c2, Share(i, m));
        c.Row(i, 0, w, color);
        c.Row(h - i, 0, w, color);
      }
      break;
    case 6: {
      const LineShape down(w, h, w);
      for (int64_t i = 0; i <= h; ++i) {
        const uint32_t color = MergeColor(c1, c2, Share(i, h));
        down.Draw(c, i, color);
        down.Draw(c, -i, color);
      }
      break;
    }
    case 7: {
      const LineShape up(w, -h, w);
      for (int64_t i = 0; i <= h; ++i) {
        const uint32_t color = MergeColor(c1, c2, Share(i, h));
        up.Draw(c, i + h, color);
        up.Draw(c, h - i, color);
      }
      break;
    }
    case 8: Circles(c, 0, 0, c1, c2); break;
    case 9: Circles(c, w, 0, c1, c2); break;
    case 10: Circles(c, 0, h, c1, c2); break;
    case 11: Circles(c, w, h, c1, c2); break;
    default: break;
  }
  return image;
}

}  // namespace ludora

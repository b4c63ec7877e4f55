// The built-in transitions: one draw function per kind, looked up in a
// table. Nothing clears the frame first except the fade through black, so
// every kind that leaves part of the old picture visible draws it whole
// before the new one.
#include <cmath>
#include <numbers>

#include "base/geometry.h"
#include "graphics/graphics_state.h"
#include "graphics/render_device.h"
#include "graphics/transitions.h"
#include "shell/context.h"

namespace ludora {
namespace {

using DrawKind = void (*)(TransitionFrame&, double f);

// Positions round to the nearest pixel, ties to even.
double Round(double v) { return std::nearbyint(v); }

void DrawAt(TransitionFrame& t, const ImageSource& image, double x, double y, double alpha = 1) {
  ImagePlacement p = WholeImage(image, x, y);
  SetColors(p, DeviceColor(0xFFFFFF, alpha));
  DrawImage(t.game, image, p);
}
void DrawOld(TransitionFrame& t) { DrawAt(t, t.old_image, 0, 0); }

// The part of the new picture at its own place.
void Reveal(TransitionFrame& t, double x, double y, double w, double h) {
  ImagePlacement p;
  p.left = p.x = x;
  p.top = p.y = y;
  p.width = w;
  p.height = h;
  DrawImage(t.game, t.new_image, p);
}

// ---- reveals: the new room grows from one side or the centre ----
void RevealFromLeft(TransitionFrame& t, double f) {
  DrawOld(t);
  Reveal(t, 0, 0, Round(t.width * f), t.height);
}
void RevealFromRight(TransitionFrame& t, double f) {
  DrawOld(t);
  const double cw = Round(t.width * f);
  Reveal(t, t.width - cw, 0, cw, t.height);
}
void RevealFromTop(TransitionFrame& t, double f) {
  DrawOld(t);
  Reveal(t, 0, 0, t.width, Round(t.height * f));
}
void RevealFromBottom(TransitionFrame& t, double f) {
  DrawOld(t);
  const double ch = Round(t.height * f);
  Reveal(t, 0, t.height - ch, t.width, ch);
}
void RevealFromCentre(TransitionFrame& t, double f) {
  DrawOld(t);
  const double w = t.width, h = t.height;
  Reveal(t, Round((w - w * f) * 0.5), Round((h - h * f) * 0.5), Round(w * f), Round(h * f));
}

// ---- slides: the new room moves in over the old one ----
void SlideFromLeft(TransitionFrame& t, double f) {
  DrawOld(t);
  DrawAt(t, t.new_image, Round(t.width * f) - t.width, 0);
}
void SlideFromRight(TransitionFrame& t, double f) {
  DrawOld(t);
  DrawAt(t, t.new_image, t.width - Round(t.width * f), 0);
}
void SlideFromTop(TransitionFrame& t, double f) {
  DrawOld(t);
  DrawAt(t, t.new_image, 0, Round(t.height * f) - t.height);
}
void SlideFromBottom(TransitionFrame& t, double f) {
  DrawOld(t);
  DrawAt(t, t.new_image, 0, t.height - Round(t.height * f));
}

// ---- interlaced: every other strip first, one per step, then the rest
// uncovered from the same side ----
template <int kDh, int kDv>
void Interlaced(TransitionFrame& t, double f) {
  const int n = t.steps;
  const int k = static_cast<int>(Round(n * f));
  if (k >= n) {
    DrawAt(t, t.new_image, 0, 0);
    return;
  }
  const int half = n / 2;
  if (k > half) {
    const double g = double(k - half) / half;
    if (kDh > 0) RevealFromLeft(t, g);
    if (kDh < 0) RevealFromRight(t, g);
    if (kDv > 0) RevealFromTop(t, g);
    if (kDv < 0) RevealFromBottom(t, g);
  } else {
    DrawOld(t);
  }
  const int dir = kDh != 0 ? kDh : kDv;
  for (int j = 0; j <= half; ++j) {
    if (dir > 0 ? j > k : j < half - k) continue;
    if (kDh != 0) {
      Reveal(t, Round(double(t.width) / n * 2 * j), 0, Round(double(t.width) / n), t.height);
    } else {
      Reveal(t, 0, Round(double(t.height) / n * 2 * j), t.width, Round(double(t.height) / n));
    }
  }
}

// ---- pushes: the new room pushes the old one out ----
void Push(TransitionFrame& t, double old_x, double old_y, double new_x, double new_y) {
  DrawAt(t, t.old_image, old_x, old_y);
  DrawAt(t, t.new_image, new_x, new_y);
}
void PushRight(TransitionFrame& t, double f) {
  const double d = Round(t.width * f);
  Push(t, d, 0, d - t.width, 0);
}
void PushLeft(TransitionFrame& t, double f) {
  const double d = Round(t.width * f);
  Push(t, -d, 0, t.width - d, 0);
}
void PushDown(TransitionFrame& t, double f) {
  const double d = Round(t.height * f);
  Push(t, 0, d, 0, d - t.height);
}
void PushUp(TransitionFrame& t, double f) {
  const double d = Round(t.height * f);
  Push(t, 0, -d, 0, t.height - d);
}

// ---- the rotating zoom: the new room grows from the centre while it
// turns once; the centre of the turned, scaled picture stays in the middle ----
template <int kTurn>
void RotatingZoom(TransitionFrame& t, double f) {
  DrawOld(t);
  const double a = kTurn * 2 * std::numbers::pi * std::sqrt(f), s = f;
  const double w = t.width, h = t.height;
  ImagePlacement p = WholeImage(t.new_image, w / 2 - s * std::sin(a) * h / 2 - s * std::cos(a) * w / 2,
                                h / 2 - s * std::cos(a) * h / 2 + s * std::sin(a) * w / 2);
  p.xscale = p.yscale = s;
  p.angle = Degrees(a);
  DrawImage(t.game, t.new_image, p);
}

// ---- blends ----
void CrossBlend(TransitionFrame& t, double f) {
  DrawOld(t);
  DrawAt(t, t.new_image, 0, 0, f);
}
void FadeThroughBlack(TransitionFrame& t, double f) {
  DeviceOf(t.game)->Clear(0, 1);
  if (f > 0.5) {
    DrawAt(t, t.new_image, 0, 0, 2 * f - 1);
  } else {
    DrawAt(t, t.old_image, 0, 0, 1 - 2 * f);
  }
}

struct BuiltinKind {
  int kind;
  DrawKind draw;
};

constexpr BuiltinKind kKinds[] = {
    {1, RevealFromLeft},       {2, RevealFromRight},      {3, RevealFromTop},        {4, RevealFromBottom},
    {5, RevealFromCentre},     {6, SlideFromLeft},        {7, SlideFromRight},       {8, SlideFromTop},
    {9, SlideFromBottom},      {10, Interlaced<1, 0>},    {11, Interlaced<-1, 0>},   {12, Interlaced<0, 1>},
    {13, Interlaced<0, -1>},   {14, PushRight},           {15, PushLeft},            {16, PushDown},
    {17, PushUp},              {18, RotatingZoom<1>},     {19, RotatingZoom<-1>},    {20, CrossBlend},
    {21, FadeThroughBlack},
};
static_assert(std::size(kKinds) == kBuiltinTransitionCount);

}  // namespace

bool DrawBuiltinTransition(TransitionFrame& frame, int kind, double fraction) {
  for (const BuiltinKind& k : kKinds) {
    if (k.kind != kind) continue;
    k.draw(frame, fraction);
    return true;
  }
  return false;
}

}  // namespace ludora

// The pixel tests work on the sprite records as read from the game file:
// a room pixel maps back into the mask through the instance's position,
// scale and angle.
#include "world/collision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "script/instance.h"
#include "script/number.h"
#include "shell/context.h"
#include "world/instance_state.h"

namespace ludora {
namespace {

// A sprite mask placed in the room as an instance shows it.
class PlacedMask {
 public:
  PlacedMask(const CSprite& sprite, const CInstance& inst)
      : mask_(&MaskFor(sprite, inst.image_index)),
        ox_(sprite.origin_x),
        oy_(sprite.origin_y),
        x_(RoundHalfEven(inst.x)),
        y_(RoundHalfEven(inst.y)),
        sx_(inst.image_xscale),
        sy_(inst.image_yscale),
        turned_(inst.image_angle != 0) {
    const double a = -inst.image_angle * std::numbers::pi / 180.0;
    s_ = std::sin(a);
    c_ = std::cos(a);
  }

  bool Solid(double px, double py) const {
    const double dx = px - x_, dy = py - y_;
    double u, v;
    if (turned_) {
      u = ox_ + (dx * c_ + dy * s_) / sx_;
      v = oy_ + (dy * c_ - dx * s_) / sy_;
    } else {
      u = ox_ + dx / sx_;
      v = oy_ + dy / sy_;
    }
    u = std::floor(u);
    v = std::floor(v);
    if (!(u >= 0 && v >= 0 && u < mask_->width && v < mask_->height)) return false;
    return mask_->Solid(static_cast<int32_t>(u), static_cast<int32_t>(v));
  }

 private:
  static const TMask& MaskFor(const CSprite& sprite, double image_index) {
    const int count = static_cast<int>(sprite.masks.size());
    if (count <= 1) return sprite.masks.front();
    int k = static_cast<int>(std::fmod(std::floor(image_index), count));
    if (k < 0) k += count;
    return sprite.masks[k];
  }

  const TMask* mask_;
  double ox_, oy_, x_, y_, sx_, sy_, s_ = 0, c_ = 1;
  bool turned_;
};

// The mask sprite, when it has images (and so masks).
const CSprite* SpriteWithMask(const GameContext& game, const CInstance& inst) {
  const CSprite* s = MaskSprite(game, inst);
  return s != nullptr && !s->images.empty() && !s->masks.empty() ? s : nullptr;
}

}  // namespace

bool InstanceContainsPoint(const GameContext& game, const CInstance& inst, double px, double py, bool precise) {
  const Rect b = BoundingBox(game, inst);
  if (!(b.left <= px && px < b.right + 1 && b.top <= py && py < b.bottom + 1)) return false;
  if (!precise) return true;
  const CSprite* s = SpriteWithMask(game, inst);
  return s != nullptr && PlacedMask(*s, inst).Solid(px, py);
}

bool InstancesCollide(const GameContext& game, const CInstance& a, const CInstance& b) {
  if (&a == &b || a.marked || b.marked) return false;
  const Rect ba = BoundingBox(game, a), bb = BoundingBox(game, b);
  if (!(bb.left < ba.right + 1 && ba.left < bb.right + 1 && bb.top < ba.bottom + 1 && ba.top < bb.bottom + 1))
    return false;
  const CSprite* sa = SpriteWithMask(game, a);
  const CSprite* sb = SpriteWithMask(game, b);
  if (sa == nullptr || sb == nullptr) return false;
  const PlacedMask ma(*sa, a), mb(*sb, b);
  const int left = std::max(ba.left, bb.left), right = std::min(ba.right, bb.right);
  const int top = std::max(ba.top, bb.top), bottom = std::min(ba.bottom, bb.bottom);
  for (int x = left; x <= right; ++x)
    for (int y = top; y <= bottom; ++y)
      if (ma.Solid(x, y) && mb.Solid(x, y)) return true;
  return false;
}

}  // namespace ludora

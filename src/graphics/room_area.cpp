// The content of one room rectangle: background layers, the depth-ordered
// merge of tiles, instances and particle systems, foreground layers.
//
// Draw events may create, destroy or deactivate instances and add or
// delete tiles while the merge walks them: instances are walked from a
// snapshot (their memory lives until the step ends, marked or deactivated
// ones are skipped when reached) and tiles by index, re-checked against the
// room's current list at every turn.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/d3d_state.h"
#include "graphics/graphics_state.h"
#include "graphics/images.h"
#include "graphics/room_drawing.h"
#include "graphics/sprite_images.h"
#include "graphics/window.h"
#include "resources/resources_state.h"
#include "script/instance.h"
#include "script/number.h"
#include "shell/context.h"
#include "world/input.h"
#include "world/performer.h"
#include "world/room.h"
#include "world/world.h"

namespace ludora {
namespace {

constexpr double kNoParticles = -1e9;
constexpr double kParticlesDrawnAbove = -1e8;
constexpr double kParticleGroup = 0.01;
constexpr int64_t kPositionLimit = int64_t(1) << 40;
// Drawing depths of the parts of a room in 3D mode.
constexpr double kBackgroundDepth = 12000, kForegroundDepth = -12000, kCursorDepth = -13000, kDeepestItem = 11000;

void SetItemDepth(GameContext& game, double depth) { SetDrawingDepth(game, std::min(depth, kDeepestItem)); }

struct Area {
  int left, top, right, bottom;
};

// Copy starts along one axis: the first, and whether more follow.
int64_t FirstCopy(double position, int64_t tile, bool tiled, int area_start) {
  const int64_t start = RoundClamped(position, -kPositionLimit, kPositionLimit);
  return tiled ? TiledStart(start, tile, area_start) : start;
}

void DrawLayer(GameContext& game, const CBack& layer, const Area& a) {
  const CBackground* back = game.res.backgrounds.Get(layer.background);
  if (back == nullptr) return;
  const ImageSource source{BackgroundTextureOf(game, layer.background), back->image.width, back->image.height};
  if (source.texture == kNoTexture) return;
  const double tile_w = std::nearbyint(source.width * layer.xscale);
  const double tile_h = std::nearbyint(source.height * layer.yscale);
  if (!(tile_w >= 1 && tile_h >= 1 && tile_w < kPositionLimit && tile_h < kPositionLimit)) return;
  const auto tw = static_cast<int64_t>(tile_w), th = static_cast<int64_t>(tile_h);
  ImagePlacement p = WholeImage(source, 0, 0);
  p.xscale = layer.xscale;
  p.yscale = layer.yscale;
  SetColors(p, DeviceColor(static_cast<uint32_t>(layer.blend), layer.alpha));
  const int64_t x0 = FirstCopy(layer.x, tw, layer.tile_h, a.left);
  for (int64_t y = FirstCopy(layer.y, th, layer.tile_v, a.top);; y += th) {
    for (int64_t x = x0;; x += tw) {
      p.x = double(x);
      p.y = double(y);
      DrawImage(game, source, p);
      if (!layer.tile_h || x + tw >= a.right) break;
    }
    if (!layer.tile_v || y + th >= a.bottom) break;
  }
}

void DrawLayers(GameContext& game, bool foreground, const Area& a) {
  for (size_t i = 0; i < kRoomBackgroundCount; ++i) {
    const CBack layer = CurrentRoom(game).data.backgrounds[i];
    if (layer.visible && layer.foreground == foreground) DrawLayer(game, layer, a);
  }
}

void DrawTile(GameContext& game, const CTile& t, const Area& a) {
  const double x2 = t.x + t.width * t.xscale, y2 = t.y + t.height * t.yscale;
  const double left = std::min(t.x, x2), right = std::max(t.x, x2);
  const double top = std::min(t.y, y2), bottom = std::max(t.y, y2);
  if (!(left <= a.right && top <= a.bottom && right >= a.left && bottom >= a.top)) return;
  const CBackground* back = game.res.backgrounds.Get(t.background);
  if (back == nullptr) return;
  const ImageSource source{BackgroundTextureOf(game, t.background), back->image.width, back->image.height};
  if (source.texture == kNoTexture) return;
  ImagePlacement p;
  p.left = t.left, p.top = t.top, p.width = t.width, p.height = t.height;
  p.x = t.x, p.y = t.y;
  p.xscale = t.xscale, p.yscale = t.yscale;
  SetColors(p, DeviceColor(static_cast<uint32_t>(t.blend), t.alpha));
  DrawImage(game, source, p);
}

// The sprite of an instance without a draw event.
void DrawDefault(GameContext& game, const CInstance& inst) {
  const CSprite* sprite = game.res.sprites.Get(inst.sprite_index);
  if (sprite == nullptr) return;
  const int image = WrapSubimage(*sprite, std::floor(inst.image_index));
  const ImageSource source = SpriteImage(game, inst.sprite_index, image);
  if (image < 0 || source.texture == kNoTexture) return;
  ImagePlacement p = WholeImage(source, inst.x, inst.y);
  p.origin_x = sprite->origin_x;
  p.origin_y = sprite->origin_y;
  p.xscale = inst.image_xscale;
  p.yscale = inst.image_yscale;
  p.angle = inst.image_angle;
  SetColors(p, DeviceColor(static_cast<uint32_t>(inst.image_blend), inst.image_alpha));
  DrawImage(game, source, p);
}

void DrawInstance(GameContext& game, CInstance& inst) {
  World& world = WorldOf(game);
  if (FindEvent(world, inst.object_index, kEventDraw, 0)) {
    PerformEvent(game, &inst, &inst, kEventDraw, 0);
  } else {
    DrawDefault(game, inst);
  }
}

// Particle systems are drawn in groups: the deepest system not yet drawn
// and every other one less than 0.01 below it, in index order. Each system
// is drawn once per area, however close the depths of the groups lie.
class ParticleMerge {
 public:
  explicit ParticleMerge(GameContext& game) : game_(game) {
    const GraphicsState& g = *game.graphics;
    if (g.particle_layers && g.draw_particle_system) layers_ = g.particle_layers(game);
    drawn_.assign(layers_.size(), false);
    Advance();
  }
  double Depth() const { return depth_; }
  bool Pending() const { return depth_ > kParticlesDrawnAbove; }
  void DrawGroup() {
    for (size_t i = 0; i < layers_.size(); ++i) {
      if (drawn_[i] || !(layers_[i].depth > depth_ - kParticleGroup)) continue;
      drawn_[i] = true;
      game_.graphics->draw_particle_system(game_, layers_[i].system);
    }
    Advance();
  }

 private:
  void Advance() {
    depth_ = kNoParticles;
    for (size_t i = 0; i < layers_.size(); ++i) {
      if (!drawn_[i] && layers_[i].depth > depth_) depth_ = layers_[i].depth;
    }
  }
  GameContext& game_;
  std::vector<ParticleLayer> layers_;
  std::vector<bool> drawn_;
  double depth_ = kNoParticles;
};

void MergeByDepth(GameContext& game, const Area& a) {
  // The frame brought the list into depth order; a draw event that changes
  // a depth takes effect from the next frame on.
  std::vector<CInstance*> instances;
  for (const auto& inst : WorldOf(game).Active()) instances.push_back(inst.get());
  ParticleMerge particles(game);
  size_t ni = 0, ti = 0;
  for (;;) {
    while (ni < instances.size() && !(instances[ni]->Alive() && instances[ni]->visible)) ++ni;
    const std::vector<CTile>& tiles = CurrentRoom(game).data.tiles;
    while (ti < tiles.size() && !tiles[ti].visible) ++ti;
    const bool has_instance = ni < instances.size(), has_tile = ti < tiles.size();
    if (!has_instance && !has_tile && !particles.Pending()) break;
    const double p = particles.Depth();
    if (particles.Pending() && (!has_instance || p >= instances[ni]->depth) && (!has_tile || p >= tiles[ti].depth)) {
      SetItemDepth(game, p);
      particles.DrawGroup();
    } else if (has_instance && (!has_tile || !DeeperThan(tiles[ti].depth, instances[ni]->depth))) {
      SetItemDepth(game, instances[ni]->depth);
      DrawInstance(game, *instances[ni++]);
    } else {
      const CTile tile = tiles[ti++];
      SetItemDepth(game, tile.depth);
      DrawTile(game, tile, a);
    }
  }
}

// The cursor sprite follows the mouse in room coordinates and animates with
// the step counter, drawn over everything else of the area.
void DrawCursorSprite(GameContext& game) {
  const LoopState& loop = LoopOf(game);
  const CSprite* sprite = game.res.sprites.Get(loop.cursor_sprite);
  if (sprite == nullptr) return;
  const int image = WrapSubimage(*sprite, static_cast<double>(loop.step_count));
  const ImageSource source = SpriteImage(game, loop.cursor_sprite, image);
  if (image < 0 || source.texture == kNoTexture) return;
  const InputState& input = InputOf(game);
  const GraphicsState& g = *game.graphics;
  const RoomPoint at = WindowToRoomAnyView(g, ShownClient(g.win).x + input.window_x, ShownClient(g.win).y + input.window_y);
  ImagePlacement p = WholeImage(source, at.x, at.y);
  p.origin_x = sprite->origin_x;
  p.origin_y = sprite->origin_y;
  DrawImage(game, source, p);
}

}  // namespace

int64_t TiledStart(int64_t position, int64_t tile, int64_t area_start) {
  int64_t start = position % tile;
  if (start > 0) start -= tile;
  const int64_t short_by = area_start - (start + tile);
  if (short_by > 0) start += (short_by + tile - 1) / tile * tile;
  return start;
}

void DrawRoomArea(GameContext& game, int left, int top, int right, int bottom) {
  const Area area{left, top, right, bottom};
  RenderDevice* device = DeviceOf(game);
  const CRoom& room = CurrentRoom(game).data;
  device->ClearDepth();
  if (room.draw_background_color) device->Clear(static_cast<uint32_t>(room.background_color), 1);
  SetDrawingDepth(game, kBackgroundDepth);
  DrawLayers(game, false, area);
  MergeByDepth(game, area);
  SetDrawingDepth(game, kForegroundDepth);
  DrawLayers(game, true, area);
  SetDrawingDepth(game, kCursorDepth);
  DrawCursorSprite(game);
}

}  // namespace ludora

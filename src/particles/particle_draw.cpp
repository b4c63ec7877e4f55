#include "particles/particle_draw.h"

#include <cmath>

#include "base/geometry.h"
#include "graphics/sprite_images.h"
#include "particles/particle_engine.h"
#include "particles/shape_images.h"
#include "shell/context.h"

namespace ludora {
namespace {

using particles_detail::Triangle;

// The built-in shapes' textures, made for the device that draws now (a new
// device, after graphics restart, gets its own).
void EnsureShapes(ParticleState& state, const std::shared_ptr<RenderDevice>& device) {
  ShapeTextures& shapes = state.shapes;
  if (shapes.device.lock() == device) return;
  shapes.device = device;
  for (int i = 0; i < kShapeCount; ++i) shapes.textures[i] = device->CreateTexture(ShapeImage(i));
}

struct Picture {
  int texture = kNoTexture;
  double width = 0, height = 0, origin_x = 0, origin_y = 0;
};

// What a particle of type t shows at its age: its sprite's image when the
// sprite exists (none when it has no images), else its built-in shape.
bool PictureOf(GameContext& game, const ParticleState& state, const ParticleType& t, int start, int age, int life,
               Picture& out) {
  if (const CSprite* sprite = game.res.sprites.Get(t.sprite)) {
    const auto images = static_cast<double>(sprite->images.size());
    if (images == 0) return false;
    double image = start;
    if (t.animate) image += t.stretch ? std::floor(images * age / life) : age;
    const ImageSource source = SpriteImage(game, t.sprite, WrapSubimage(*sprite, image));
    out = {source.texture, double(source.width), double(source.height), double(sprite->origin_x),
           double(sprite->origin_y)};
    return true;
  }
  if (t.shape < 0 || t.shape >= kShapeCount) return false;
  constexpr double kMiddle = kShapeSize / 2;
  out = {state.shapes.textures[t.shape], kShapeSize, kShapeSize, kMiddle, kMiddle};
  return true;
}

// Quads collected in runs of one texture and blend state, each run handed
// to the device at once (which draws it in one call).
class QuadRuns {
 public:
  QuadRuns(GameContext& game, RenderDevice& device, std::vector<Vertex>& buffer)
      : device_(device), buffer_(buffer), z_(static_cast<float>(game.graphics->draw.depth)),
        source_(game.graphics->blend_source), destination_(game.graphics->blend_destination) {
    buffer_.clear();
  }
  ~QuadRuns() {
    Send();
    if (additive_) device_.SetBlendFactors(source_, destination_);
  }

  // Starts drawing with `texture`; false when the device has no such texture.
  bool Use(int texture, bool additive) {
    if (texture != texture_) {
      Send();
      texture_ = texture;
      const auto info = device_.Texture(texture);
      valid_ = info.has_value();
      if (valid_) tw_ = info->texture_width, th_ = info->texture_height;
    }
    if (additive != additive_) {
      Send();
      additive_ = additive;
      // Additive particles add their colour; the others blend as the game's
      // drawing does.
      if (additive) {
        device_.SetBlendFactors(kBlendSrcAlpha, kBlendOne);
      } else {
        device_.SetBlendFactors(source_, destination_);
      }
    }
    return valid_;
  }

  // The picture at (x, y), corners moved back half a pixel before scaling
  // and rotating, as every image quad is.
  void Quad(const Picture& p, double x, double y, double xscale, double yscale, double angle, uint32_t color) {
    if (angle != angle_) {  // particles of a run often share their angle
      angle_ = angle;
      cos_ = CosDegrees(angle), sin_ = SinDegrees(angle);
    }
    const double c = cos_, s = sin_;
    const double lx0 = (-p.origin_x - 0.5) * xscale, ly0 = (-p.origin_y - 0.5) * yscale;
    const double lx1 = (p.width - p.origin_x - 0.5) * xscale, ly1 = (p.height - p.origin_y - 0.5) * yscale;
    const float right = static_cast<float>(p.width / tw_), bottom = static_cast<float>(p.height / th_);
    auto corner = [&](double lx, double ly, float u, float v) {
      return Vertex{static_cast<float>(x + c * lx + s * ly), static_cast<float>(y - s * lx + c * ly), z_, color, u, v};
    };
    const Vertex v0 = corner(lx0, ly0, 0, 0), v1 = corner(lx1, ly0, right, 0);
    const Vertex v2 = corner(lx1, ly1, right, bottom), v3 = corner(lx0, ly1, 0, bottom);
    buffer_.insert(buffer_.end(), {v0, v1, v2, v0, v2, v3});
    if (buffer_.size() >= kRunVertices) Send();
  }

 private:
  static constexpr size_t kRunVertices = 6 * 4096;
  void Send() {
    if (!buffer_.empty()) device_.Draw(PrimitiveKind::kTriangles, buffer_.data(), buffer_.size(), texture_, true);
    buffer_.clear();
  }
  RenderDevice& device_;
  std::vector<Vertex>& buffer_;
  float z_;
  int source_, destination_;
  int texture_ = kNoTexture - 1;
  bool valid_ = false, additive_ = false;
  double tw_ = 1, th_ = 1;
  double angle_ = 0, cos_ = 1, sin_ = 0;
};

}  // namespace

void DrawParticleSystem(GameContext& game, const ParticleSystem& s) {
  GraphicsState& g = *game.graphics;
  if (!g.device) return;
  RenderDevice& device = *g.device;
  ParticleState& state = ParticlesOf(game);
  const ParticleArrays& a = s.particles;
  if (a.Size() == 0) return;
  EnsureShapes(state, g.device);
  const bool interpolation = device.Interpolation();
  device.SetInterpolation(true);
  {
    QuadRuns runs(game, device, state.vertices);
    const size_t n = a.Size();
    int last_type = kDeadParticle;
    const ParticleType* t = nullptr;
    for (size_t k = 0; k < n; ++k) {
      const size_t i = s.old_to_new ? k : n - 1 - k;
      if (a.life[i] < 1) continue;
      if (a.type[i] != last_type) last_type = a.type[i], t = FindType(state, last_type);
      Picture picture;
      if (t == nullptr || !PictureOf(game, state, *t, a.subimage[i], a.age[i], a.life[i], picture)) continue;
      if (!runs.Use(picture.texture, t->additive)) continue;
      const int age = a.age[i], phase = a.phase[i];
      double angle = a.angle[i];
      if (t->angle_relative) angle += ParticleDirection(a, i);
      if (t->angle_wiggle != 0) angle += Triangle((age + 2 * phase) % 16, 4) * t->angle_wiggle;
      double scale = a.size[i];
      if (t->size_wiggle != 0) scale += Triangle((age + phase) % 16, 4) * t->size_wiggle;
      runs.Quad(picture, s.x + a.x[i], s.y + a.y[i], scale * t->xscale, scale * t->yscale, angle,
                DeviceColor(a.color[i], a.alpha[i]));
    }
  }
  device.SetInterpolation(interpolation);
}

std::vector<ParticleLayer> AutoDrawLayers(GameContext& game) {
  std::vector<ParticleLayer> layers;
  const ParticleState& state = ParticlesOf(game);
  for (size_t i = 0; i < state.systems.size(); ++i) {
    const ParticleSystem& s = state.systems[i];
    if (s.exists && s.automatic_draw) layers.push_back({s.depth, static_cast<int>(i)});
  }
  return layers;
}

void DrawParticleSystemAt(GameContext& game, int system) {
  if (const ParticleSystem* s = FindSystem(ParticlesOf(game), system)) DrawParticleSystem(game, *s);
}

}  // namespace ludora

// One particle system of N small particles on the real device (offscreen
// headless): the update alone and a whole frame
// (update, draw, present) against a reference that hands the device the
// same quads ready-made and presents. Prints per particle the update, the
// building of the quads alone (into a device that discards them) and the
// drawing with presenting (a frame less its update), then frames per second
// and the ratio of a frame to the reference.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/device_life.h"
#include "graphics/graphics_state.h"
#include "library/random.h"
#include "particles/particle_draw.h"
#include "particles/particle_engine.h"
#include "particles/particle_state.h"
#include "shell/context.h"

#include "offscreen_game.h"

namespace ludora {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

struct Scene : OffscreenGame {
  int system = -1;
  explicit Scene(int count, bool gravity) {
    if (!ok) return;
    SetRandomSeed(game, 1);
    ParticleState& state = ParticlesOf(game);
    const int type = CreateType(state);
    ParticleType& t = state.types[size_t(type)];
    t.shape = 1;  // a disk
    t.size_min = 0.1, t.size_max = 0.2;
    t.speed_min = 0.1, t.speed_max = 0.4;
    t.dir_min = 0, t.dir_max = 360;
    t.life_min = t.life_max = 1000000;  // the count stays N
    t.color_kind = kColorTwo, t.colors[0] = 0x00FFFF, t.colors[1] = 0x0000FF;
    t.alpha[0] = 1, t.alpha[1] = 0.8, t.alpha[2] = 0.6;
    if (gravity) t.gravity = 0.001;
    system = CreateSystem(state);
    ParticleSystem& s = state.systems[size_t(system)];
    ParticleEmitter e;
    e.region = {0, 640, 0, 480, 0};
    Burst(game, s, e, type, count);
  }
  ParticleSystem& System() { return ParticlesOf(game).systems[size_t(system)]; }
};

// The quads the system's particles would make, as plain vertices.
std::vector<Vertex> ReferenceQuads(Scene& scene) {
  std::vector<Vertex> v;
  const ParticleArrays& a = scene.System().particles;
  for (size_t i = 0; i < a.Size(); ++i) {
    const float h = float(16 * a.size[i]), x = float(a.x[i]), y = float(a.y[i]);
    const uint32_t c = DeviceColor(a.color[i], a.alpha[i]);
    const Vertex p0{x - h, y - h, 0, c, 0, 0}, p1{x + h, y - h, 0, c, 1, 0}, p2{x + h, y + h, 0, c, 1, 1},
        p3{x - h, y + h, 0, c, 0, 1};
    v.insert(v.end(), {p0, p1, p2, p0, p2, p3});
  }
  return v;
}

// A device that takes the quads and draws nothing: the cost of building
// and handing over a system's quads, apart from the driver's.
class DiscardingDevice final : public RenderDevice {
 public:
  int CreateTexture(const TBitmap32&) override { return next_++; }
  int CreateAlphaTexture(int32_t, int32_t, const uint8_t*) override { return next_++; }
  void FreeTexture(int) override {}
  int CreateRenderTarget(int, int) override { return kNoTexture; }
  std::optional<TextureInfo> Texture(int) const override { return TextureInfo{32, 32, 32, 32, false}; }
  void Draw(PrimitiveKind, const Vertex* v, size_t n, int, bool) override { sink_ += n > 0 ? v[n - 1].x : 0; }
  void Clear(uint32_t, double) override {}
  bool SetTarget(int) override { return true; }
  int Target() const override { return kNoTexture; }
  void SetViewport(int, int, int, int) override {}
  void SetProjection(double, double, double, double, double) override {}
  void SetDrawingSize(int, int) override {}
  int DrawingWidth() const override { return 640; }
  int DrawingHeight() const override { return 480; }
  std::optional<TBitmap32> ReadPixels(int, int, int, int, int) override { return std::nullopt; }
  void CopyPixels(int, int, int, int, int, int, int, int) override {}
  void SetBlendFactors(int, int) override {}
  void SetInterpolation(bool linear) override { linear_ = linear; }
  void SetTextureBlending(bool) override {}
  void SetTextureRepeat(bool) override {}
  bool Interpolation() const override { return linear_; }
  void Present(int, int, int, int, uint32_t) override {}
  void Flush() override {}
  const DeviceStats& Stats() const override { return stats_; }
  float sink_ = 0;

 private:
  int next_ = 0;
  bool linear_ = false;
  DeviceStats stats_;
};

// The best of a few rounds: the machine is shared, and the least disturbed
// round is the closest to the cost.
template <class Body>
double Best(int rounds, int repeats, Body&& body) {
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    const Clock::time_point t0 = Clock::now();
    for (int k = 0; k < repeats; ++k) body();
    best = std::min(best, Seconds(t0) / repeats);
  }
  return best;
}

void Measure(int count, bool gravity) {
  Scene scene(count, gravity);
  if (!scene.ok) {
    std::printf("no OpenGL context\n");
    return;
  }
  GameContext& game = scene.game;
  const int frames = count >= 100000 ? 10 : (count >= 10000 ? 40 : 200);
  ParticleSystem& s = scene.System();
  DrawParticleSystem(game, s);  // makes the shape textures
  PresentFrame(game);

  const double update = Best(5, frames * 2, [&] { UpdateSystem(game, s); });
  const double frame = Best(5, frames, [&] {
    UpdateSystem(game, s);
    DrawParticleSystem(game, s);
    PresentFrame(game);
  });

  const std::vector<Vertex> quads = ReferenceQuads(scene);
  RenderDevice& device = *DeviceOf(game);
  const int texture = ParticlesOf(game).shapes.textures[1];
  const bool interpolation = device.Interpolation();
  device.SetInterpolation(true);
  const double reference = Best(5, frames, [&] {
    device.Draw(PrimitiveKind::kTriangles, quads.data(), quads.size(), texture, true);
    PresentFrame(game);
  });
  device.SetInterpolation(interpolation);

  GraphicsState& g = *game.graphics;
  const std::shared_ptr<RenderDevice> real = g.device;
  g.device = std::make_shared<DiscardingDevice>();
  const double quads_only = Best(5, frames * 2, [&] { DrawParticleSystem(game, s); });
  g.device = real;

  std::printf("%8d %-8s %9.1f %9.1f %10.1f %9.2f %6.0f %9.2f %6.2f\n", count, gravity ? "gravity" : "plain",
              update / count * 1e9, quads_only / count * 1e9, (frame - update) / count * 1e9, frame * 1e3, 1 / frame,
              reference * 1e3, frame / reference);
}

}  // namespace
}  // namespace ludora

int main() {
  std::printf("%8s %-8s %9s %9s %10s %9s %6s %9s %6s\n", "count", "type", "update", "quads", "draw", "frame", "fps",
              "reference", "ratio");
  std::printf("%8s %-8s %9s %9s %10s %9s %6s %9s %6s\n", "", "", "ns/part.", "ns/part.", "ns/part.", "ms", "", "ms",
              "");
  for (int count : {1000, 10000, 50000, 100000}) ludora::Measure(count, false);
  ludora::Measure(50000, true);
  return 0;
}

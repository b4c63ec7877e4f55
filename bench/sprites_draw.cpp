// 10,000 sprite instances of four textures drawn per frame on the real
// device (offscreen headless), against a minimal reference that hands the
// device the same quads ready-made. Counters: draw calls per frame (must
// stay in the tens) and frames per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "graphics/device_life.h"
#include "graphics/graphics_state.h"
#include "graphics/images.h"
#include "resources/image_resources.h"
#include "resources/resources_state.h"
#include "script/functions.h"
#include "shell/context.h"

#include "offscreen_game.h"

namespace ludora {
namespace {

constexpr int kInstances = 10000, kSprites = 4;

struct Scene : OffscreenGame {
  Scene() {
    if (!ok) return;
    for (int s = 0; s < kSprites; ++s) {
      CSprite& sprite = game.res.sprites.Add("spr" + std::to_string(s));
      TBitmap32 image;
      image.Resize(16, 16);
      for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * (s + 1));
      sprite.images.push_back(image);
      RenewSpriteTextures(game, s);
    }
  }
};

double X(int i) { return (i * 37) % 624; }
double Y(int i) { return (i * 53) % 464; }

void ReportFrame(benchmark::State& state, Scene& scene) {
  state.counters["draw_calls"] = double(DeviceOf(scene.game)->Stats().last_frame_draw_calls);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Through the built-in, as draw events call it; instances of one object
// are drawn one after another.
void BM_DrawSprite10k(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) return state.SkipWithError("no OpenGL context");
  const BuiltinFunction& draw = Functions().At(Functions().Find("draw_sprite"));
  for (auto _ : state) {
    for (int i = 0; i < kInstances; ++i) {
      RValue args[4] = {RValue(double(i * kSprites / kInstances)), RValue(0.0), RValue(X(i)), RValue(Y(i))};
      BuiltinCall call{scene.game, nullptr, nullptr, 4, args};
      RValue result;
      draw.handler(call, result);
    }
    PresentFrame(scene.game);
  }
  ReportFrame(state, scene);
}
BENCHMARK(BM_DrawSprite10k)->Unit(benchmark::kMillisecond);

// The reference: the same quads built once and handed over per texture.
void BM_ReferenceQuads10k(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) return state.SkipWithError("no OpenGL context");
  RenderDevice& device = *DeviceOf(scene.game);
  std::vector<std::vector<Vertex>> quads(kSprites);
  for (int i = 0; i < kInstances; ++i) {
    const int s = i * kSprites / kInstances;
    const float x = float(X(i)) - 0.5f, y = float(Y(i)) - 0.5f;
    const float u = 16.f / 16.f, v = 16.f / 16.f;
    const Vertex a{x, y, 0, 0xFFFFFFFFu, 0, 0}, b{x + 16, y, 0, 0xFFFFFFFFu, u, 0};
    const Vertex c{x + 16, y + 16, 0, 0xFFFFFFFFu, u, v}, d{x, y + 16, 0, 0xFFFFFFFFu, 0, v};
    quads[size_t(s)].insert(quads[size_t(s)].end(), {a, b, c, a, c, d});
  }
  for (auto _ : state) {
    for (int s = 0; s < kSprites; ++s) {
      const int texture = SpriteRuntimeOf(scene.game, s).textures[0];
      device.Draw(PrimitiveKind::kTriangles, quads[size_t(s)].data(), quads[size_t(s)].size(), texture, true);
    }
    PresentFrame(scene.game);
  }
  ReportFrame(state, scene);
}
BENCHMARK(BM_ReferenceQuads10k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ludora

BENCHMARK_MAIN();

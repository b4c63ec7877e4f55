// A model of 10,000 triangles drawn 100 times per frame in 3D mode on the
// real device (offscreen headless): the model's mesh is built once and
// redrawn without uploads. The reference hands the device the same
// triangles as a primitive each time (one upload per draw). Counters:
// draw calls per frame and frames per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "graphics/d3d_state.h"
#include "graphics/device_life.h"
#include "graphics/graphics_state.h"
#include "script/functions.h"
#include "shell/context.h"

#include "offscreen_game.h"

namespace ludora {
namespace {

constexpr int kTriangles = 10000, kDrawsPerFrame = 100;

RValue Call(GameContext& game, const char* name, std::vector<RValue> args) {
  const BuiltinFunction& f = Functions().At(Functions().Find(name));
  BuiltinCall call{game, nullptr, nullptr, int(args.size()), args.data()};
  RValue result;
  f.handler(call, result);
  return result;
}

// Small triangles (so that filling them does not hide the rest) spread over
// a 400 × 400 square, lit from one side.
std::vector<Vertex3d> Triangles() {
  std::vector<Vertex3d> out;
  for (int i = 0; i < kTriangles; ++i) {
    const float x = float((i * 37) % 400), y = float((i * 53) % 400), z = float(i % 50);
    for (auto [dx, dy] : {std::pair{0.f, 0.f}, {2.f, 0.f}, {0.f, 2.f}}) {
      Vertex3d v;
      v.x = x + dx, v.y = y + dy, v.z = z;
      v.nz = -1;
      v.color = 0xFF80C0FFu;
      out.push_back(v);
    }
  }
  return out;
}

struct Scene : OffscreenGame {
  Scene() {
    if (!ok) return;
    Call(game, "d3d_start", {});
    Call(game, "d3d_set_lighting", {RValue(1.0)});
    Call(game, "d3d_light_define_direction", {RValue(0.0), RValue(1.0), RValue(0.5), RValue(1.0), RValue(16777215.0)});
    Call(game, "d3d_light_enable", {RValue(0.0), RValue(1.0)});
    model = Call(game, "d3d_model_create", {}).Real();
    Call(game, "d3d_model_primitive_begin", {RValue(model), RValue(4.0)});
    for (const Vertex3d& v : Triangles()) {
      Call(game, "d3d_model_vertex_normal_color",
           {RValue(model), RValue(v.x), RValue(v.y), RValue(v.z), RValue(0.0), RValue(0.0), RValue(-1.0),
            RValue(16761024.0), RValue(1.0)});
    }
    Call(game, "d3d_model_primitive_end", {RValue(model)});
  }
  void Frame() {
    DeviceOf(game)->Clear(0, 1);
    DeviceOf(game)->ClearDepth();
  }
  double model = -1;
};

void Report(benchmark::State& state, Scene& scene) {
  state.counters["draw_calls"] = double(DeviceOf(scene.game)->Stats().last_frame_draw_calls);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ModelDraw100(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) return state.SkipWithError("no OpenGL context");
  for (auto _ : state) {
    scene.Frame();
    for (int i = 0; i < kDrawsPerFrame; ++i) {
      Call(scene.game, "d3d_model_draw", {RValue(scene.model), RValue(double(i % 10) * 20), RValue(double(i / 10) * 8),
                                          RValue(double(i)), RValue(-1.0)});
    }
    PresentFrame(scene.game);
  }
  Report(state, scene);
}
BENCHMARK(BM_ModelDraw100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same triangles handed over ready-made every draw.
void BM_SameTrianglesUploadedEachDraw(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) return state.SkipWithError("no OpenGL context");
  const std::vector<Vertex3d> triangles = Triangles();
  RenderDevice* device = DeviceOf(scene.game);
  for (auto _ : state) {
    scene.Frame();
    for (int i = 0; i < kDrawsPerFrame; ++i) {
      Call(scene.game, "d3d_transform_set_translation",
           {RValue(double(i % 10) * 20), RValue(double(i / 10) * 8), RValue(double(i))});
      device->Draw3d(PrimitiveKind::kTriangles, triangles.data(), triangles.size(), kNoTexture);
    }
    Call(scene.game, "d3d_transform_set_identity", {});
    PresentFrame(scene.game);
  }
  Report(state, scene);
}
BENCHMARK(BM_SameTrianglesUploadedEachDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ludora

BENCHMARK_MAIN();

// Making sprites and backgrounds at run time against decoding the same
// picture with the image library alone: sprite_add of a 1024 x 1024 PNG
// cut into 8 strips (decode, treatments, mask, textures on the null
// device), and background_create_gradient of 1024 x 1024 for each kind.
// Each figure is the best of several rounds.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_bytes.h"
#include "base/png.h"
#include "script/functions.h"
#include "shell/context.h"

using namespace ludora;

namespace {

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

template <class F>
double Best(int rounds, F&& f) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, Seconds(t0, std::chrono::steady_clock::now()));
  }
  return best;
}

// Art-like pixels: smooth colours, a transparent frame around each strip.
TBitmap32 Picture(int w, int h) {
  TBitmap32 image;
  image.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = image.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>((x ^ y) & 0xF0);
      p[3] = (x % 128 < 8 || y < 8 || y >= h - 8) ? 0 : 255;
    }
  return image;
}

RValue Call(GameContext& game, const char* name, std::vector<RValue> args) {
  const BuiltinFunction& f = Functions().At(Functions().Find(name));
  BuiltinCall call{game, nullptr, nullptr, static_cast<int>(args.size()), args.data()};
  RValue result;
  f.handler(call, result);
  return result;
}

}  // namespace

int main() {
  const std::string file = (std::filesystem::temp_directory_path() / "ludora_bench_strip.png").string();
  if (!SavePng(Picture(1024, 1024), file)) return 1;
  std::vector<uint8_t> bytes;
  ReadRegularFile(file, bytes);

  GameContext game;
  const double decode = Best(10, [&] { (void)DecodeImage(bytes.data(), bytes.size()); });
  const double add = Best(10, [&] {
    const RValue s = Call(game, "sprite_add", {RValue(file), 8.0, 0.0, 0.0, 0.0, 0.0});
    Call(game, "sprite_delete", {s});
  });
  std::printf("sprite_add 1024x1024 strip of 8: %.2f ms, decoding alone %.2f ms, ratio %.2f\n", add * 1e3,
              decode * 1e3, add / decode);
  for (int kind = 0; kind < 12; ++kind) {
    const double gradient = Best(5, [&] {
      const RValue b = Call(game, "background_create_gradient", {1024.0, 1024.0, 0.0, 16777215.0, double(kind)});
      Call(game, "background_delete", {b});
    });
    std::printf("background_create_gradient 1024x1024 kind %2d: %.2f ms, ratio to decoding %.2f\n", kind,
                gradient * 1e3, gradient / decode);
  }
  std::filesystem::remove(file);
  return 0;
}

// Sprites drawn per frame on the real device (offscreen headless), against
// a minimal SDL + OpenGL program drawing the same quads, in the same run:
// 1,000 and 10,000 sprites of four images, grouped by image and in random
// order (as a game's depth order interleaves the instances of its objects).
// Ours go through the draw_sprite built-in, the device's batches and the
// present; the reference builds its quads once and sends them as one
// buffer, one texture and one draw call per frame. Both are timed until
// all their drawing is finished. Prints frames per second, our share of
// the reference's, and our draw calls per frame; the first rows are an
// empty frame (clear and present). With --window our frames are shown in
// the window as a player's are (the reference always swaps its window).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "graphics/device_life.h"
#include "graphics/gl_library.h"
#include "graphics/graphics_state.h"
#include "resources/image_resources.h"
#include "script/functions.h"
#include "shell/context.h"

#include "offscreen_game.h"

namespace ludora {
namespace {

constexpr int kSprites = 4, kSize = 16, kWidth = 640, kHeight = 480;

TBitmap32 SpriteImage(int s) {
  TBitmap32 image;
  image.Resize(kSize, kSize);
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * (s + 1));
  return image;
}

struct Sprite {
  int image;
  double x, y;
};

std::vector<Sprite> Layout(int count, bool random) {
  std::vector<Sprite> list;
  for (int i = 0; i < count; ++i) list.push_back({i * kSprites / count, double((i * 37) % 624), double((i * 53) % 464)});
  if (random) std::shuffle(list.begin(), list.end(), std::mt19937(7));
  return list;
}

using Clock = std::chrono::steady_clock;

// Frames per second: the best of a few rounds of `frames` frames, each
// round timed until its drawing is finished, since the machine is shared
// and the least disturbed round is the closest to the cost.
template <class Frame, class Finish>
double FramesPerSecond(int frames, Frame&& frame, Finish&& finish) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const Clock::time_point t0 = Clock::now();
    for (int f = 0; f < frames; ++f) frame();
    finish();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count() / frames);
  }
  return 1 / best;
}

struct Ours {
  double fps = 0;
  int64_t draw_calls = 0;
};

// The game's images packed as at the start of a game.
Ours MeasureOurs(const std::vector<Sprite>& sprites, int frames, bool shown) {
  OffscreenGame scene(shown);
  if (!scene.ok) return {};
  GameContext& game = scene.game;
  for (int s = 0; s < kSprites; ++s) game.res.sprites.Add("spr" + std::to_string(s)).images.push_back(SpriteImage(s));
  FreeAllTextures(game);
  CreateAllTextures(game);
  const BuiltinFunction& draw = Functions().At(Functions().Find("draw_sprite"));
  auto frame = [&] {
    DeviceOf(game)->Clear(0, 1);
    for (const Sprite& s : sprites) {
      RValue args[4] = {RValue(double(s.image)), RValue(0.0), RValue(s.x), RValue(s.y)};
      BuiltinCall call{game, nullptr, nullptr, 4, args};
      RValue result;
      draw.handler(call, result);
    }
    PresentFrame(game);
  };
  frame();
  Ours ours;
  // Reading a pixel back waits for everything drawn.
  ours.fps = FramesPerSecond(frames, frame, [&] { DeviceOf(game)->ReadPixels(kNoTexture, 0, 0, 1, 1); });
  ours.draw_calls = DeviceOf(game)->Stats().last_frame_draw_calls;
  return ours;
}

// --- the reference: a window, one shader, one buffer, one texture ---

constexpr const char* kReferenceVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
out vec2 v_uv;
void main() {
  gl_Position = vec4(position.x / 320.0 - 1.0, 1.0 - position.y / 240.0, 0.0, 1.0);
  v_uv = uv;
})";
constexpr const char* kReferenceFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D image;
out vec4 fragment;
void main() { fragment = texture(image, v_uv); })";

GLuint Shader(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

struct QuadVertex {
  float x, y, u, v;
};

double MeasureReference(const std::vector<Sprite>& sprites, int frames) {
  std::string error;
  auto window = GameWindow::Create(true, kWidth, kHeight, &error);
  if (!window || Gl() == nullptr) return 0;
  const GLuint program = glCreateProgram();
  glAttachShader(program, Shader(GL_VERTEX_SHADER, kReferenceVertex));
  glAttachShader(program, Shader(GL_FRAGMENT_SHADER, kReferenceFragment));
  glLinkProgram(program);
  glUseProgram(program);
  // The four images side by side in one texture.
  std::vector<uint8_t> atlas(size_t(kSize * kSprites) * kSize * 4);
  for (int s = 0; s < kSprites; ++s) {
    const TBitmap32 image = SpriteImage(s);
    for (int y = 0; y < kSize; ++y)
      std::copy_n(image.Pixel(0, y), kSize * 4, atlas.data() + (size_t(y) * kSize * kSprites + size_t(s) * kSize) * 4);
  }
  GLuint texture = 0, vao = 0, buffer = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize * kSprites, kSize, 0, GL_BGRA, GL_UNSIGNED_BYTE, atlas.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  std::vector<QuadVertex> quads;
  for (const Sprite& s : sprites) {
    const float x = float(s.x), y = float(s.y), u0 = float(s.image) / kSprites, u1 = float(s.image + 1) / kSprites;
    const QuadVertex a{x, y, u0, 0}, b{x + kSize, y, u1, 0}, c{x + kSize, y + kSize, u1, 1}, d{x, y + kSize, u0, 1};
    quads.insert(quads.end(), {a, b, c, a, c, d});
  }
  glViewport(0, 0, kWidth, kHeight);
  auto frame = [&] {
    glClear(GL_COLOR_BUFFER_BIT);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(QuadVertex)), quads.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(quads.size()));
    window->Swap();
  };
  frame();
  const double fps = FramesPerSecond(frames, frame, [] { glFinish(); });
  glDeleteBuffers(1, &buffer);
  glDeleteVertexArrays(1, &vao);
  glDeleteTextures(1, &texture);
  glDeleteProgram(program);
  return fps;
}

}  // namespace
}  // namespace ludora

int main(int argc, char** argv) {
  using namespace ludora;
  const bool shown = argc > 1 && std::string(argv[1]) == "--window";
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::printf("%8s %8s %10s %10s %8s %12s\n", "sprites", "order", "fps", "ref fps", "ratio", "draw calls");
  for (int count : {0, 1000, 10000}) {
    for (bool random : {false, true}) {
      const std::vector<Sprite> sprites = Layout(count, random);
      const int frames = count >= 10000 ? 20 : 100;
      const Ours ours = MeasureOurs(sprites, frames, shown);
      const double reference = MeasureReference(sprites, frames);
      if (ours.fps == 0 || reference == 0) {
        std::printf("no OpenGL context\n");
        return 1;
      }
      std::printf("%8d %8s %10.1f %10.1f %8.2f %12lld\n", count, random ? "random" : "grouped", ours.fps, reference,
                  ours.fps / reference, static_cast<long long>(ours.draw_calls));
      std::fflush(stdout);
    }
  }
  return 0;
}

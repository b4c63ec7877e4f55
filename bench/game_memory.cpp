// Peak memory of a game with 64 MiB of images (`ludora --headless --steps 2`)
// against the file and its decoded images plus a minimal SDL + OpenGL
// program (a window, a context and one frame), both measured in the same
// run as the largest resident size of the child process.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "gamefile/game_file.h"
#include "gamefile/record_io.h"
#include "graphics/gl_library.h"
#include "platform/game_window.h"

#include "art_image.h"

using namespace ludora;

namespace {

constexpr int kWidth = 512, kHeight = 256;

// Sprites of four images each, and a room to play.
std::filesystem::path WriteGame(size_t image_bytes, const std::filesystem::path& dir) {
  GameFile game;
  std::mt19937 rng(7);
  const size_t images = image_bytes / (size_t(kWidth) * kHeight * 4);
  for (size_t i = 0; i < images; i += 4) {
    CSprite& s = game.res.sprites.Add("spr_" + std::to_string(i));
    for (int k = 0; k < 4; ++k) s.images.push_back(bench::ArtImage(rng, kWidth, kHeight));
  }
  game.res.rooms.Add("room0");
  game.res.room_order = {0};
  CStream data;
  WriteGameData(data, game);
  const auto path = dir / "images.game";
  std::ofstream out(path, std::ios::binary);
  out << std::string(kGameDataStart, '\0');
  out.write(reinterpret_cast<const char*>(data.Bytes().data()), static_cast<std::streamsize>(data.Size()));
  return path;
}

// The child's peak resident size in bytes.
size_t PeakOf(const char* program, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(program)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    execv(program, argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", program);
    std::exit(1);
  }
  return size_t(usage.ru_maxrss) * 1024;
}

// The reference program: a window with a context, one cleared frame shown.
int ReferenceProgram() {
  std::string error;
  auto window = GameWindow::Create(true, 640, 480, &error);
  if (!window || Gl() == nullptr) return 1;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  window->Swap();
  return 0;
}

double Mib(size_t bytes) { return double(bytes) / 1048576.0; }

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (argc > 1 && std::string(argv[1]) == "--reference") return ReferenceProgram();
  const size_t image_bytes = size_t(64) << 20;
  const auto dir = std::filesystem::temp_directory_path() / ("ludora_bench_memory_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto game = WriteGame(image_bytes, dir);
  const size_t file = std::filesystem::file_size(game);
  const size_t ours = PeakOf(LUDORA_EXE, {"--headless", "--steps", "2", game.string()});
  const size_t reference = PeakOf("/proc/self/exe", {"--reference"});
  std::filesystem::remove_all(dir);
  std::printf("file %.1f MiB, images %.1f MiB, reference program %.1f MiB\n", Mib(file), Mib(image_bytes),
              Mib(reference));
  std::printf("peak %.1f MiB: %.2f x (file + images), %.2f x (reference + file + images)\n", Mib(ours),
              double(ours) / double(file + image_bytes), double(ours) / double(reference + file + image_bytes));
  return 0;
}

// Loading a large game against plain zlib inflation of the same blocks, in
// one run: reading should cost little more than inflating.
#include <chrono>
#include <cstdio>
#include <random>

#include "gamefile/game_file.h"
#include "gamefile/record_io.h"
#include "base/scramble.h"

#include "art_image.h"

using namespace ludora;

namespace {

GameFile MakeLargeGame(size_t image_bytes) {
  GameFile game;
  std::mt19937 rng(7);
  const int w = 512, h = 256;
  size_t images = image_bytes / (w * h * 4) + 1;
  for (size_t i = 0; i < images; i += 4) {
    CSprite& s = game.res.sprites.Add("spr_" + std::to_string(i));
    for (int k = 0; k < 4; ++k) s.images.push_back(bench::ArtImage(rng, w, h));
    s.masks.push_back(TMask{w, h, Rect{0, 0, w - 1, h - 1},
                            std::vector<uint8_t>(static_cast<size_t>(w) * h, 1)});
  }
  CRoom& room = game.res.rooms.Add("room0");
  (void)room;
  game.res.room_order = {0};
  return game;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Everything the loader does after finding the data: descramble, then read
// every section into a fresh context.
void LoadAll(CStream& s) {
  s.Seek(0);
  ReadInt(s);  // magic
  ReadInt(s);  // version
  ReadBool(s);
  Settings settings;
  ReadSettings(s, settings);
  ReadString(s);
  ReadCompressedBlock(s);
  CStream body = DescrambleGameData(s);
  GameFile game;
  ReadBodyPrologue(body, game.header);
  size_t count = 0;
  const BodySection* sections = BodySections(&count);
  for (size_t i = 0; i < count; ++i)
    if (!sections[i].read(body, game.res)) std::fprintf(stderr, "section %zu failed\n", i);
}

// The reference: inflate the compressed slot blocks of the sprite section,
// found by walking the same body.
size_t InflateSpriteBlocks(const CStream& body_bytes, size_t sprites_at) {
  CStream body(body_bytes.Bytes());
  body.Seek(sprites_at);
  ReadInt(body);
  int32_t n = ReadInt(body);
  size_t total = 0;
  for (int32_t i = 0; i < n; ++i) total += ReadCompressedBlock(body).Size();
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 64;
  GameFile game = MakeLargeGame(megabytes << 20);
  CStream file;
  WriteGameData(file, game);
  std::printf("game data: %.1f MB stored, %zu MB of images\n", file.Size() / 1048576.0, megabytes);

  // Locate the sprite section in the plain body for the reference run.
  CStream plain;
  WriteGameBody(plain, game);
  plain.Seek(0);
  GameFile scratch;
  ReadBodyPrologue(plain, scratch.header);
  size_t count = 0;
  const BodySection* sections = BodySections(&count);
  for (size_t i = 0; i < count && std::string(sections[i].text) != "Loading sprites"; ++i)
    sections[i].read(plain, scratch.res);
  size_t sprites_at = plain.Position();

  double best_load = 1e9, best_inflate = 1e9;
  for (int round = 0; round < 3; ++round) {
    CStream copy(file.Bytes());  // the runner reads the file into memory once
    auto t0 = std::chrono::steady_clock::now();
    LoadAll(copy);
    auto t1 = std::chrono::steady_clock::now();
    InflateSpriteBlocks(plain, sprites_at);
    auto t2 = std::chrono::steady_clock::now();
    best_load = std::min(best_load, Seconds(t0, t1));
    best_inflate = std::min(best_inflate, Seconds(t1, t2));
  }
  std::printf("load %.3f s, inflate only %.3f s, ratio %.2f\n", best_load, best_inflate,
              best_load / best_inflate);
  return 0;
}

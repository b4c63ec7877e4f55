// In-memory records of the resources stored in the game data, one struct
// per stored record with every stored field, in stored order. The run-time
// classes of the later subsystems are built on these.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bitmap32.h"
#include "gamefile/world_records.h"

namespace ludora {

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
};

// A collision mask: bits[x * height + y] (column by column).
struct TMask {
  int32_t width = 0;
  int32_t height = 0;
  Rect box;
  std::vector<uint8_t> bits;

  bool Solid(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           bits[static_cast<size_t>(x) * static_cast<size_t>(height) + y];
  }
  bool operator==(const TMask&) const = default;
};

struct CSprite {
  int32_t origin_x = 0;
  int32_t origin_y = 0;
  std::vector<TBitmap32> images;
  bool separate_masks = false;
  std::vector<TMask> masks;  // none without images; else images.size() or 1
  Rect box;                  // derived from the masks
  bool operator==(const CSprite&) const = default;
};

struct CBackground {
  TBitmap32 image;
  bool operator==(const CBackground&) const = default;
};

struct PathPoint {
  double x = 0, y = 0, speed = 100;
  bool operator==(const PathPoint&) const = default;
};

struct CPath {
  int32_t kind = 0;  // 0 straight, 1 smooth
  bool closed = true;
  int32_t precision = 4;
  std::vector<PathPoint> points;
  bool operator==(const CPath&) const = default;
};

struct CScript {
  std::string code;
  bool operator==(const CScript&) const = default;
};

struct Glyph {
  int32_t x = 0, y = 0, width = 0, height = 0, advance = 0, offset = 0;
  bool operator==(const Glyph&) const = default;
};

struct CFont {
  std::string font_name;
  int32_t size = 12;
  bool bold = false;
  bool italic = false;
  int32_t first = 32;
  int32_t last = 127;
  std::array<Glyph, 256> glyphs{};
  int32_t texture_width = 0;
  int32_t texture_height = 0;
  std::vector<uint8_t> texture;  // coverage bytes, rows from the top
  bool operator==(const CFont&) const = default;
};

struct CTrigger {
  std::string name;
  std::string condition;
  int32_t moment = 1;  // 0 middle, 1 beginning, 2 end of the step
  std::string constant_name;
  bool operator==(const CTrigger&) const = default;
};

struct CSound {
  int32_t kind = 0;
  std::string file_type;
  std::string file_name;
  bool has_data = false;
  std::vector<uint8_t> data;
  int32_t effects = 0;
  double volume = 1;
  double pan = 0;
  bool preload = true;
  bool operator==(const CSound&) const = default;
};

}  // namespace ludora

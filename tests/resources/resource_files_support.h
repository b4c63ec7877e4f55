// Sprite and background files as the authoring tool writes them, built
// field by field for the tests and the fuzz corpus.
#pragma once

#include <cstdint>
#include <vector>

#include "base/stream.h"
#include "gamefile/record_io.h"
#include "resources/resource_files.h"

namespace ludora::test {

struct SpriteFileFields {
  int32_t version = kSpriteFileVersion;
  int32_t origin_x = 0, origin_y = 0;
  std::vector<TBitmap32> images;
  int32_t count = -1;  // the stored image count; -1: images.size()
  int32_t shape = 0, tolerance = 0;
  bool separate = false;
  int32_t box_mode = 0;
  int32_t left = 0, right = 0, bottom = 0, top = 0;  // the stored order
};

inline std::vector<uint8_t> SpriteFileBytes(const SpriteFileFields& f) {
  CStream body;
  WriteInt(body, f.version);
  WriteInt(body, f.origin_x);
  WriteInt(body, f.origin_y);
  WriteInt(body, f.count >= 0 ? f.count : static_cast<int32_t>(f.images.size()));
  for (const TBitmap32& image : f.images) WriteBitmap(body, image);
  WriteInt(body, f.shape);
  WriteInt(body, f.tolerance);
  WriteBool(body, f.separate);
  WriteInt(body, f.box_mode);
  for (int32_t v : {f.left, f.right, f.bottom, f.top}) WriteInt(body, v);
  CStream file;
  WriteInt(file, kResourceFileMagic);
  WriteCompressedBlock(file, body);
  return file.TakeBytes();
}

inline std::vector<uint8_t> BackgroundFileBytes(const TBitmap32& image, int32_t version = kBackgroundFileVersion) {
  CStream body;
  WriteInt(body, version);
  WriteBool(body, true);
  for (int i = 0; i < 6; ++i) WriteInt(body, i);
  WriteBitmap(body, image);
  CStream file;
  WriteInt(file, kResourceFileMagic);
  WriteCompressedBlock(file, body);
  return file.TakeBytes();
}

}  // namespace ludora::test

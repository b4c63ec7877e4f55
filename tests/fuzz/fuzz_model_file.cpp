// libFuzzer target: the 3D model file reader over any bytes, then the mesh
// a model of what was read is built into. Neither may crash; the reader
// keeps no more records than the text could hold, and a model written
// and read again reads the same once more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "graphics/d3d_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ludora;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<ModelRecord> records;
  ParseModelFile(text, records);
  if (records.size() > size / 22 + 1) std::abort();
  const MeshData mesh = BuildMesh(records);
  for (const MeshPart& part : mesh.parts) {
    if (part.first + uint64_t(part.count) > mesh.vertices.size()) std::abort();
  }
  std::vector<ModelRecord> once, twice;
  if (!ParseModelFile(ModelFileText(records), once)) std::abort();
  if (!ParseModelFile(ModelFileText(once), twice) || twice != once) std::abort();
  return 0;
}

// Models: lists of recorded primitives, vertices and shapes, their text
// file, and the mesh a model is built into once so that drawing it again
// uploads nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/d3d_types.h"

namespace ludora {

class PrimitiveOutput;

// Kinds: 0 primitive begin, 1 end, 2..9 vertices (with colour, texture
// coordinates and normal as the kind says), 10 block, 11 cylinder, 12
// cone, 13 ellipsoid, 14 wall, 15 floor; values a kind does not use are 0.
struct ModelRecord {
  int kind = 0;
  std::array<double, 10> values{};
  bool operator==(const ModelRecord&) const = default;
};

inline constexpr int kModelFileVersion = 100;

struct Model3d {
  std::vector<ModelRecord> records;
  int mesh = kNoMesh;
  bool mesh_built = false;  // the mesh holds the records as they are
  bool replayed = false;    // too large for a mesh: drawn record by record
  void Append(const ModelRecord& record);
};

// The file text: version, count, one line per record; CR LF line ends,
// numbers with a point whatever the locale.
std::string ModelFileText(const std::vector<ModelRecord>& records);
// Reads a model file's text into `records`. False for a wrong version or a
// damaged record, after which `records` has the announced count with the
// records not read all zero. A count that the text could not hold is
// refused before anything is allocated: `records` stays empty.
bool ParseModelFile(std::string_view text, std::vector<ModelRecord>& records);
// One number as the file writes it.
std::string ModelNumber(double value);

// Replays the records: vertex colours recorded with a colour keep it,
// the others are tinted with the colour of the draw.
void ReplayModel(const std::vector<ModelRecord>& records, PrimitiveOutput& out);

// What a replay emits as mesh vertices and parts, with the builder's rules
// (vertices kept until the next begin, at most 32001). A model whose mesh
// would pass kMaxMeshVertices (a few records of large shapes can ask for
// millions) is not built: `complete` is false and it is drawn as replayed.
inline constexpr size_t kMaxMeshVertices = size_t(1) << 21;
struct MeshData {
  std::vector<Vertex3d> vertices;
  std::vector<MeshPart> parts;
  bool complete = true;
};
MeshData BuildMesh(const std::vector<ModelRecord>& records);

}  // namespace ludora

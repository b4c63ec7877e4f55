// The model table: creating and freeing models, recording into them, their
// files, and drawing them. A missing model makes every function do nothing.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/file_bytes.h"
#include "graphics/d3d_state.h"
#include "graphics/families.h"
#include "library/game_files.h"
#include "shell/context.h"

namespace ludora {
namespace {

// Turns argument 0 into a model, or null for a negative id, one past the table, or an empty slot.
// The negative test must come before the cast to size_t. The pointer leads into the table's own
// storage, so do not keep it across Create, which may grow the table and move its models.
Model3d* ArgModel(BuiltinCall& c) {
  auto& models = D3dOf(c.game).models;
  const int id = ArgInt(c, 0);
  if (id < 0 || size_t(id) >= models.size() || !models[size_t(id)]) return nullptr;
  return &*models[size_t(id)];
}

// Takes the lowest empty slot and grows the table when there is none, so ids are reused. With
// slots 0 and 2 in use, the next two calls return 1 and then 3.
void Create(BuiltinCall& c, RValue& r) {
  auto& models = D3dOf(c.game).models;
  size_t slot = 0;
  while (slot < models.size() && models[slot]) ++slot;
  if (slot == models.size()) models.emplace_back();
  models[slot].emplace();
  r = double(slot);
}

void Destroy(BuiltinCall& c, RValue&) {
  Model3d* model = ArgModel(c);
  if (model == nullptr) return;
  // The mesh id is stored in the model, so the mesh has to be freed before the slot is reset.
  ReleaseModelMesh(c.game, *model);
  D3dOf(c.game).models[size_t(ArgInt(c, 0))].reset();
}

void Clear(BuiltinCall& c, RValue&) {
  Model3d* model = ArgModel(c);
  if (model == nullptr) return;
  // The slot stays in use, so the id remains valid. Releasing the mesh also marks it as not built,
  // and the next draw starts from the records then present.
  ReleaseModelMesh(c.game, *model);
  model->records.clear();
}

// Saving and loading answer nothing to the game; a failed load leaves
// what the file format says (see ParseModelFile).
void Save(BuiltinCall& c, RValue&) {
  Model3d* model = ArgModel(c);
  if (model == nullptr) return;
  const std::string text = ModelFileText(model->records);
  WriteGameFile(c.game, ArgText(c, 1),
                std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void Load(BuiltinCall& c, RValue&) {
  Model3d* model = ArgModel(c);
  if (model == nullptr) return;
  // The old mesh and records go before the file is read, so a file that cannot be read leaves an
  // empty model.
  ReleaseModelMesh(c.game, *model);
  model->records.clear();
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(HostPath(ArgText(c, 1)), bytes)) return;
  ParseModelFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), model->records);
}

void Draw(BuiltinCall& c, RValue&) {
  Model3d* model = ArgModel(c);
  if (model == nullptr) return;
  DrawModel(c.game, *model, float(ArgReal(c, 1)), float(ArgReal(c, 2)), float(ArgReal(c, 3)), ArgInt(c, 4));
}

// One record of `kKind` holding the arguments after the model id.
template <int kKind>
void Record(BuiltinCall& c, RValue&) {
  Model3d* model = ArgModel(c);
  if (model == nullptr) return;
  ModelRecord record;
  record.kind = kKind;
  // Argument i goes to value i - 1, up to the arguments given or ten values, and the rest stay 0.
  // The longest form has 11 arguments, the id and ten values, which fills the array exactly.
  for (int i = 1; i < c.argc && i <= int(record.values.size()); ++i) record.values[size_t(i - 1)] = ArgReal(c, i);
  model->Append(record);
}

// The argument counts include the model id: 9 for a block means the id and eight values. The
// template numbers are the kinds listed at ModelRecord and have to agree with them.
constexpr BuiltinFunction kFunctions[] = {
    {"d3d_model_create", 0, Create},
    {"d3d_model_destroy", 1, Destroy},
    {"d3d_model_clear", 1, Clear},
    {"d3d_model_save", 2, Save},
    {"d3d_model_load", 2, Load},
    {"d3d_model_draw", 5, Draw},
    {"d3d_model_primitive_begin", 2, Record<0>},
    {"d3d_model_primitive_end", 1, Record<1>},
    {"d3d_model_vertex", 4, Record<2>},
    {"d3d_model_vertex_color", 6, Record<3>},
    {"d3d_model_vertex_texture", 6, Record<4>},
    {"d3d_model_vertex_texture_color", 8, Record<5>},
    {"d3d_model_vertex_normal", 7, Record<6>},
    {"d3d_model_vertex_normal_color", 9, Record<7>},
    {"d3d_model_vertex_normal_texture", 9, Record<8>},
    {"d3d_model_vertex_normal_texture_color", 11, Record<9>},
    {"d3d_model_block", 9, Record<10>},
    {"d3d_model_cylinder", 11, Record<11>},
    {"d3d_model_cone", 11, Record<12>},
    {"d3d_model_ellipsoid", 10, Record<13>},
    {"d3d_model_wall", 9, Record<14>},
    {"d3d_model_floor", 9, Record<15>},
};

}  // namespace

BuiltinFamily D3dModelFunctions() { return kFunctions; }

}  // namespace ludora

// 3D mode without a device: the matrices, the transform stack, the shapes
// as primitives, and models with their file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "graphics/d3d_model.h"
#include "graphics/d3d_projection.h"
#include "graphics/d3d_shapes.h"
#include "graphics/d3d_state.h"
#include "graphics/graphics_state.h"
#include "support/builtin_caller.h"

namespace ludora::test {
namespace {

// Exercises the 3D maths, the transform stack, the shape builders and the model code with no
// renderer behind them. Some tests call the script built-ins through BuiltinCaller and then read
// the state that D3dOf returns; others call the C++ functions directly. Shapes write into a
// PrimitiveOutput that records them, while model records are followed from built-in calls to text,
// back to records and on to a mesh. Within a test the steps build on each other, since the world
// matrix, stack and model slots carry over from call to call.
void ExpectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4);
  EXPECT_NEAR(got.y, want.y, 1e-4);
  EXPECT_NEAR(got.z, want.z, 1e-4);
}

TEST(D3dMatrix, AddedTransformsApplyAfterThoseInForceAndRotateByTheNegatedAngle) {
  BuiltinCaller b;
  b.Call("d3d_transform_set_translation", {10.0, 0.0, 0.0});
  b.Call("d3d_transform_add_rotation_z", {90.0});
  const Matrix4& world = D3dOf(b.game).world;
  // (1, 0) moved to (11, 0), then turned about the origin by -90 degrees.
  ExpectNear(TransformPoint(world, {1, 0, 0}), {0, -11, 0});
  // The axis has length 2 on purpose: the point must keep its distance of 1, so the axis length
  // may not scale the result. The earlier shift by 10 is gone because a set call replaces the
  // world.
  b.Call("d3d_transform_set_rotation_axis", {0.0, 0.0, 2.0, 90.0});
  ExpectNear(TransformPoint(D3dOf(b.game).world, {1, 0, 0}), {0, -1, 0});
  b.Call("d3d_transform_set_scaling", {2.0, 3.0, 4.0});
  // Scaling comes first and takes (0, 1, 0) to (0, 3, 0); the turn by -90 degrees about x then
  // gives (0, 0, -3).
  b.Call("d3d_transform_add_rotation_x", {90.0});
  ExpectNear(TransformPoint(D3dOf(b.game).world, {0, 1, 0}), {0, 0, -3});
}

TEST(D3dMatrix, RoomProjectionsShowTheViewRectangle) {
  // The view matrix is the left factor because it has to apply before the projection.
  const auto clip = [](const ViewProjection& vp, Vec3 p) {
    return TransformPoint(MatrixMultiply(vp.view, vp.projection), p);
  };
  // 2D: room y downwards (clip y falls); depth inside 0..1 for drawing depths.
  const ViewProjection ortho = OrthoRoomProjection(100, 50, 64, 32, 0);
  // The view starts at (100, 50) and measures 64 by 32, so its opposite corner is (164, 82). Depth
  // 0 lands halfway, at 0.5.
  ExpectNear(clip(ortho, {100, 50, 0}), {-1, 1, 0.5});
  ExpectNear(clip(ortho, {164, 82, 0}), {1, -1, 0.5});
  // A larger room depth must give a larger clip z, so that it counts as farther away.
  EXPECT_GT(clip(ortho, {0, 0, 12000}).z, clip(ortho, {0, 0, -13000}).z);
  EXPECT_LT(clip(ortho, {0, 0, 12000}).z, 1.0);
  EXPECT_GT(clip(ortho, {0, 0, -13000}).z, 0.0);
  // The perspective one: the same rectangle at z = 0, room y upwards.
  const ViewProjection persp = PerspectiveRoomProjection(100, 50, 64, 32, 0);
  // The wanted z is the computed one, so these two checks test x and y alone.
  ExpectNear(clip(persp, {100, 50, 0}), {-1, -1, clip(persp, {100, 50, 0}).z});
  ExpectNear(clip(persp, {164, 82, 0}), {1, 1, clip(persp, {164, 82, 0}).z});
  // Turned views turn the up vector: the top middle of a view turned by 90
  // degrees lies on the left edge.
  ExpectNear(clip(OrthoRoomProjection(0, 0, 64, 64, 90), {32, 0, 0}), {-1, 0, 0.5});
}

TEST(D3dStack, PushesStopAt1001AndEmptyStacksLeaveTheWorldAlone) {
  BuiltinCaller b;
  EXPECT_EQ(b.Call("d3d_transform_stack_empty").Real(), 1.0);
  // The world is set to a known translation before each call, so a call that reset it on an empty
  // stack would be noticed.
  for (const char* f : {"d3d_transform_stack_pop", "d3d_transform_stack_top", "d3d_transform_stack_discard"}) {
    b.Call("d3d_transform_set_translation", {1.0, 2.0, 3.0});
    EXPECT_EQ(b.Call(f).Real(), 0.0) << f;
    EXPECT_EQ(D3dOf(b.game).world, MatrixTranslation(1, 2, 3)) << f;
  }
  // The loop makes 1001 pushes that must succeed; the one after it is refused with 0.
  for (int i = 0; i < 1001; ++i) ASSERT_EQ(b.Call("d3d_transform_stack_push").Real(), 1.0) << i;
  EXPECT_EQ(b.Call("d3d_transform_stack_push").Real(), 0.0);
  b.Call("d3d_transform_stack_clear");
  EXPECT_EQ(b.Call("d3d_transform_stack_empty").Real(), 1.0);

  // The world is still the translation (1, 2, 3) from the loop over names, as neither pushing nor
  // clearing alters it. That is what this push saves.
  b.Call("d3d_transform_stack_push");
  b.Call("d3d_transform_set_identity");
  // Top copies the saved matrix back but keeps the entry, which is why the discard below still
  // finds one to remove.
  EXPECT_EQ(b.Call("d3d_transform_stack_top").Real(), 1.0);
  EXPECT_EQ(D3dOf(b.game).world, MatrixTranslation(1, 2, 3));
  b.Call("d3d_transform_set_identity");
  // Discard drops the entry without loading it: the world stays the identity set just before.
  EXPECT_EQ(b.Call("d3d_transform_stack_discard").Real(), 1.0);
  EXPECT_EQ(D3dOf(b.game).world, MatrixIdentity());
  EXPECT_EQ(b.Call("d3d_transform_stack_empty").Real(), 1.0);
}

// What shapes hand on: each primitive's kind and vertices.
struct Recorded {
  int kind;
  std::vector<Vertex3d> vertices;
};
class Recorder final : public PrimitiveOutput {
 public:
  void Begin(int kind) override { list.push_back({kind, {}}); }
  // Needs a Begin first, since back() on an empty list is undefined.
  void Add(const Vertex3d& v) override { list.back().vertices.push_back(v); }
  void End() override {}
  std::vector<Recorded> list;
};

// Reduces a recording to kinds and vertex counts, so a whole shape can be compared with one table
// entry.
std::vector<std::pair<int, size_t>> Shape(const std::vector<Recorded>& list) {
  std::vector<std::pair<int, size_t>> out;
  for (const Recorded& r : list) out.push_back({r.kind, r.vertices.size()});
  return out;
}

TEST(D3dShapes, StepsAreClampedAndEachShapeHasItsFansAndStrips) {
  // Two corners, then the horizontal and vertical texture repeats.
  const ShapeBox box{0, 0, 0, 10, 20, 30, 2, 3};
  const Vertex3d paint;
  using Shape_ = std::vector<std::pair<int, size_t>>;
  struct Case {
    const char* name;
    std::function<void(Recorder&)> draw;
    Shape_ shape;
  };
  // Steps are held to 3..128. A closed fan of n steps has n + 2 vertices and a strip 2 * (n + 1):
  // 200 steps become 128, giving 130 and 258, and 1 becomes 3, giving 5 and 8. A wall whose ends
  // coincide yields no primitive.
  const Case cases[] = {
      {"cylinder 200", [&](Recorder& r) { ShapeCylinder(r, box, true, 200, paint); }, {{6, 130}, {5, 258}, {6, 130}}},
      {"cylinder 1", [&](Recorder& r) { ShapeCylinder(r, box, true, 1, paint); }, {{6, 5}, {5, 8}, {6, 5}}},
      {"open cylinder", [&](Recorder& r) { ShapeCylinder(r, box, false, 4, paint); }, {{5, 10}}},
      {"cone", [&](Recorder& r) { ShapeCone(r, box, true, 4, paint); }, {{5, 10}, {6, 6}}},
      {"ellipsoid 5", [&](Recorder& r) { ShapeEllipsoid(r, box, 5, paint); }, {{5, 12}, {5, 12}, {5, 12}}},
      {"block", [&](Recorder& r) { ShapeBlock(r, box, paint); }, Shape_(6, {6, 4})},
      {"wall", [&](Recorder& r) { ShapeWall(r, box, paint); }, {{6, 4}}},
      {"flat wall", [&](Recorder& r) { ShapeWall(r, {5, 5, 0, 5, 5, 10, 1, 1}, paint); }, {}},
      {"floor", [&](Recorder& r) { ShapeFloor(r, box, paint); }, {{6, 4}}},
  };
  for (const Case& c : cases) {
    Recorder r;
    c.draw(r);
    EXPECT_EQ(Shape(r.list), c.shape) << c.name;
  }
}

TEST(D3dShapes, BlockFacesCarryTheirNormalsAndRepeats) {
  Recorder r;
  ShapeBlock(r, {0, 0, 0, 10, 20, 30, 2, 3}, Vertex3d{});
  // The rows follow the order in which ShapeBlock emits its faces, so changing that order means
  // changing this table.
  const float normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}};
  for (size_t f = 0; f < 6; ++f) {
    for (const Vertex3d& v : r.list[f].vertices) {
      EXPECT_EQ(v.nx, normals[f][0]) << f;
      EXPECT_EQ(v.ny, normals[f][1]) << f;
      EXPECT_EQ(v.nz, normals[f][2]) << f;
    }
  }
  // The first face: (x1, y1) (0, 0), (x1, y2) (0, v), (x2, y2) (h, v), (x2, y1) (h, 0).
  const auto& v = r.list[0].vertices;
  EXPECT_EQ(std::vector<float>({v[0].y, v[0].u, v[0].v, v[1].y, v[1].u, v[1].v, v[2].x, v[2].u, v[2].v}),
            std::vector<float>({0, 0, 0, 20, 0, 3, 10, 2, 3}));
  // A cone's strip pairs start at the apex.
  Recorder cone;
  // The apex sits over the middle of the box at z2, here (5, 5, 8). Index 2 opens the second pair,
  // which shows that the apex is repeated for each pair.
  ShapeCone(cone, {0, 0, 0, 10, 10, 8, 1, 1}, false, 4, Vertex3d{});
  EXPECT_EQ(cone.list[0].vertices[2].x, 5.0f);
  EXPECT_EQ(cone.list[0].vertices[2].z, 8.0f);
  EXPECT_EQ(cone.list[0].vertices[2].nz, 1.0f);
}

class D3dModels : public ::testing::Test, public BuiltinCaller {
 protected:
  std::string Temp(const char* name) { return (std::filesystem::path(::testing::TempDir()) / name).string(); }
  // Binary mode keeps the carriage returns, which the tests compare exactly.
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a load
  // reads it.
  static void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
};

TEST_F(D3dModels, EveryRecordKindSurvivesSaveAndLoad) {
  const double m = Call("d3d_model_create").Real();
  // The position in this table is the record kind the call must produce, from 0 to 15; the number
  // is how many values follow the model argument.
  const std::pair<const char*, int> recorders[] = {
      {"d3d_model_primitive_begin", 1}, {"d3d_model_primitive_end", 0}, {"d3d_model_vertex", 3},
      {"d3d_model_vertex_color", 5}, {"d3d_model_vertex_texture", 5}, {"d3d_model_vertex_texture_color", 7},
      {"d3d_model_vertex_normal", 6}, {"d3d_model_vertex_normal_color", 8}, {"d3d_model_vertex_normal_texture", 8},
      {"d3d_model_vertex_normal_texture_color", 10}, {"d3d_model_block", 8}, {"d3d_model_cylinder", 10},
      {"d3d_model_cone", 10}, {"d3d_model_ellipsoid", 9}, {"d3d_model_wall", 8}, {"d3d_model_floor", 8}};
  for (const auto& [name, count] : recorders) {
    std::vector<RValue> args{RValue(m)};
    // The first value, 4, also serves as a primitive kind. The others, such as -1.1875 and
    // -2.4375, are exact in binary and in four decimals, so saving loses nothing.
    for (int i = 0; i < count; ++i) args.emplace_back(i == 0 ? 4.0 : -1.25 * i + 0.0625);
    CallWith(name, args);
  }
  // A copy, so it stays valid for comparison when models are added or destroyed later.
  const std::vector<ModelRecord> records = D3dOf(game).models[size_t(m)]->records;
  ASSERT_EQ(records.size(), 16u);
  for (size_t k = 0; k < 16; ++k) EXPECT_EQ(records[k].kind, int(k));
  // Kind 13 takes nine values: the last is -9.9375 in slot 8, and the unused slot 9 stays zero.
  EXPECT_EQ(records[13].values[8], -1.25 * 8 + 0.0625);
  EXPECT_EQ(records[13].values[9], 0.0);

  const std::string file = Temp("d3d_model_round_trip.txt");
  Call("d3d_model_save", {m, S(file)});
  const std::string text = ReadAll(file);
  EXPECT_EQ(text.substr(0, 9), "100\r\n16\r\n");
  EXPECT_NE(text.find("\r\n0 4.0000 0.0000 0.0000"), std::string::npos);
  // A coloured vertex has five values, so the sixth is written as zero.
  EXPECT_NE(text.find("\r\n3 4.0000 -1.1875 -2.4375 -3.6875 -4.9375 0.0000"), std::string::npos);
  const double copy = Call("d3d_model_create").Real();
  EXPECT_EQ(copy, m + 1);
  Call("d3d_model_load", {copy, S(file)});
  EXPECT_EQ(D3dOf(game).models[size_t(copy)]->records, records);
  Call("d3d_model_save", {copy, S(file)});
  EXPECT_EQ(ReadAll(file), text);
  std::filesystem::remove(file);

  // A freed slot is the next one handed out; missing models are ignored.
  Call("d3d_model_destroy", {m});
  Call("d3d_model_block", {m, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0});
  Call("d3d_model_draw", {m, 0.0, 0.0, 0.0, -1.0});
  Call("d3d_model_clear", {-1.0});
  EXPECT_EQ(Call("d3d_model_create").Real(), m);
  // Empty means both that the old records are gone and that the block sent to the destroyed model
  // was not kept.
  EXPECT_TRUE(D3dOf(game).models[size_t(m)]->records.empty());
}

TEST(D3dModelFile, NumbersAreFixedWithFourDecimalsWhateverTheirSize) {
  // Ten significant digits are kept: 123456789.123456 becomes 123456789.1 and is padded to four
  // decimals. From 1e10 on, the exponent form takes over, and a tiny negative loses its sign.
  const std::pair<double, const char*> cases[] = {
      {1.5, "1.5000"}, {-0.00001, "0.0000"}, {12345.678912, "12345.6789"}, {123456789.123456, "123456789.1000"},
      {255, "255.0000"}, {1e10, "1.000000000e+10"}, {-3e12, "-3.000000000e+12"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(ModelNumber(value), text) << value;
}

TEST(D3dModelFile, DamagedFilesAreRefused) {
  // A record line is the kind followed by ten values.
  const std::string record = "2 1.0000 2.0000 3.0000 0 0 0 0 0 0 0\r\n";
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    size_t records;
  };
  // A bad header leaves no records. Once the count is accepted the list has that size even if a
  // record fails: the short file announces 2 and ends with 2.
  const Case cases[] = {
      {"sound", "100\r\n2\r\n" + record + record, true, 2},
      {"line feeds and exponents", "100\n1\n2 1e2 2 3 0 0 0 0 0 0 0\n", true, 1},
      {"version 99", "99\r\n1\r\n" + record, false, 0},
      {"empty", "", false, 0},
      {"count beyond the file", "100\r\n2000000000\r\n" + record, false, 0},
      {"negative count", "100\r\n-1\r\n", false, 0},
      {"short record", "100\r\n2\r\n" + record + "2 1 2", false, 2},
      {"not a number", "100\r\n1\r\n2 1 2 x 0 0 0 0 0 0 0\r\n", false, 1},
      {"not finite", "100\r\n1\r\n2 1 2 nan 0 0 0 0 0 0 0\r\n", false, 1},
      {"kind out of range", "100\r\n1\r\n99 1 2 3 0 0 0 0 0 0 0\r\n", false, 1},
      {"decimal comma", "100\r\n1\r\n2 1,5 2 3 0 0 0 0 0 0 0\r\n", false, 1},
  };
  for (const Case& c : cases) {
    std::vector<ModelRecord> records;
    EXPECT_EQ(ParseModelFile(c.text, records), c.ok) << c.name;
    EXPECT_EQ(records.size(), c.records) << c.name;
  }
  // A damaged record leaves the ones before it; those not read are zero.
  std::vector<ModelRecord> records;
  ParseModelFile("100\r\n2\r\n" + record + "2 1 2", records);
  EXPECT_EQ(records[0].values[2], 3.0);
  // The cut record had a kind and two values, yet none of them are kept.
  EXPECT_EQ(records[1], ModelRecord{});
}

TEST_F(D3dModels, ALoadThatFailsReplacesTheRecords) {
  const double m = Call("d3d_model_create").Real();
  // Gives the model a record to lose, so that the empty list proves the load replaced it.
  Call("d3d_model_floor", {m, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 1.0, 1.0});
  const std::string file = Temp("d3d_model_damaged.txt");
  WriteAll(file, "99\r\n1\r\n2 1 2 3 0 0 0 0 0 0 0\r\n");
  Call("d3d_model_load", {m, S(file)});
  EXPECT_TRUE(D3dOf(game).models[size_t(m)]->records.empty());
  // A refused file raises no script error.
  EXPECT_EQ(LastError(), "");
  std::filesystem::remove(file);
  // Filled again, because the failed load has already emptied the model and the next check would
  // otherwise pass regardless.
  Call("d3d_model_floor", {m, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 1.0, 1.0});
  Call("d3d_model_load", {m, S(file)});  // no such file
  EXPECT_TRUE(D3dOf(game).models[size_t(m)]->records.empty());
}

TEST(D3dModelMesh, ReplayKeepsTheBuilderRulesAndTintsUncolouredVertices) {
  std::vector<ModelRecord> records;
  // The values must fit the record's fixed array, as std::copy does not check its length.
  const auto add = [&](int kind, std::initializer_list<double> values) {
    ModelRecord r;
    r.kind = kind;
    std::copy(values.begin(), values.end(), r.values.begin());
    records.push_back(r);
  };
  add(0, {4});
  add(2, {1, 2, 3});
  add(3, {4, 5, 6, 255, 0.5});
  add(2, {7, 8, 9});
  add(1, {});
  add(1, {});  // the vertices stay: drawn again
  add(0, {9});  // not a kind that draws
  add(2, {0, 0, 0});
  add(1, {});
  add(15, {0, 0, 0, 1, 1, 0, 1, 1});
  const MeshData mesh = BuildMesh(records);
  // Two parts come from the repeated end and one from the floor; the primitive of kind 9 adds
  // none.
  ASSERT_EQ(mesh.parts.size(), 3u);
  EXPECT_EQ(mesh.parts[0].kind, 4);
  EXPECT_EQ(mesh.parts[1].count, 3u);
  // Hand-built primitives leave texture repeat off, while shapes such as the floor ask for it.
  EXPECT_FALSE(mesh.parts[1].repeat);
  EXPECT_EQ(mesh.parts[2].kind, 6);
  EXPECT_TRUE(mesh.parts[2].repeat);
  // Tint 1 marks a vertex without a colour of its own, which takes the drawing colour; 0 keeps the
  // recorded one.
  EXPECT_EQ(mesh.vertices[0].tint, 1.0f);
  EXPECT_EQ(mesh.vertices[1].tint, 0.0f);
  EXPECT_EQ(mesh.vertices[1].color, DeviceColor(255, 0.5));
}

}  // namespace
}  // namespace ludora::test

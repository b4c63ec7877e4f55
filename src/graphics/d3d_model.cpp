/*
 * Keeps a model as a list of numbered records and turns it into file text, drawing calls or a
 * mesh. Kinds 0 and 1 begin and end a primitive, 2 to 9 are vertices and 10 to 15 are whole
 * shapes. ReplayModel is the one place that interprets the list: it sends it to a PrimitiveOutput,
 * and BuildMesh passes a Collector as that output to gather everything into one vertex array.
 * Files hold the records, not the mesh.
 */
#include "graphics/d3d_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "graphics/d3d_shapes.h"
#include "graphics/render_device.h"
#include "script/number.h"

namespace ludora {
namespace {

constexpr size_t kRecordGrowth = 32;
constexpr int kLastKind = 15;
// The shortest record line: eleven one-character numbers, ten blanks and
// a line end.
constexpr size_t kShortestRecordLine = 22;

// Reads whitespace-separated numbers.
class Tokens {
 public:
  // Keeps a view, so the text must outlive the reader.
  explicit Tokens(std::string_view text) : text_(text) {}
  // The whole token must be a number: "12x" and "1.5" fail, as does the end of the text.
  bool Integer(int64_t& out) {
    const std::string_view t = Next();
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size();
  }
  bool Real(double& out) {
    std::string_view t = Next();
    // from_chars does not accept a leading plus sign.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // from_chars also reads "inf" and "nan", which the last test refuses.
    return !t.empty() && ec == std::errc() && end == t.data() + t.size() && std::isfinite(out);
  }

 private:
  // Returns an empty view at the end of the text, which both readers treat as failure.
  std::string_view Next() {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (pos_ < text_.size() && space(text_[pos_])) ++pos_;
    const size_t start = pos_;
    while (pos_ < text_.size() && !space(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  std::string_view text_;
  size_t pos_ = 0;
};

// Clamps to the range where doubles hold every whole number, then keeps the low 24 bits, so -1
// becomes 0xFFFFFF. Infinities and NaN become black.
uint32_t ColorValue(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<uint32_t>(RoundClamped(v, -(int64_t(1) << 53), int64_t(1) << 53)) & 0xFFFFFFu;
}
double AlphaValue(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }
// The lower bound is -2147483647, so negating the result cannot overflow.
int IntValue(double v) {
  return static_cast<int>(RoundClamped(v, -(int64_t(1) << 31) + 1, (int64_t(1) << 31) - 1));
}

// The vertex of records 2..9: position, then the normal (6..9), texture
// coordinates (4, 5, 8, 9) and colour with alpha (the odd kinds).
Vertex3d RecordVertex(const ModelRecord& r) {
  const auto& v = r.values;
  Vertex3d out;
  out.x = float(v[0]), out.y = float(v[1]), out.z = float(v[2]);
  // Walks past the parts this kind has. Kind 3 finds its colour at 3 and alpha at 4; kind 9 has
  // the normal at 3 to 5, texture at 6 and 7, colour at 8 and alpha at 9.
  size_t next = 3;
  if (r.kind >= 6) {
    out.nx = float(v[3]), out.ny = float(v[4]), out.nz = float(v[5]);
    next = 6;
  }
  if (r.kind == 4 || r.kind == 5 || r.kind == 8 || r.kind == 9) {
    out.u = float(v[next]), out.v = float(v[next + 1]);
    next += 2;
  }
  if (r.kind % 2 == 1) {
    out.color = DeviceColor(ColorValue(v[next]), AlphaValue(v[next + 1]));
  } else {
    // Even kinds carry no colour, so the vertex is marked with tint, like the paint of the shapes.
    out.tint = 1;
  }
  return out;
}

// Collects one primitive at a time in the builder; End copies it to the shared array and records
// where it lies.
class Collector final : public PrimitiveOutput {
 public:
  void Begin(int kind) override { builder_.Begin(kind, -1); }
  void Add(const Vertex3d& v) override { builder_.Add(v); }
  void End() override {
    // Primitives of an unknown kind or without vertices are dropped, and after an overflow
    // everything that follows is too.
    if (builder_.kind < 1 || builder_.kind > 6 || builder_.vertices.empty() || !data.complete) return;
    if (data.vertices.size() + builder_.vertices.size() > kMaxMeshVertices) {
      // A model that is too large gives no mesh rather than part of one. The flag is cleared after
      // the reset, which would otherwise overwrite it.
      data = MeshData{};
      data.complete = false;
      return;
    }
    // Must be read before the insert: after a part of 3 vertices, a part of 4 gets first 3 and
    // count 4.
    const auto first = uint32_t(data.vertices.size());
    data.vertices.insert(data.vertices.end(), builder_.vertices.begin(), builder_.vertices.end());
    data.parts.push_back({builder_.kind, first, uint32_t(builder_.vertices.size()), in_shape_});
  }
  // Primitives ended between these two calls are marked as belonging to a shape.
  void ShapeBegin() override { in_shape_ = true; }
  void ShapeEnd() override { in_shape_ = false; }
  MeshData data;

 private:
  PrimitiveBuilder builder_;
  bool in_shape_ = false;
};

}  // namespace

void Model3d::Append(const ModelRecord& record) {
  if (records.size() == records.capacity()) records.reserve(records.size() + kRecordGrowth);
  records.push_back(record);
  // The mesh no longer matches the records. Other code that changes the list must clear this flag
  // too.
  mesh_built = false;
}

std::string ModelNumber(double value) {
  char buffer[64];
  // Also turns negative zero into plain zero.
  if (value == 0 || !std::isfinite(value)) value = 0;
  // Ten significant digits, shown with four decimals; magnitudes that need
  // more digits before the point are written with an exponent.
  if (std::fabs(value) >= 1e10) {
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 9).ptr);
  }
  // Rounds twice on purpose: 123456789.123456 first becomes 1.234567891e+08 and is then written as
  // 123456789.1000.
  const auto digits = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 9);
  double rounded = 0;
  std::from_chars(buffer, digits.ptr, rounded);
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 4).ptr;
  std::string text(buffer, end);
  // Small negative values such as -0.00001 round to this and lose their sign.
  if (text == "-0.0000") text.erase(0, 1);
  return text;
}

std::string ModelFileText(const std::vector<ModelRecord>& records) {
  std::string out = std::to_string(kModelFileVersion) + "\r\n" + std::to_string(records.size()) + "\r\n";
  for (const ModelRecord& r : records) {
    out += std::to_string(r.kind);
    // Writes all the values, used by the kind or not, because the parser expects the same number
    // on each line.
    for (double v : r.values) out += ' ' + ModelNumber(v);
    out += "\r\n";
  }
  return out;
}

bool ParseModelFile(std::string_view text, std::vector<ModelRecord>& records) {
  records.clear();
  Tokens tokens(text);
  int64_t version = 0, count = 0;
  if (!tokens.Integer(version) || version != kModelFileVersion) return false;
  // Checks the count against the length of the text before memory is reserved for it: 2200
  // characters allow at most 101 records. The extra one allows for a last line without its line
  // end.
  if (!tokens.Integer(count) || count < 0 || uint64_t(count) > text.size() / kShortestRecordLine + 1) return false;
  // From here on a failure leaves the list partly filled, so the caller must not use it when the
  // result is false.
  records.resize(size_t(count));
  for (ModelRecord& r : records) {
    ModelRecord read;
    int64_t kind = 0;
    if (!tokens.Integer(kind) || kind < 0 || kind > kLastKind) return false;
    read.kind = int(kind);
    for (double& v : read.values) {
      if (!tokens.Real(v)) return false;
    }
    r = read;
  }
  return true;
}

void ReplayModel(const std::vector<ModelRecord>& records, PrimitiveOutput& out) {
  Vertex3d paint;
  paint.tint = 1;
  for (const ModelRecord& r : records) {
    const auto& v = r.values;
    // Built for each record, but its values are a box only for the shape kinds.
    const ShapeBox box{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    switch (r.kind) {
      case 0: out.Begin(IntValue(v[0])); break;
      case 1: out.End(); break;
      case 10: ShapeBlock(out, box, paint); break;
      case 11: ShapeCylinder(out, box, v[8] >= 0.5, IntValue(v[9]), paint); break;
      case 12: ShapeCone(out, box, v[8] >= 0.5, IntValue(v[9]), paint); break;
      // The ellipsoid has no flag, so its whole number is value 8, not 9 as for the cylinder and
      // cone.
      case 13: ShapeEllipsoid(out, box, IntValue(v[8]), paint); break;
      case 14: ShapeWall(out, box, paint); break;
      case 15: ShapeFloor(out, box, paint); break;
      default:
        // Append does not check kinds, so unknown ones can arrive here and are skipped.
        if (r.kind >= 2 && r.kind <= 9) out.Add(RecordVertex(r));
        break;
    }
  }
}

MeshData BuildMesh(const std::vector<ModelRecord>& records) {
  Collector collector;
  ReplayModel(records, collector);
  // The move is needed because data is a member, which a return would otherwise copy. Callers
  // should check its complete flag, since a model over the limit comes back empty.
  return std::move(collector.data);
}

}  // namespace ludora

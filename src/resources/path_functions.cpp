// The path resource functions: thin layers over the path table and the
// control-point edits of resources/path.h. Getters of a missing path give
// -1; edits of a missing path do nothing unless an error is named. The
// polyline follows every edit by itself (PathGeometryOf).
#include <string>

#include "resources/families.h"
#include "resources/path.h"
#include "resources/resource_tables.h"
#include "script/messages.h"
#include "shell/context.h"

namespace ludora {
namespace {

inline constexpr std::string_view kNewPathPrefix = "__newpath";

// Null when the table has no such path, so callers must test it. The pointer leads to the record
// itself, and edits through it take effect directly.
CPath* PathArg(BuiltinCall& c, int i = 0) { return c.game.res.paths.Get(ArgInt(c, i)); }

void Exists(BuiltinCall& c, RValue& r) { r = PathArg(c) != nullptr ? 1.0 : 0.0; }

void Name(BuiltinCall& c, RValue& r) { r = RValue(ResourceName(c.game.res.paths, ArgInt(c, 0))); }

// Holds the shared rule for a missing path, so the callbacks can assume a record. A coordinate may
// be -1 as well, which makes path_exists the clear way for a script to tell the two apart.
template <class Get>
void Getter(BuiltinCall& c, RValue& r, Get&& get) {
  const CPath* p = PathArg(c);
  r = p != nullptr ? get(*p) : -1.0;
}

// Reads the derived polyline instead of the record, so a smoothed path reports the length of its
// curve, rebuilt first if the record has changed.
void Length(BuiltinCall& c, RValue& r) {
  const PathGeometry* g = PathGeometryOf(c.game, ArgInt(c, 0));
  r = g != nullptr ? g->length : -1.0;
}
void Kind(BuiltinCall& c, RValue& r) { Getter(c, r, [](const CPath& p) { return double(p.kind); }); }
void Closed(BuiltinCall& c, RValue& r) { Getter(c, r, [](const CPath& p) { return p.closed ? 1.0 : 0.0; }); }
void Precision(BuiltinCall& c, RValue& r) { Getter(c, r, [](const CPath& p) { return double(p.precision); }); }
void Number(BuiltinCall& c, RValue& r) { Getter(c, r, [](const CPath& p) { return double(p.points.size()); }); }

// The member pointer selects the field, letting one body serve x, y and speed. A bad point index
// on an existing path yields GetPathPoint's defaults (0, 0 and speed 1), not -1.
template <double PathPoint::*F>
void PointValue(BuiltinCall& c, RValue& r) {
  Getter(c, r, [&](const CPath& p) { return GetPathPoint(p, ArgInt(c, 1)).*F; });
}

// Unlike PointValue, the second argument is a position from 0 to 1 along the polyline, not a point
// number. On a path without points PositionAt supplies 0, 0 and speed 100.
template <double PathSample::*F>
void SampleValue(BuiltinCall& c, RValue& r) {
  const PathGeometry* g = PathGeometryOf(c.game, ArgInt(c, 0));
  r = g != nullptr ? PositionAt(*g, ArgReal(c, 1)).*F : -1.0;
}

// The edit runs only for an existing path, and the callbacks convert their remaining arguments
// inside it, so a missing path skips those conversions too.
template <class Edit>
void Change(BuiltinCall& c, Edit&& edit) {
  if (CPath* p = PathArg(c)) edit(*p);
}

void SetKind(BuiltinCall& c, RValue&) { Change(c, [&](CPath& p) { SetPathKind(p, ArgInt(c, 1)); }); }
// Written straight into the record; the comparison in PathGeometryOf notices it, so no cache call
// is needed.
void SetClosed(BuiltinCall& c, RValue&) { Change(c, [&](CPath& p) { p.closed = ArgBool(c, 1); }); }
void SetPrecision(BuiltinCall& c, RValue&) { Change(c, [&](CPath& p) { SetPathPrecision(p, ArgInt(c, 1)); }); }

void Add(BuiltinCall& c, RValue& r) { r = static_cast<double>(NewResource(c.game.res.paths, kNewPathPrefix)); }

void Duplicate(BuiltinCall& c, RValue& r) {
  resources_detail::DuplicateArgument(c, r, c.game.res.paths, kNewPathPrefix, msg::kDuplicateMissingPath);
}

void Assign(BuiltinCall& c, RValue&) { resources_detail::AssignArguments(c, c.game.res.paths, msg::kAssignPathFailed); }

void Append(BuiltinCall& c, RValue&) {
  // Both paths are looked up before either test; if both are missing, the destination is the one
  // reported. The two pointers are equal when a path is appended to itself, which AppendPath
  // handles by copying the points first.
  CPath* p = PathArg(c, 0);
  const CPath* other = PathArg(c, 1);
  if (p == nullptr) return ReportRunError(c, msg::kAppendToMissingPath);
  if (other == nullptr) return ReportRunError(c, msg::kAppendMissingPath);
  AppendPath(*p, *other);
}

void Delete(BuiltinCall& c, RValue&) {
  // The cached polyline is left in place. PathGeometryOf looks up the record first, so it gives
  // null for the deleted path, and a new record at that index is compared with the cached source
  // before use.
  if (!DeleteResource(c.game.res.paths, ArgInt(c, 0))) ReportRunError(c, msg::kDeleteMissingPath);
}

void AddPoint(BuiltinCall& c, RValue&) {
  // The new point's index, which AddPathPoint returns, is not passed on to the script.
  Change(c, [&](CPath& p) { AddPathPoint(p, ArgReal(c, 1), ArgReal(c, 2), ArgReal(c, 3)); });
}
void InsertPoint(BuiltinCall& c, RValue&) {
  // The point goes in before the given index, and an index equal to the number of points appends.
  // Others outside the range are ignored without an error.
  Change(c, [&](CPath& p) { InsertPathPoint(p, ArgInt(c, 1), ArgReal(c, 2), ArgReal(c, 3), ArgReal(c, 4)); });
}
void ChangePoint(BuiltinCall& c, RValue&) {
  Change(c, [&](CPath& p) { ChangePathPoint(p, ArgInt(c, 1), ArgReal(c, 2), ArgReal(c, 3), ArgReal(c, 4)); });
}
// Later points move down by one, so a script deleting several by number should go from the highest
// to the lowest.
void DeletePoint(BuiltinCall& c, RValue&) { Change(c, [&](CPath& p) { DeletePathPoint(p, ArgInt(c, 1)); }); }
// Kind, closed flag and precision survive; only the points go.
void ClearPoints(BuiltinCall& c, RValue&) { Change(c, [](CPath& p) { p.points.clear(); }); }

void Reverse(BuiltinCall& c, RValue&) { Change(c, ReversePath); }
void Mirror(BuiltinCall& c, RValue&) { Change(c, MirrorPath); }
void Flip(BuiltinCall& c, RValue&) { Change(c, FlipPath); }
void Rotate(BuiltinCall& c, RValue&) { Change(c, [&](CPath& p) { RotatePath(p, ArgReal(c, 1)); }); }
// Scaling is about the centre of the control points: factors of 1 change nothing, and -1 mirrors
// that axis.
void Scale(BuiltinCall& c, RValue&) { Change(c, [&](CPath& p) { ScalePath(p, ArgReal(c, 1), ArgReal(c, 2)); }); }
void Shift(BuiltinCall& c, RValue&) { Change(c, [&](CPath& p) { ShiftPath(p, ArgReal(c, 1), ArgReal(c, 2)); }); }

// Script name, argument count and handler. The count has to cover the highest argument the handler
// reads: path_insert_point declares 5 because InsertPoint reads arguments 0 to 4.
constexpr BuiltinFunction kFunctions[] = {
    {"path_exists", 1, Exists},
    {"path_name", 1, Name},
    {"path_get_name", 1, Name},
    {"path_get_length", 1, Length},
    {"path_get_kind", 1, Kind},
    {"path_get_closed", 1, Closed},
    {"path_get_precision", 1, Precision},
    {"path_get_number", 1, Number},
    {"path_get_point_x", 2, PointValue<&PathPoint::x>},
    {"path_get_point_y", 2, PointValue<&PathPoint::y>},
    {"path_get_point_speed", 2, PointValue<&PathPoint::speed>},
    {"path_get_x", 2, SampleValue<&PathSample::x>},
    {"path_get_y", 2, SampleValue<&PathSample::y>},
    {"path_get_speed", 2, SampleValue<&PathSample::speed>},
    {"path_set_kind", 2, SetKind},
    {"path_set_closed", 2, SetClosed},
    {"path_set_precision", 2, SetPrecision},
    {"path_add", 0, Add},
    {"path_duplicate", 1, Duplicate},
    {"path_assign", 2, Assign},
    {"path_append", 2, Append},
    {"path_delete", 1, Delete},
    {"path_add_point", 4, AddPoint},
    {"path_insert_point", 5, InsertPoint},
    {"path_change_point", 5, ChangePoint},
    {"path_delete_point", 2, DeletePoint},
    {"path_clear_points", 1, ClearPoints},
    {"path_reverse", 1, Reverse},
    {"path_mirror", 1, Mirror},
    {"path_flip", 1, Flip},
    {"path_rotate", 2, Rotate},
    {"path_scale", 3, Scale},
    {"path_shift", 3, Shift},
};

}  // namespace

BuiltinFamily PathFunctions() { return kFunctions; }

}  // namespace ludora

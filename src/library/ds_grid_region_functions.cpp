// Grid functions over an area: rectangles (rounded corners in any order),
// disks (real centre and radius) and rectangles of another grid.
#include "library/ds_functions.h"
#include "library/families.h"

namespace ludora {

using namespace library_detail;

namespace {

// The rectangle of arguments i .. i + 3.
GridArea RectangleArg(BuiltinCall& c, const DsGrid& g, int i) {
  // The rectangle is clipped to g, so g must be the grid whose cells the area will visit.
  return g.Rectangle(ArgInteger(c, i), ArgInteger(c, i + 1), ArgInteger(c, i + 2), ArgInteger(c, i + 3));
}

// The disk of arguments i .. i + 2.
GridArea DiskArg(BuiltinCall& c, const DsGrid& g, int i) {
  // Centre and radius stay unrounded, so a disk may be centred between cells.
  return g.Disk(ArgReal(c, i), ArgReal(c, i + 1), ArgReal(c, i + 2));
}

using AreaArg = GridArea (*)(BuiltinCall&, const DsGrid&, int);

// The area's arguments follow the id; the value, where there is one, follows the area.
template <AreaArg Area, int kValueArg, CellOp Op>
void CombineArea(BuiltinCall& c, RValue&) {
  // The area starts at argument 1, after the id. A rectangle fills 1 to 4 and puts the value at 5;
  // a disk fills 1 to 3 and puts it at 4. kValueArg has to agree with Area in each table row.
  if (DsGrid* g = StructureArg<DsGrid>(c)) g->CombineArea(Area(c, *g, 1), Op, Arg(c, kValueArg));
}

template <CellOp Op>
void CombineGridRegion(BuiltinCall& c, RValue&) {
  // Argument 0 is the grid written to and argument 1 the one read; nothing changes unless both
  // exist.
  DsGrid* target = StructureArg<DsGrid>(c, 0);
  if (!target) return;
  const DsGrid* source = StructureArg<DsGrid>(c, 1);
  if (!source) return;
  // Arguments 2 to 5 are clipped to the source, not the target, since they name cells to read.
  // Arguments 6 and 7 place the corner in the target, where CombineGridRegion does its own
  // cutting.
  target->CombineGridRegion(*source, RectangleArg(c, *source, 2), ArgInteger(c, 6), ArgInteger(c, 7), Op);
}

// The member pointer picks one field of the statistics, which are gathered together on each call.
// An area without reals therefore gives 0 for sum and mean, but -1e8 for max and 1e8 for min.
template <AreaArg Area, double GridStats::*Field>
void Statistic(BuiltinCall& c, RValue& r) {
  if (const DsGrid* g = StructureArg<DsGrid>(c)) r = g->Statistics(Area(c, *g, 1)).*Field;
}

enum class Found { kExists, kX, kY };

// value_exists gives 1 or 0; value_x and value_y give the coordinate, and 0
// when there is no such cell.
template <AreaArg Area, int kValueArg, Found What>
void FindValue(BuiltinCall& c, RValue& r) {
  const DsGrid* g = StructureArg<DsGrid>(c);
  if (!g) return;
  // The x and y forms run the same search separately and agree because both stop at the first
  // match, column by column. With matches at (2, 0) and (1, 5) they give 1 and 5.
  const auto cell = g->FindValue(Area(c, *g, 1), Arg(c, kValueArg), OrderOf(c));
  // The result is left untouched here, so the 0 for "not found" is the value r holds on entry. A
  // match in column or row 0 gives 0 as well; only the exists form tells the two apart.
  if (!cell) return;
  switch (What) {
    case Found::kExists: r = 1.0; break;
    case Found::kX: r = static_cast<double>(cell->first); break;
    case Found::kY: r = static_cast<double>(cell->second); break;
  }
}

// These have to be constant expressions to serve as template arguments below.
constexpr AreaArg kRect = RectangleArg;
constexpr AreaArg kDisk = DiskArg;

// The value is the last argument, so in the rows that take one kValueArg is the count less one: 5
// of 6 for rectangles, 4 of 5 for disks. The grid region rows count two ids, four corners and two
// target coordinates, 8 in all.
constexpr BuiltinFunction kFunctions[] = {
    {"ds_grid_set_region", 6, CombineArea<kRect, 5, CellOp::kSet>},
    {"ds_grid_add_region", 6, CombineArea<kRect, 5, CellOp::kAdd>},
    {"ds_grid_multiply_region", 6, CombineArea<kRect, 5, CellOp::kMultiply>},
    {"ds_grid_set_disk", 5, CombineArea<kDisk, 4, CellOp::kSet>},
    {"ds_grid_add_disk", 5, CombineArea<kDisk, 4, CellOp::kAdd>},
    {"ds_grid_multiply_disk", 5, CombineArea<kDisk, 4, CellOp::kMultiply>},
    {"ds_grid_set_grid_region", 8, CombineGridRegion<CellOp::kSet>},
    {"ds_grid_add_grid_region", 8, CombineGridRegion<CellOp::kAdd>},
    {"ds_grid_multiply_grid_region", 8, CombineGridRegion<CellOp::kMultiply>},
    {"ds_grid_get_sum", 5, Statistic<kRect, &GridStats::sum>},
    {"ds_grid_get_max", 5, Statistic<kRect, &GridStats::max>},
    {"ds_grid_get_min", 5, Statistic<kRect, &GridStats::min>},
    {"ds_grid_get_mean", 5, Statistic<kRect, &GridStats::mean>},
    {"ds_grid_get_disk_sum", 4, Statistic<kDisk, &GridStats::sum>},
    {"ds_grid_get_disk_max", 4, Statistic<kDisk, &GridStats::max>},
    {"ds_grid_get_disk_min", 4, Statistic<kDisk, &GridStats::min>},
    {"ds_grid_get_disk_mean", 4, Statistic<kDisk, &GridStats::mean>},
    {"ds_grid_value_exists", 6, FindValue<kRect, 5, Found::kExists>},
    {"ds_grid_value_x", 6, FindValue<kRect, 5, Found::kX>},
    {"ds_grid_value_y", 6, FindValue<kRect, 5, Found::kY>},
    {"ds_grid_value_disk_exists", 5, FindValue<kDisk, 4, Found::kExists>},
    {"ds_grid_value_disk_x", 5, FindValue<kDisk, 4, Found::kX>},
    {"ds_grid_value_disk_y", 5, FindValue<kDisk, 4, Found::kY>},
};

}  // namespace

BuiltinFamily DsGridRegionFunctions() { return kFunctions; }

}  // namespace ludora

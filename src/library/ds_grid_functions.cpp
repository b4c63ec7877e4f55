// Grids of the game's data structures: the grid as a whole and single
// cells. Coordinates are rounded.
#include "library/ds_functions.h"
#include "library/families.h"

namespace ludora {

using namespace library_detail;

namespace {

// A grid size from arguments i and i + 1; reports a negative or huge one.
bool SizeArgs(BuiltinCall& c, int i, int64_t& w, int64_t& h) {
  // Both outputs are written before the check, so after a false return they hold the rejected size
  // and callers must not use them.
  w = ArgInteger(c, i);
  h = ArgInteger(c, i + 1);
  if (DsGrid::ValidSize(w, h)) return true;
  ReportRunError(c, msg::kGridSizeOutOfRange);
  return false;
}

// The size is checked before the grid is built because the sizing constructor accepts only what
// ValidSize passes. A rejected size gives -1 in place of an id, and no grid is added to the table.
void Create(BuiltinCall& c, RValue& r) {
  int64_t w, h;
  if (!SizeArgs(c, 0, w, h)) {
    r = -1.0;
    return;
  }
  r = static_cast<double>(DataStructuresOf(c.game).Table<DsGrid>().Add(DsGrid(w, h)));
}

void Resize(BuiltinCall& c, RValue&) {
  DsGrid* g = StructureArg<DsGrid>(c);
  int64_t w, h;
  // The grid is looked up first, so with no grid the size is neither read nor reported.
  if (g && SizeArgs(c, 1, w, h)) g->Resize(w, h);
}

void Width(BuiltinCall& c, RValue& r) {
  if (const DsGrid* g = StructureArg<DsGrid>(c)) r = static_cast<double>(g->Width());
}

void Height(BuiltinCall& c, RValue& r) {
  if (const DsGrid* g = StructureArg<DsGrid>(c)) r = static_cast<double>(g->Height());
}

void Clear(BuiltinCall& c, RValue&) {
  if (DsGrid* g = StructureArg<DsGrid>(c)) g->Clear(Arg(c, 1));
}

// The operation is a template parameter so that set, add and multiply each get a plain function
// for the table. Adding 3 to a cell holding "a" leaves 3, since mixed kinds take the new value.
template <CellOp Op>
void CombineOne(BuiltinCall& c, RValue&) {
  if (DsGrid* g = StructureArg<DsGrid>(c)) g->Combine(ArgInteger(c, 1), ArgInteger(c, 2), Op, Arg(c, 3));
}

// A cell outside the grid reads as the real 0, just like a cell that holds 0.
void Get(BuiltinCall& c, RValue& r) {
  if (const DsGrid* g = StructureArg<DsGrid>(c)) r = g->Get(ArgInteger(c, 1), ArgInteger(c, 2));
}

void Shuffle(BuiltinCall& c, RValue&) {
  if (DsGrid* g = StructureArg<DsGrid>(c)) g->Shuffle(GameRandom(c));
}

// Each count includes the id where there is one: ds_grid_set takes id, x, y and value, so 4, and
// its handler reads up to index 3.
constexpr BuiltinFunction kFunctions[] = {
    {"ds_grid_create", 2, Create},
    {"ds_grid_destroy", 1, DestroyStructure<DsGrid>},
    {"ds_grid_copy", 2, CopyStructure<DsGrid>},
    {"ds_grid_resize", 3, Resize},
    {"ds_grid_width", 1, Width},
    {"ds_grid_height", 1, Height},
    {"ds_grid_clear", 2, Clear},
    {"ds_grid_set", 4, CombineOne<CellOp::kSet>},
    {"ds_grid_add", 4, CombineOne<CellOp::kAdd>},
    {"ds_grid_multiply", 4, CombineOne<CellOp::kMultiply>},
    {"ds_grid_get", 3, Get},
    {"ds_grid_shuffle", 1, Shuffle},
    {"ds_grid_write", 1, WriteStructure<DsGrid>},
    {"ds_grid_read", 2, ReadStructure<DsGrid>},
};

}  // namespace

BuiltinFamily DsGridFunctions() { return kFunctions; }

}  // namespace ludora

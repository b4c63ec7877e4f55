// The comparison precision shared by every kind of data structure, and the
// helpers of ds_functions.h.
#include "library/ds_functions.h"

#include <cmath>

#include "library/families.h"
#include "library/random.h"

namespace ludora {
namespace library_detail {

RandomBelowFn GameRandom(BuiltinCall& c) {
  GameContext& game = c.game;
  return [&game](uint32_t n) { return RandomBelow(game, n); };
}

void ReportReadOutcome(BuiltinCall& c, ReadOutcome outcome) {
  if (outcome == ReadOutcome::kCorrupt) ReportRunError(c, msg::kDataStructureTextCorrupt);
}

}  // namespace library_detail

namespace {

void SetPrecision(BuiltinCall& c, RValue&) { DataStructuresOf(c.game).order.precision = std::fabs(ArgReal(c, 0)); }

constexpr BuiltinFunction kFunctions[] = {
    {"ds_set_precision", 1, SetPrecision},
};

}  // namespace

BuiltinFamily DsGeneralFunctions() { return kFunctions; }

}  // namespace ludora

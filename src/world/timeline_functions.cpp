// The time-line resource functions. Moments are prepared when code adds
// to them (a compilation error is fatal, as for the game's own actions);
// clearing or deleting drops what the step loop compiled, and a moment that
// is running keeps its actions until it ends.
#include <string>

#include "resources/resource_tables.h"
#include "resources/timeline.h"
#include "script/messages.h"
#include "shell/context.h"
#include "world/code_actions.h"
#include "world/families.h"
#include "world/room.h"

namespace ludora {
namespace {

CTimeLine* TimeLineArg(BuiltinCall& c) { return c.game.res.timelines.Get(ArgInt(c, 0)); }

void Exists(BuiltinCall& c, RValue& r) { r = TimeLineArg(c) != nullptr ? 1.0 : 0.0; }
void Name(BuiltinCall& c, RValue& r) { ReturnText(r, ResourceName(c.game.res.timelines, ArgInt(c, 0))); }

void Add(BuiltinCall& c, RValue& r) {
  r = static_cast<double>(NewResource(c.game.res.timelines, kNewTimeLinePrefix));
}

void Delete(BuiltinCall& c, RValue&) {
  if (!DeleteResource(c.game.res.timelines, ArgInt(c, 0))) return ReportRunError(c, msg::kDeleteMissingTimeline);
  ForgetTimeLineActions(c.game);
}

void Clear(BuiltinCall& c, RValue&) {
  if (CTimeLine* tl = TimeLineArg(c)) {
    ClearTimeLine(*tl);
    ForgetTimeLineActions(c.game);
  }
}

void MomentClear(BuiltinCall& c, RValue&) {
  if (CTimeLine* tl = TimeLineArg(c)) {
    DeleteMoment(*tl, ArgInt(c, 1));
    ForgetTimeLineActions(c.game);
  }
}

void MomentAdd(BuiltinCall& c, RValue&) {
  CTimeLine* tl = TimeLineArg(c);
  if (tl == nullptr) return;
  const int32_t step = ArgInt(c, 1);
  CEvent& event = AddMoment(*tl, step);
  ActionListPtr actions;
  // Adding a moment may move the others: what was compiled for them is
  // looked up again.
  ForgetTimeLineActions(c.game);
  if (!AppendCodeAction(c.game, event, ArgText(c, 2), actions)) return;
  LoopOf(c.game).moments[{ArgInt(c, 0), step}] = {&event, std::move(actions)};
}

constexpr BuiltinFunction kFunctions[] = {
    {"timeline_exists", 1, Exists},
    {"timeline_name", 1, Name},
    {"timeline_get_name", 1, Name},
    {"timeline_add", 0, Add},
    {"timeline_delete", 1, Delete},
    {"timeline_clear", 1, Clear},
    {"timeline_moment_clear", 2, MomentClear},
    {"timeline_moment_add", 3, MomentAdd},
};

}  // namespace

BuiltinFamily TimeLineFunctions() { return kFunctions; }

}  // namespace ludora

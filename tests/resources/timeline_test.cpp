/*
 * Checks the list of moments in a time line and the load step that prepares their actions. Moments
 * are held in ascending order of step with no step twice; AddMoment keeps it that way, and the
 * searches by position depend on it. The helpers build a line from a list of steps and read the
 * steps back. The last test puts whole time lines into a GameContext and passes in a compiler that
 * only records the event context it is called in.
 */
#include "resources/timeline.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "resources/resource_tables.h"
#include "script/host.h"
#include "shell/context.h"
#include "world/world.h"

namespace ludora {
namespace {

std::vector<int32_t> Steps(const CTimeLine& tl) {
  std::vector<int32_t> out;
  for (const TimeLineMoment& m : tl.moments) out.push_back(m.step);
  return out;
}

CTimeLine Moments(std::initializer_list<int32_t> steps) {
  CTimeLine tl;
  for (int32_t s : steps) AddMoment(tl, s);
  return tl;
}

TEST(TimeLine, AddKeepsStepOrderAndReusesAStep) {
  CTimeLine tl = Moments({30, 0, 10});
  EXPECT_EQ(Steps(tl), (std::vector<int32_t>{0, 10, 30}));
  // The result of AddMoment is used at once, because a later addition may move the moments. Asking
  // for step 10 again must give the same event, still with its one action.
  AddMoment(tl, 10).actions.emplace_back();
  CEvent& again = AddMoment(tl, 10);
  EXPECT_EQ(again.actions.size(), 1u);
  EXPECT_EQ(tl.moments.size(), 3u);
}

TEST(TimeLine, DeleteAndClear) {
  CTimeLine tl = Moments({0, 10, 30});
  DeleteMoment(tl, 0);
  EXPECT_EQ(Steps(tl), (std::vector<int32_t>{10, 30}));
  DeleteMoment(tl, 11);  // no such step
  EXPECT_EQ(tl.moments.size(), 2u);
  ClearTimeLine(tl);
  EXPECT_TRUE(tl.moments.empty());
}

TEST(TimeLine, MomentsByIndexAndStep) {
  CTimeLine tl = Moments({0, 10, 30});
  EXPECT_EQ(MomentStep(tl, 2), 30);
  // An index out of range gives 0, which is a valid step as well. Callers who need to tell them
  // apart must check the index first.
  EXPECT_EQ(MomentStep(tl, 3), 0);
  EXPECT_EQ(MomentStep(tl, -1), 0);
  EXPECT_NE(MomentEvent(tl, 0), nullptr);
  EXPECT_EQ(MomentEvent(tl, 3), nullptr);
  EXPECT_EQ(FindMoment(tl, 10), 1);
  EXPECT_EQ(FindMoment(tl, 11), -1);
}

TEST(TimeLine, MomentsAroundAPosition) {
  const CTimeLine tl = Moments({0, 10, 30});
  const CTimeLine none;
  // position, FirstMomentFrom, LastMomentUpTo
  const std::tuple<double, int, int> cases[] = {
      {-5, 0, -1}, {0, 0, 0}, {0.5, 1, 0}, {10, 1, 1}, {29.9, 2, 1}, {30, 2, 2}, {31, 3, 2}, {1e9, 3, 2},
  };
  for (auto [position, first, last] : cases) {
    // The result is the number of moments before the position: for 0.5 that is just step 0, so 1.
    // For 31 it is 3, one past the last index, meaning that none follows.
    EXPECT_EQ(FirstMomentFrom(tl, position), first) << position;
    // The result is the number of moments at or before the position, minus one: at 10 there are
    // two, giving 1, and at -5 none, giving -1.
    EXPECT_EQ(LastMomentUpTo(tl, position), last) << position;
  }
  // An empty line gives -1 here, not the 0 that counting would suggest.
  EXPECT_EQ(FirstMomentFrom(none, 0), -1);
  EXPECT_EQ(LastMomentUpTo(none, 0), -1);
}

TEST(TimeLine, TableNamesNewTimeLines) {
  ResourceTable<CTimeLine> table;
  table.Add("tl_a");
  EXPECT_EQ(NewResource(table, kNewTimeLinePrefix), 1);
  EXPECT_EQ(table.names[1], "__newtimeline1");
}

TEST(TimeLine, PreparationVisitsEveryMomentInOrderWithItsContext) {
  GameContext game;
  // The recorder below reads the event through `game.host`, and nothing else in this test sets
  // that up.
  WorldOf(game);
  game.res.timelines.Add("tl_a") = Moments({0, 5});
  game.res.timelines.AddEmpty();
  game.res.timelines.Add("tl_c") = Moments({7});
  // Records the event context each moment is prepared in.
  std::vector<std::tuple<int, int, int>> prepared;
  int fail_at_step = -1;
  auto RecordingCompiler = [&](GameContext& g, CEvent&) {
    // For a time line, object_index carries the index of the line and event_number the step. The
    // empty slot keeps its place, so tl_c is reported as 2.
    const EventContext& e = g.host->Event();
    prepared.emplace_back(e.object_index, e.event_type, e.event_number);
    // The moment is recorded before it fails, so a failure at step 5 leaves two entries, and tl_c
    // is never reached.
    return e.event_number != fail_at_step;
  };
  EXPECT_TRUE(PrepareTimeLines(game, RecordingCompiler));
  EXPECT_EQ(prepared, (std::vector<std::tuple<int, int, int>>{
                          {0, kTimeLineEvent, 0}, {0, kTimeLineEvent, 5}, {2, kTimeLineEvent, 7}}));

  prepared.clear();
  fail_at_step = 5;
  EXPECT_FALSE(PrepareTimeLines(game, RecordingCompiler));
  EXPECT_EQ(prepared.size(), 2u);  // stops at the first failure

  EXPECT_TRUE(PrepareTimeLines(game, nullptr));  // no compiler connected yet
}

}  // namespace
}  // namespace ludora

// The load steps that compile trigger conditions, scripts and time-line
// actions, run through the shell's preparation with the game's wiring.
#include <gtest/gtest.h>

#include "app/wiring.h"
#include "resources/triggers.h"
#include "script/code.h"
#include "script/errors.h"
#include "script/runtime.h"
#include "shell/preparation.h"
#include "shell/shell_fixture.h"

namespace ludora {
namespace {

// Holds a game that is wired like the real one, so PrepareGame runs the actual compile steps.
// Tests fill `game->res` first, then prepare, then read what was recorded. DisplayErrors is off,
// so errors are checked through `error_last` and not through a window.
struct Prepared : test::RecordedGame {
  Prepared() {
    game->settings.DisplayErrors = false;
    WireGame(*game);
  }
  // The outer emplace_back adds a slot and the inner emplace fills it, which is why a slot can
  // also exist without a trigger. The result refers to an element of the table, so don't hold it
  // across another addition.
  CTrigger& AddTrigger(const std::string& name, const std::string& condition, const std::string& constant = "") {
    CTrigger& t = game->res.triggers.emplace_back(CTrigger{}).emplace();
    t.name = name;
    t.condition = condition;
    t.constant_name = constant;
    return t;
  }
  std::string LastError() const { return game->errors->error_last; }
};

TEST(TriggerTable, NamesAndLookUp) {
  Prepared p;
  p.AddTrigger("first", "1", "TRIG_FIRST");
  p.game->res.triggers.emplace_back();  // a deleted trigger
  p.AddTrigger("third", "1", "TRIG_THIRD");
  const GameContext& game = *p.game;
  // The empty slot still counts, so the trigger after it keeps index 2 and doesn't move down to 1.
  EXPECT_EQ(TriggerCount(game), 3);
  EXPECT_TRUE(TriggerExists(game, 0));
  EXPECT_FALSE(TriggerExists(game, 1));
  EXPECT_FALSE(TriggerExists(game, 3));
  EXPECT_EQ(TriggerName(game, 2), "third");
  EXPECT_EQ(TriggerName(game, 1), "<Deleted>");
  EXPECT_EQ(TriggerName(game, -1), "<Deleted>");
  EXPECT_EQ(FindTriggerByConstant(game, "TRIG_THIRD"), 2);
  // Constant names are matched with their case.
  EXPECT_EQ(FindTriggerByConstant(game, "trig_third"), -1);
  EXPECT_EQ(GetTrigger(game, 1), nullptr);
}

TEST(TriggerTable, AStoredTriggerDefaultsToTheBeginningOfTheStep) { EXPECT_EQ(CTrigger{}.moment, 1); }

TEST(Preparation, TriggerConditionsAreCompiledAsExpressions) {
  Prepared p;
  p.AddTrigger("ready", "x > 3 && y < 2");
  p.game->res.triggers.emplace_back();
  ASSERT_TRUE(PrepareGame(*p.game));
  const CCode* condition = TriggerCondition(*p.game, 0);
  ASSERT_NE(condition, nullptr);
  EXPECT_TRUE(condition->compiled);
  // The condition reads x and y, so it can't be folded into a constant and stays an expression.
  EXPECT_EQ(condition->kind, kCodeExpression);
  EXPECT_EQ(TriggerCondition(*p.game, 1), nullptr);
  EXPECT_EQ(TriggerCondition(*p.game, 5), nullptr);
  EXPECT_TRUE(p.platform.messages.empty());
}

TEST(Preparation, ABadTriggerStopsBeforeTheScripts) {
  Prepared p;
  p.AddTrigger("good", "1");
  p.AddTrigger("broken", "1 +");
  // This script is broken as well. If preparation went past the triggers, the message and the last
  // error would name the scripts instead.
  p.game->res.scripts.Add("scr_bad").code = "x = ";
  EXPECT_FALSE(PrepareGame(*p.game));
  EXPECT_EQ(p.platform.messages, (std::vector<std::string>{"Failed to prepare triggers."}));
  // With a start position of 0, rfind matches only at the very beginning, so this is a prefix
  // test. The rest of the error text is left open.
  EXPECT_EQ(p.LastError().rfind("COMPILATION ERROR in condition of trigger broken\r", 0), 0u) << p.LastError();
  // The last progress entry belongs to the step that failed, so no later step has started.
  EXPECT_EQ(p.progress.trace.back(), (std::pair<int, std::string>{61, "Preparing triggers"}));
}

TEST(Preparation, ABadScriptStopsTheGame) {
  Prepared p;
  p.AddTrigger("good", "1");
  p.game->res.scripts.Add("scr_ok").code = "return 1";
  p.game->res.scripts.Add("scr_bad").code = "x = ";
  EXPECT_FALSE(PrepareGame(*p.game));
  EXPECT_EQ(p.platform.messages, (std::vector<std::string>{"Failed to compile the scripts."}));
  EXPECT_EQ(p.LastError().rfind("COMPILATION ERROR in Script: scr_bad\r", 0), 0u) << p.LastError();
}

TEST(Preparation, ScriptsAreCallableByIndexAfterPreparing) {
  Prepared p;
  p.game->res.scripts.Add("scr_a").code = "return 1";
  // The empty slot must stay a null entry in the compiled list; otherwise scr_c would move from
  // index 2 to 1 and calls by index would reach the wrong script.
  p.game->res.scripts.AddEmpty();
  p.game->res.scripts.Add("scr_c").code = "return argument0 * 2";
  ASSERT_TRUE(PrepareGame(*p.game));
  const auto& compiled = p.game->script->scripts;
  ASSERT_EQ(compiled.size(), 3u);
  EXPECT_NE(compiled[0], nullptr);
  EXPECT_EQ(compiled[1], nullptr);
  EXPECT_NE(compiled[2], nullptr);
  // The step after the scripts, time-line actions, ran too.
  bool timelines_reached = false;
  for (const auto& [percent, text] : p.progress.trace) timelines_reached |= text == "Compiling time line actions";
  EXPECT_TRUE(timelines_reached);
}

}  // namespace
}  // namespace ludora

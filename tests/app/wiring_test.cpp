/*
 * Checks what WireGame installs on a game: the hook that defines constants, the hook that resolves
 * action functions, and the ownership of built-in variables. The hook tests build a game with
 * GameWith, add a seed, scripts or a recording platform, and only then call the hook, because it
 * reads that state as it runs. Results are read back from the game or from the messages the
 * platform recorded.
 */
#include "app/wiring.h"

#include <map>
#include <string_view>

#include "script/variables_builtin.h"

#include <gtest/gtest.h>

#include <memory>

#include "shell/shell_fixture.h"
#include "script/constants.h"
#include "shell/context.h"

namespace ludora {
namespace {

// The one object added here gets index 0, which the tests rely on. Each test calls the hooks
// itself.
std::unique_ptr<GameContext> GameWith(std::vector<GameConstant> constants) {
  auto game = std::make_unique<GameContext>();
  game->settings.DisplayErrors = false;
  game->res.objects.Add("obj_player");
  game->res.constants = std::move(constants);
  WireGame(*game);
  return game;
}

double Constant(const GameContext& game, const char* name) {
  RValue v;
  EXPECT_TRUE(ConstantValue(game, name, v)) << name;
  return v.Real();
}

TEST(ScriptHooks, ConstantsSeeResourcesBuiltinsFunctionsAndEarlierConstants) {
  // The padded name is found later as plain FAST, and its value needs SPEED to be defined first.
  auto game = GameWith({{"SPEED", "4 * 2"},
                        {" FAST ", "SPEED + obj_player + c_red"},
                        {"ROOT", "sqrt(16)"}});
  ASSERT_TRUE(game->runtime.hooks.define_constants(*game));
  EXPECT_EQ(Constant(*game, "SPEED"), 8);
  // SPEED gives 8, obj_player its index 0 and c_red 255, so the sum is 263.
  EXPECT_EQ(Constant(*game, "FAST"), 8 + 0 + 255);
  EXPECT_EQ(Constant(*game, "ROOT"), 4);
}

TEST(ScriptHooks, TheSameSeedGivesTheSameDraws) {
  // Each draw builds its own game, so no generator state carries over. The seed must be set before
  // the hook evaluates irandom.
  auto draw = [](int64_t seed) {
    auto game = GameWith({{"R", "irandom(1000000)"}});
    game->runtime.launch.seed = seed;
    EXPECT_TRUE(game->runtime.hooks.define_constants(*game));
    return Constant(*game, "R");
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
}

TEST(ScriptHooks, ABadConstantStopsTheGameWithItsMessage) {
  // Messages are compared exactly, including the two spaces before "is".
  struct Case { GameConstant constant; const char* message; } cases[] = {
      {{"2bad", "1"}, "Constant name 2bad  is not valid."},
      {{"X", "1 +"}, "Value for constant X  is not valid."},
      {{"Y", "undefined_thing + 1"}, "Value for constant Y  is not valid."},
  };
  for (const Case& c : cases) {
    auto game = GameWith({c.constant});
    test::RecordingPlatform platform;
    game->runtime.platform = &platform;
    EXPECT_FALSE(game->runtime.hooks.define_constants(*game)) << c.message;
    const auto& shown = platform.messages;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], c.message);
  }
}

TEST(ScriptHooks, ActionFunctionsResolveAfterReadingAndUnknownOnesAreReported) {
  auto game = GameWith({});
  game->res.scripts.Add("scr_move").code = "return 1;";
  CAction known, script_call, unknown, code;
  // Type 1 actions are looked up by name. The type 2 action has no function name and must not add
  // a message, which the count of one below confirms.
  known.execution_type = script_call.execution_type = unknown.execution_type = 1;
  known.function_name = "sqrt";
  script_call.function_name = "scr_move";
  unknown.function_name = "no_such_function";
  code.execution_type = 2;
  // The event holds copies of the actions, so the indices must be read back from the object, not
  // from these locals.
  game->res.objects.Get(0)->events[0].push_back(CEvent{{known, script_call, unknown, code}});
  test::RecordingPlatform platform;
  game->runtime.platform = &platform;
  game->runtime.hooks.resolve_actions(*game);
  const auto& shown = platform.messages;
  const auto& actions = game->res.objects.Get(0)->events[0][0].actions;
  EXPECT_GE(actions[0].function_index, 0);
  EXPECT_EQ(actions[1].function_index, 100000);
  EXPECT_EQ(actions[2].function_index, -1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Failed to locate action function no_such_function");
}

}  // namespace
}  // namespace ludora

namespace ludora {
namespace {

// Every built-in variable has exactly one owner: a subsystem's table, or the
// pending list of names whose subsystem is not built yet. No table names a
// variable that does not exist.
TEST(Wiring, EveryBuiltinVariableHasExactlyOneOwner) {
  std::map<std::string, int> owners;
  for (BuiltinVariableTable table : BuiltinVariableOwners())
    for (const BuiltinVariableAccessor& a : table) ++owners[a.name];
  const std::vector<std::string_view> names = BuiltinVariableNames();
  // Indexing adds a zero entry for a name without an owner, which fails here. The size check after
  // the loop can therefore differ only through extra names in the tables.
  for (std::string_view name : names) EXPECT_EQ(owners[std::string(name)], 1) << name;
  EXPECT_EQ(owners.size(), names.size()) << "a table names a variable that is not registered";
  EXPECT_EQ(BuiltinVariables().Count(), static_cast<int>(names.size()));
}

}  // namespace
}  // namespace ludora

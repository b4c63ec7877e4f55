// libFuzzer target: the saved-game reader on a running game with two
// rooms, instances with variables, a sprite and a background. A file that
// is refused must leave the game exactly as it was; one that is loaded
// must give a game that works (activation, removal, collision questions)
// and saves to a file that loads back to the same bytes.
// LUDORA_FUZZ_WRITE_SEED=path writes the game's own saved game there, the
// seed of tests/fuzz/seeds/saved_game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "resources/resources_support.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "world/collision_queries.h"
#include "world/room.h"
#include "world/saved_game.h"
#include "world/world.h"

extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=256:detect_leaks=1";
}

namespace {

using namespace ludora;
namespace resources_test = ludora::test;

struct Fixture {
  Fixture() {
    game->settings.DisplayErrors = false;
    game->header.game_id = 77;
    game->res.objects.Add("obj_a");
    game->res.objects.Add("obj_b").parent = 0;
    game->res.sprites.Add("spr") = resources_test::Sprite({std::vector<std::string>(8, "########")});
    game->res.objects.Get(0)->sprite = 0;
    game->res.backgrounds.Add("bg");
    for (int r = 0; r < 2; ++r) {
      CRoom& room = game->res.rooms.Add("rm" + std::to_string(r));
      room.persistent = true;
      RoomInstance placed;
      placed.object = r;
      placed.id = 100001 + r;
      room.instances.push_back(placed);
      room.tiles.push_back(CTile{});
      game->res.room_order.push_back(r);
    }
    game->res.last_instance_id = 100002;
    StartGameWorld(*game);
    World& world = WorldOf(*game);
    CInstance& inst = world.NewInstance(1, 5, 5);
    inst.variables.Set(kFirstUserVariable, 3 * kArrayDimension + 2, RValue(std::string_view("text")));
    world.Mark(world.NewInstance(0, 9, 9));
    game->script->globals.List().Set(kFirstUserVariable + 1, 0, RValue(1.5));
    baseline = SavedGameBytes(*game);
  }

  // What a loaded game must still do.
  void Exercise() {
    World& world = WorldOf(*game);
    world.ApplyActivation();
    for (const auto& inst : world.Active())
      FirstMeeting(world, ShapeQuery{Shape::kRectangle, inst->x - 4, inst->y - 4, inst->x + 4, inst->y + 4},
                   Targets{kAll});
    world.RemoveMarked();
  }

  std::unique_ptr<GameContext> game = std::make_unique<GameContext>();
  std::vector<uint8_t> baseline;
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* seed = std::getenv("LUDORA_FUZZ_WRITE_SEED")) {
    const std::vector<uint8_t>& bytes = TheFixture().baseline;
    std::ofstream(seed, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fixture& f = TheFixture();
  GameContext& game = *f.game;
  if (LoadSavedGame(game, std::vector<uint8_t>(data, data + size)) != LoadOutcome::kLoaded) {
    if (SavedGameBytes(game) != f.baseline) __builtin_trap();  // a refused file changed the game
    return 0;
  }
  const std::vector<uint8_t> again = SavedGameBytes(game);
  if (LoadSavedGame(game, again) != LoadOutcome::kLoaded || SavedGameBytes(game) != again) __builtin_trap();
  f.Exercise();
  if (LoadSavedGame(game, f.baseline) != LoadOutcome::kLoaded) __builtin_trap();
  f.Exercise();  // the baseline's marked instance is gone now: save it as it is
  f.baseline = SavedGameBytes(game);
  return 0;
}

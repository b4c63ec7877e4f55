// A game built in code, run through the shell's run entry with the scripted
// debugger reading a list of commands and writing into a string, on a
// manual clock so no step waits.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "debugger/debug_script.h"
#include "debugger/debugger.h"
#include "debugger/debugger_state.h"
#include "platform/clock.h"
#include "world/room.h"
#include "world/world_fixture.h"

namespace ludora::test {

class DebuggerTest : public WorldTest {
 protected:
  DebuggerTest() {
    game->res.library_init_code = {"global.trace = ''"};
    LoopOf(*game).clock = &clock;
    game->header.debug_mode = true;
  }

  static RoomInstance Placed(int object, int id, int x = 0, int y = 0) {
    RoomInstance r;
    r.object = object;
    r.id = id;
    r.x = x;
    r.y = y;
    return r;
  }

  // Plays at most `passes` passes with the debugger taking `commands`;
  // what it printed.
  std::string Debug(std::vector<std::string> commands, int passes = 50) {
    EXPECT_TRUE(Prepare());
    std::ostringstream out;
    DebuggerOf(*game).view = std::make_unique<ScriptedDebugView>(std::move(commands), out);
    game->runtime.launch.steps = passes;
    game->runtime.hooks.run_game(*game);
    return out.str();
  }

  ManualClock clock;
};

}  // namespace ludora::test

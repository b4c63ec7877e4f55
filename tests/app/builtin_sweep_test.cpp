// Every registered built-in function called with hostile arguments: NaN,
// infinities, ±2^63, huge and empty strings, negative and deleted ids, and
// the most arguments a call may pass. Bad arguments must give an error or a
// harmless result, never a crash, undefined behaviour (under the sanitizers
// of scripts/test) or a hang. This run takes a sample of the combinations;
// scripts/sweep sets LUDORA_SWEEP=full for the whole table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "script/errors.h"
#include "script/functions.h"
#include "script/runtime.h"
#include "shell/context.h"
#include "support/test_support.h"
#include "world/world.h"

namespace ludora {
namespace {

// Calls that wait for a person or reach the network are left out: they
// would wait or talk to other machines rather than misbehave.
const std::set<std::string> kLeftOut = {"sleep", "action_sleep", "keyboard_wait", "mouse_wait"};
bool LeftOut(std::string_view name) { return kLeftOut.contains(std::string(name)) || name.starts_with("mplay_"); }

constexpr int kMostArguments = 16;
constexpr int kCallsPerGame = 8;

class BuiltinSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    // The registry and every file the sweep writes stay in the scratch folder.
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    NewGame();
  }
  void TearDown() override {
    game_.reset();
    std::filesystem::current_path(saved_dir_);
    unsetenv("XDG_CONFIG_HOME");
  }

  // A fresh game every few calls, so that what calls create (fonts of the
  // largest size, surfaces, instances) does not pile up into gigabytes.
  void NewGame() {
    calls_ = 0;
    game_.reset();
    game_ = std::make_unique<GameContext>();
    game_->settings.DisplayErrors = false;
    game_->res.objects.Add("obj_a");
    game_->res.scripts.Add("scr_a").code = "return argument0;";
    WireGame(*game_);
    game_->runtime.secure_mode = true;  // no writes outside, no programs started
    World& world = WorldOf(*game_);
    CInstance& gone = world.NewInstance(0, 0, 0);
    deleted_id_ = gone.id;
    self_ = &gone;
    Call(Functions().Find("instance_destroy"), {});
    self_ = &world.NewInstance(0, 0, 0);
  }

  std::vector<RValue> Hostile() const {
    return {RValue(NAN),       RValue(INFINITY),      RValue(-INFINITY),        RValue(9223372036854775808.0),
            RValue(-9223372036854775808.0), RValue(1e300), RValue(-1.0),      RValue(0.0),
            RValue(1.0),       RValue(-5.0),          RValue(double(deleted_id_)), RValue(""),
            RValue(std::string(100000, 'W')),         RValue("..\\..\\x")};
  }

  void Call(int index, std::vector<RValue> args) {
    if (++calls_ > kCallsPerGame) NewGame();
    const BuiltinFunction& f = Functions().At(index);
    game_->errors->error_occurred = false;
    BuiltinCall call{*game_, self_, self_, static_cast<int>(args.size()), args.data()};
    RValue result;
    f.handler(call, result);
    // Whatever it did, the world the next call sees is a running one.
    game_->runtime.ended_by_fatal_error = false;
    game_->errors->game_ending = false;
  }

  // The argument counts a call may have: the exact one, or a spread of the
  // counts an open list takes.
  static std::vector<int> Counts(const BuiltinFunction& f) {
    if (f.arg_count >= 0) return {f.arg_count};
    return {0, 1, 3, kMostArguments};
  }

  void Sweep(bool full) {
    const std::vector<RValue> values = Hostile();
    std::mt19937 rng(23);
    for (int index = 0; index < Functions().Count(); ++index) {
      const BuiltinFunction& f = Functions().At(index);
      if (LeftOut(f.name)) continue;
      SCOPED_TRACE(f.name);
      for (int count : Counts(f)) {
        // Every argument the same hostile value.
        for (const RValue& v : values) Call(index, std::vector<RValue>(static_cast<size_t>(count), v));
        // Each value in each place, the others harmless (full table only).
        for (int at = 0; full && at < count; ++at) {
          for (const RValue& v : values) {
            std::vector<RValue> args(static_cast<size_t>(count), RValue(0.0));
            args[static_cast<size_t>(at)] = v;
            Call(index, args);
          }
        }
        // Mixtures.
        for (int round = 0; round < (full ? 64 : 2); ++round) {
          std::vector<RValue> args;
          for (int i = 0; i < count; ++i) args.push_back(values[rng() % values.size()]);
          Call(index, args);
        }
      }
    }
  }

  test::ScratchDir dir_{"builtin_sweep"};
  std::filesystem::path saved_dir_;
  std::unique_ptr<GameContext> game_;
  CInstance* self_ = nullptr;
  int deleted_id_ = 0;
  int calls_ = 0;
};

TEST_F(BuiltinSweep, EveryBuiltinSurvivesHostileArguments) {
  const char* mode = std::getenv("LUDORA_SWEEP");
  Sweep(mode != nullptr && std::string_view(mode) == "full");
}

}  // namespace
}  // namespace ludora

// Room transitions on the offscreen device: the frame each kind draws at a
// chosen fraction, the frames of a whole transition from the capture of
// the old room to the new room's first frame, transitions of the game's
// own (their arguments, a failing one, one in the place of a built-in
// kind), and the definitions and the step count as games see them.
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "graphics/graphics_state.h"
#include "graphics/surfaces.h"
#include "graphics/transitions.h"
#include "script/code.h"
#include "script/compiler.h"
#include "script/exec.h"
#include "script/extension_host.h"
#include "script/runtime.h"
#include "world/room.h"
#include "world/world.h"

#include "graphics/graphics_harness.h"

namespace ludora::test {
namespace {

constexpr int kSize = 64, kHalf = kSize / 2;

// Each picture has four quadrants of its own colours, so that where a part
// of it lands on the frame shows which part it is.
constexpr uint32_t kOld[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};  // red, green / blue, yellow
constexpr uint32_t kNew[4] = {0xFF00FF, 0xFFFF00, 0xFFFFFF, 0x808080};  // magenta, cyan / white, grey
constexpr uint32_t kBlack = 0;

uint32_t Quadrant(const uint32_t (&colors)[4], int x, int y) {
  return colors[(y >= kHalf ? 2 : 0) + (x >= kHalf ? 1 : 0)];
}
uint32_t Old(int x, int y) { return Quadrant(kOld, x, y); }
uint32_t New(int x, int y) { return Quadrant(kNew, x, y); }

// a over b with alpha a_byte / 255, per channel.
uint32_t Mix(uint32_t over, uint32_t under, double alpha) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double o = (over >> shift) & 0xFF, u = (under >> shift) & 0xFF;
    out |= uint32_t(std::lround(o * alpha + u * (1 - alpha))) << shift;
  }
  return out;
}
bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
  }
  return true;
}

class Transitions : public GraphicsTest {
 protected:
  void SetUp() override {
    WireGame(game);
    game.settings.DisplayErrors = false;
    GraphicsTest::SetUp();
  }

  int Picture(const uint32_t (&colors)[4]) {
    const int id = CreateSurface(game, kSize, kSize);
    EXPECT_GE(id, 0);
    SetSurfaceTarget(game, id);
    for (int q = 0; q < 4; ++q) {
      device->SetViewport((q % 2) * kHalf, (q / 2) * kHalf, kHalf, kHalf);
      device->Clear(colors[q], 1);
    }
    ResetSurfaceTarget(game);
    return id;
  }

  // Frame `fraction` of `kind` drawn over a black back buffer.
  TBitmap32 Frame(int kind, double fraction, int steps = kDefaultTransitionSteps) {
    const int old_id = Picture(kOld), new_id = Picture(kNew);
    device->SetViewport(0, 0, kSize, kSize);
    device->SetProjection(0, 0, kSize, kSize, 0);
    device->Clear(kBlack, 1);
    TransitionFrame frame{game, SurfaceSource(*FindSurface(game, old_id)), SurfaceSource(*FindSurface(game, new_id)),
                          kSize, kSize, steps};
    EXPECT_TRUE(DrawBuiltinTransition(frame, kind, fraction));
    FreeSurface(game, old_id);
    FreeSurface(game, new_id);
    auto image = device->ReadPixels(kNoTexture, 0, 0, kSize, kSize);
    return image ? std::move(*image) : TBitmap32{};
  }
  static uint32_t At(const TBitmap32& image, int x, int y) {
    const uint8_t* p = image.Pixel(x, y);
    return p[2] | (p[1] << 8) | (p[0] << 16);
  }

  // A room whose frame is its background colour, as the current room.
  void Room(uint32_t color) {
    LoopState& loop = LoopOf(game);
    if (loop.rooms.empty()) loop.rooms.push_back(std::make_unique<LiveRoom>());
    loop.room = 0;
    CRoom& room = loop.rooms[0]->data;
    room.width = room.height = kSize;
    room.background_color = color;
  }
  bool NothingCaptured() {
    for (const SurfaceRecord& s : game.graphics->surfaces)
      if (s.exists) return false;
    return game.graphics->target_surface == -1;
  }
  // Runs a whole transition of `kind` from a red room to a blue one,
  // recording the fraction of every frame and its pixel at `probe`.
  std::vector<double> Change(int kind, int probe_x = 0, std::vector<uint32_t>* probed = nullptr) {
    std::vector<double> fractions;
    TransitionsOf(game).on_frame = [&](GameContext&, int frame, double f) {
      EXPECT_EQ(frame, static_cast<int>(fractions.size()));
      fractions.push_back(f);
      if (probed != nullptr) probed->push_back(Pixel(probe_x, 10));
    };
    Room(0x0000FF);
    CaptureTransition(game, kind);
    Room(0xFF0000);
    DrawAndTransition(game);
    TransitionsOf(game).on_frame = nullptr;
    return fractions;
  }

  void AddScript(const std::string& name, const std::string& code) { game.res.scripts.Add(name).code = code; }
  RValue Eval(const std::string& text) {
    CCode code(text, false);
    RValue result;
    CInstance outsider(1, -1);
    EXPECT_TRUE(CompileCode(game, code));
    EXPECT_TRUE(RunCode(game, code, &outsider, &outsider, result));
    return result;
  }
};

using Expected = std::function<std::optional<uint32_t>(int x, int y)>;

struct KindCase {
  const char* what;
  int kind;
  double fraction;
  int steps;
  Expected expected;  // nullopt: not checked (the edge of a turned picture)
};

TEST_F(Transitions, EachKindDrawsItsGeometryAtAFraction) {
  const auto inside = [](int x, int y, int left, int top, int w, int h) {
    return x >= left && x < left + w && y >= top && y < top + h;
  };
  // Far enough from the turned picture's edges that rounding cannot matter.
  const auto zoomed = [](int x, int y, std::optional<uint32_t> centre_part) -> std::optional<uint32_t> {
    const double r = std::hypot(x + 0.5 - kHalf, y + 0.5 - kHalf);
    if (r > 30) return Old(x, y);
    if (std::abs(x + 0.5 - kHalf) < 4 || std::abs(y + 0.5 - kHalf) < 4) return std::nullopt;
    return r < 12 ? centre_part : std::nullopt;
  };
  const KindCase cases[] = {
      {"reveal from the left", 1, 0.25, 80,
       [](int x, int y) { return x < 16 ? New(x, y) : Old(x, y); }},
      {"reveal from the bottom", 4, 0.25, 80,
       [](int x, int y) { return y >= 48 ? New(x, y) : Old(x, y); }},
      {"reveal from the centre", 5, 0.5, 80,
       [&](int x, int y) { return inside(x, y, 16, 16, 32, 32) ? New(x, y) : Old(x, y); }},
      {"slide in from the left", 6, 0.25, 80,
       [](int x, int y) { return x < 16 ? New(x + 48, y) : Old(x, y); }},
      {"slide in from the bottom", 9, 0.75, 80,
       [](int x, int y) { return y >= 16 ? New(x, y - 16) : Old(x, y); }},
      {"push out to the right", 14, 0.25, 80,
       [](int x, int y) { return x < 16 ? New(x + 48, y) : Old(x - 16, y); }},
      {"push out upwards", 17, 0.25, 80,
       [](int x, int y) { return y < 48 ? Old(x, y + 16) : New(x, y - 48); }},
      // 8 steps: strips 8 wide every 16 pixels, one more per step.
      {"interlaced from the left, first half", 10, 0.25, 8,
       [](int x, int y) { return x < 40 && x % 16 < 8 ? New(x, y) : Old(x, y); }},
      {"interlaced from the left, second half", 10, 0.75, 8,
       [](int x, int y) { return x < 32 || x % 16 < 8 ? New(x, y) : Old(x, y); }},
      {"interlaced from the right, first half", 11, 0.25, 8,
       [](int x, int y) { return x >= 32 && x % 16 < 8 ? New(x, y) : Old(x, y); }},
      {"interlaced from the top at the last step", 12, 1.0, 8, [](int x, int y) { return New(x, y); }},
      {"cross-blend", 20, 0.5, 80, [](int x, int y) { return Mix(New(x, y), Old(x, y), 128 / 255.0); }},
      {"fade: the old picture darkens", 21, 0.25, 80, [](int x, int y) { return Mix(Old(x, y), kBlack, 128 / 255.0); }},
      {"fade: black in the middle", 21, 0.5, 80, [](int, int) { return kBlack; }},
      {"fade: the new picture at the end", 21, 1.0, 80, [](int x, int y) { return New(x, y); }},
      // Three quarters of a turn counter-clockwise: the bottom left of the
      // new picture shows at the top left.
      {"rotating zoom counter-clockwise", 18, 0.5625, 80,
       [&](int x, int y) {
         const bool left = x < kHalf, top = y < kHalf;
         return zoomed(x, y, New(top ? 0 : kHalf, left ? kHalf : 0));
       }},
      {"rotating zoom clockwise", 19, 0.5625, 80,
       [&](int x, int y) {
         const bool left = x < kHalf, top = y < kHalf;
         return zoomed(x, y, New(top ? kHalf : 0, left ? 0 : kHalf));
       }},
      {"rotating zoom complete", 18, 1.0, 80, [](int x, int y) { return New(x, y); }},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TBitmap32 frame = Frame(c.kind, c.fraction, c.steps);
    ASSERT_EQ(frame.width, kSize);
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const std::optional<uint32_t> want = c.expected(x, y);
        if (!want || Near(At(frame, x, y), *want)) continue;
        if (wrong++ == 0) ADD_FAILURE() << "first wrong pixel (" << x << ", " << y << "): " << std::hex << At(frame, x, y)
                                        << " instead of " << *want;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(Transitions, AWholeTransitionShowsStepsPlusOneFramesFromOldToNew) {
  Eval("transition_steps = 4; random_set_seed(7)");
  LoopOf(game).step_count = 12;
  std::vector<uint32_t> left;
  EXPECT_EQ(Change(1, 0, &left), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
  // The old room (red) captured as it was left, the new one (blue) drawn into its picture.
  EXPECT_EQ(left, (std::vector<uint32_t>{0x0000FF, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}));
  EXPECT_TRUE(NothingCaptured());
  EXPECT_EQ(Pixel(63, 63), 0xFF0000u);  // the last frame is the new room
  // The game's own values are left alone: the generator draws what it would have.
  const double drawn = Eval("return random(1000)").Real();
  EXPECT_EQ(Eval("random_set_seed(7); return random(1000)").Real(), drawn);
  EXPECT_EQ(LoopOf(game).step_count, 12);

  Eval("transition_steps = 0");
  EXPECT_EQ(Eval("return transition_steps").Real(), 1);
  EXPECT_EQ(Change(20), (std::vector<double>{0, 1}));
  Eval("transition_steps = 80");
  EXPECT_EQ(Change(21).size(), 81u);

  // No transition of that kind: the frame is shown once, nothing is made.
  for (int kind : {0, -3, 22}) {
    SCOPED_TRACE(kind);
    Room(0x0000FF);
    CaptureTransition(game, kind);
    EXPECT_TRUE(NothingCaptured());
    EXPECT_TRUE(Change(kind).empty());  // captures again, then starts the room
    EXPECT_EQ(Pixel(5, 5), 0xFF0000u);
  }
}

TEST_F(Transitions, TheCaptureDrawsTheOldRoomAsIfNoChangeWerePending) {
  World& world = WorldOf(game);
  world.SetRoomRequest(3);
  Room(0x00FF00);
  CaptureTransition(game, 2);
  EXPECT_EQ(world.RoomRequest(), 3);
  EXPECT_EQ(game.graphics->target_surface, TransitionsOf(game).new_surface);
  // A room start that shows no first frame leaves nothing behind.
  DropTransition(game);
  EXPECT_TRUE(NothingCaptured());

  // The game freed one picture before the room started: no transition, and
  // the first frame still reaches the back buffer.
  CaptureTransition(game, 2);
  FreeSurface(game, TransitionsOf(game).old_surface);
  Room(0xFF0000);
  DrawAndTransition(game);
  EXPECT_TRUE(NothingCaptured());
  EXPECT_EQ(Pixel(5, 5), 0xFF0000u);
}

TEST_F(Transitions, AGamesOwnTransitionGetsBothPicturesTheSizeAndTheFraction) {
  AddScript("tr_log", "global.trace += string(argument4) + ':' + string(argument2) + 'x' + string(argument3) + "
                      "':' + string(surface_exists(argument0) && surface_exists(argument1)) + ' '; "
                      "draw_surface(argument1, 0, 0);");
  AddScript("tr_broken", "global.trace += 'b'; return undefined_thing;");
  ASSERT_TRUE(CompileScripts(game));
  Eval("global.trace = ''; transition_steps = 2");

  EXPECT_EQ(Call("transition_exists", {22.0}).Real(), 0);
  EXPECT_EQ(Call("transition_define", {22.0, S("tr_log")}).Real(), 1);
  EXPECT_EQ(Call("transition_exists", {22.0}).Real(), 1);
  EXPECT_EQ(Change(22).size(), 3u);
  EXPECT_EQ(Eval("return global.trace").TextCopy(), "0:64x64:1 0.50:64x64:1 1:64x64:1 ");
  EXPECT_TRUE(NothingCaptured());
  EXPECT_EQ(Pixel(1, 1), 0xFF0000u);

  // In the place of a built-in kind: the centre reveal now draws what the script does.
  Eval("global.trace = ''");
  EXPECT_EQ(Call("transition_define", {5.0, S("tr_log")}).Real(), 1);
  EXPECT_EQ(Change(5).size(), 3u);
  EXPECT_EQ(Eval("return global.trace").TextCopy(), "0:64x64:1 0.50:64x64:1 1:64x64:1 ");

  // A failing function: reported once, the transition ends on the new room, the game goes on.
  Eval("global.trace = ''");
  EXPECT_EQ(Call("transition_define", {7.0, S("tr_broken")}).Real(), 1);
  EXPECT_EQ(Change(7).size(), 1u);
  EXPECT_EQ(Eval("return global.trace").TextCopy(), "b");
  EXPECT_EQ(game.errors->error_last.rfind("ERROR in transition function tr_broken\r", 0), 0u) << game.errors->error_last;
  EXPECT_NE(WorldOf(game).RoomRequest(), kRoomRequestEndAfterError);
  EXPECT_TRUE(NothingCaptured());
  EXPECT_EQ(Pixel(40, 40), 0xFF0000u);
}

// Records the calls of extension functions.
class FakeExtensions : public ExtensionHost {
 public:
  bool Call(GameContext&, int n, CInstance* self, CInstance* other, int argc, const RValue* args, RValue&) override {
    calls += std::to_string(n) + ":" + std::to_string(argc) + ":" + (self == other ? "same" : "apart") + ":" +
             std::to_string(args[4].Real()).substr(0, 4) + " ";
    return true;
  }
  std::string calls;
};

TEST_F(Transitions, AnExtensionFunctionAsATransition) {
  ExtensionFunction function;
  function.name = "ext_transition";
  function.id = 3;
  function.argument_count = 5;
  game.res.extensions.emplace_back().files.emplace_back().functions.push_back(function);
  Eval("transition_steps = 2");
  EXPECT_EQ(Call("transition_define", {25.0, S("ext_transition")}).Real(), 1);

  // With no extensions running the call fails: reported once, the transition ends.
  EXPECT_EQ(Change(25).size(), 1u);
  EXPECT_EQ(game.errors->error_last.rfind("ERROR in transition function ext_transition\rExtension function is not available.", 0), 0u)
      << game.errors->error_last;

  FakeExtensions extensions;
  game.script->extensions = &extensions;
  EXPECT_EQ(Change(25).size(), 3u);
  EXPECT_EQ(extensions.calls, "3:5:same:0.00 3:5:same:0.50 3:5:same:1.00 ");
  game.script->extensions = nullptr;
}

TEST_F(Transitions, DefiningNeedsAKnownNameAndAKindInRange) {
  AddScript("tr", "");
  ASSERT_TRUE(CompileScripts(game));
  EXPECT_EQ(Call("transition_define", {0.0, S("tr")}).Real(), 1);        // known name, nothing defined
  EXPECT_EQ(Call("transition_define", {1000000.0, S("tr")}).Real(), 1);
  EXPECT_EQ(Call("transition_define", {30.0, S("not_a_script")}).Real(), 0);
  EXPECT_EQ(Call("transition_exists", {0.0}).Real(), 0);
  EXPECT_EQ(Call("transition_exists", {1000000.0}).Real(), 0);
  EXPECT_EQ(Call("transition_exists", {30.0}).Real(), 0);
  EXPECT_EQ(Call("transition_exists", {21.4}).Real(), 1);  // rounded: built in
  EXPECT_EQ(Call("transition_define", {999999.0, S("tr")}).Real(), 1);
  EXPECT_EQ(Call("transition_exists", {999999.0}).Real(), 1);
  // A built-in function's name defines a kind that draws nothing.
  EXPECT_EQ(Call("transition_define", {40.0, S("draw_clear")}).Real(), 1);
  EXPECT_EQ(Call("transition_exists", {40.0}).Real(), 1);
}

}  // namespace
}  // namespace ludora::test

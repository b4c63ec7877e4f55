// The display: its mode and the mouse on the screen. This platform does
// not change the display mode: a request succeeds only when the display
// already is in the mode asked for. Every request resets the device as a
// mode change would, so surfaces are lost either way.
#include <cmath>

#include "graphics/device_life.h"
#include "graphics/families.h"
#include "graphics/window.h"
#include "shell/context.h"

namespace ludora {
namespace {

// A wanted field below 1 matches whatever the display has, so the setters pass 0 for the parts
// they leave alone. On a 1920 by 1080 display, {1920, 1080, 0, 0} matches and {1280, 0, 0, 0} does
// not.
bool ModeMatches(const DisplayMode& now, const DisplayMode& wanted) {
  return (wanted.width < 1 || wanted.width == now.width) && (wanted.height < 1 || wanted.height == now.height) &&
         (wanted.depth < 1 || wanted.depth == now.depth) &&
         (wanted.frequency < 1 || wanted.frequency == now.frequency);
}

void SetMode(BuiltinCall& c, RValue& r, const DisplayMode& wanted) {
  // The answer is settled before the reset, and the reset follows even when the answer is 0.
  // TestAll makes the same comparison without losing any surface.
  r = ModeMatches(CurrentDisplay(c.game), wanted) ? 1.0 : 0.0;
  ResetDevice(c.game);
}

void Width(BuiltinCall& c, RValue& r) { r = static_cast<double>(CurrentDisplay(c.game).width); }
void Height(BuiltinCall& c, RValue& r) { r = static_cast<double>(CurrentDisplay(c.game).height); }
void Depth(BuiltinCall& c, RValue& r) { r = static_cast<double>(CurrentDisplay(c.game).depth); }
void Frequency(BuiltinCall& c, RValue& r) { r = static_cast<double>(CurrentDisplay(c.game).frequency); }

void SetSize(BuiltinCall& c, RValue& r) { SetMode(c, r, {ArgInt(c, 0), ArgInt(c, 1), 0, 0}); }
void SetDepth(BuiltinCall& c, RValue& r) { SetMode(c, r, {0, 0, ArgInt(c, 0), 0}); }
void SetFrequency(BuiltinCall& c, RValue& r) { SetMode(c, r, {0, 0, 0, ArgInt(c, 0)}); }
// Scripts give the frequency before the depth, while DisplayMode holds the depth third, so
// arguments 2 and 3 change places here and in TestAll.
void SetAll(BuiltinCall& c, RValue& r) { SetMode(c, r, {ArgInt(c, 0), ArgInt(c, 1), ArgInt(c, 3), ArgInt(c, 2)}); }
void TestAll(BuiltinCall& c, RValue& r) {
  const DisplayMode wanted{ArgInt(c, 0), ArgInt(c, 1), ArgInt(c, 3), ArgInt(c, 2)};
  r = ModeMatches(CurrentDisplay(c.game), wanted) ? 1.0 : 0.0;
}
void Reset(BuiltinCall& c, RValue&) { ResetDevice(c.game); }

void MouseX(BuiltinCall& c, RValue& r) {
  // The zeros are the answer when there is no window to ask.
  int x = 0, y = 0;
  if (c.game.graphics->window) c.game.graphics->window->MouseGlobal(x, y);
  r = static_cast<double>(x);
}
void MouseY(BuiltinCall& c, RValue& r) {
  int x = 0, y = 0;
  if (c.game.graphics->window) c.game.graphics->window->MouseGlobal(x, y);
  r = static_cast<double>(y);
}
void MouseSet(BuiltinCall& c, RValue&) {
  // Without a window the arguments are not even read.
  if (c.game.graphics->window) c.game.graphics->window->WarpMouseGlobal(ArgInt(c, 0), ArgInt(c, 1));
}

// The second field is the argument count and must cover the highest index the handler reads:
// SetAll reads up to index 3, hence 4.
constexpr BuiltinFunction kFunctions[] = {
    {"display_get_width", 0, Width},
    {"display_get_height", 0, Height},
    {"display_get_colordepth", 0, Depth},
    {"display_get_frequency", 0, Frequency},
    {"display_set_size", 2, SetSize},
    {"display_set_colordepth", 1, SetDepth},
    {"display_set_frequency", 1, SetFrequency},
    {"display_set_all", 4, SetAll},
    {"display_test_all", 4, TestAll},
    {"display_reset", 0, Reset},
    {"display_mouse_get_x", 0, MouseX},
    {"display_mouse_get_y", 0, MouseY},
    {"display_mouse_set", 2, MouseSet},
};

}  // namespace

BuiltinFamily DisplayFunctions() { return kFunctions; }

}  // namespace ludora

// The window actions: the caption's score, lives and health parts, the
// cursor, full screen and saving a snapshot of the screen.
#include <string>

#include "graphics/families.h"
#include "graphics/graphics_state.h"
#include "graphics/image_files.h"
#include "graphics/window.h"
#include "shell/context.h"
#include "world/room.h"

namespace ludora {
namespace {

constexpr int kDefaultCursor = 0, kNoCursor = -1;

// Each part shown or not, with its caption; the score counts as assigned,
// so a score of 0 shows too.
void SetCaption(BuiltinCall& c, RValue&) {
  CaptionState& caption = GraphicsOf(c.game).caption;
  caption.show_score = ArgBool(c, 0);
  caption.show_score_assigned = true;
  caption.score_text = std::string(ArgText(c, 1));
  caption.show_lives = ArgBool(c, 2);
  caption.lives_text = std::string(ArgText(c, 3));
  caption.show_health = ArgBool(c, 4);
  caption.health_text = std::string(ArgText(c, 5));
}

// The sprite drawn as the cursor, and whether the system's cursor shows.
void SetCursor(BuiltinCall& c, RValue&) {
  LoopOf(c.game).cursor_sprite = ArgInt(c, 0);
  SetWindowCursor(c.game, ArgBool(c, 1) ? kDefaultCursor : kNoCursor);
}

// 0 switches, 1 a window, 2 full screen.
void Fullscreen(BuiltinCall& c, RValue&) {
  const int64_t mode = ArgInteger(c, 0);
  const bool full = mode == 0 ? !GraphicsOf(c.game).win.full_screen : mode == 2;
  SetWindowFullScreen(c.game, full);
}

void Snapshot(BuiltinCall& c, RValue&) {
  if (ArgText(c, 0).empty()) return ReportRunError(c, msg::kScreenEmptyFileName);
  SaveScreenForGame(c.game, ArgText(c, 0));
}

constexpr BuiltinFunction kFunctions[] = {
    {"action_set_caption", 6, SetCaption},
    {"action_set_cursor", 2, SetCursor},
    {"action_fullscreen", 1, Fullscreen},
    {"action_snapshot", 1, Snapshot},
};

}  // namespace

BuiltinFamily ActionWindowFunctions() { return kFunctions; }

}  // namespace ludora

// Dialogs drawn inside the game window with the game's own drawing: where
// each part of a dialog is (for drawing and for clicks) and one frame of it
// over the frozen game picture.
#pragma once

#include <vector>

#include "dialogs/dialog_session.h"
#include "dialogs/message_layout.h"

namespace ludora {

class GameContext;

// Every box in drawing coordinates of the back buffer.
struct DialogGeometry {
  Box window;   // the client area
  Box caption;  // the title bar above it, when the window has a dialog border
  bool caption_visible = false;
  Box label;
  Box buttons[3];
  bool button_visible[3] = {false, false, false};
  Box edit;
  bool edit_visible = false;
  std::vector<Box> items;  // menu rows (separators included), a chooser's visible entries
  size_t first_item = 0;   // the entry the first visible row shows
};

DialogGeometry PlaceDialog(GameContext& game, const DialogSession& session, int screen_w, int screen_h);
// Draws the dialog into the back buffer; `mouse_x`, `mouse_y` give the
// button under the mouse its hover colour.
void PaintDialog(GameContext& game, const DialogSession& session, const DialogGeometry& g, double mouse_x,
                 double mouse_y);

}  // namespace ludora

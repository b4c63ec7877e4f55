/*
 * Works out the message window's boxes by arithmetic alone, with the buttons measured up from the
 * bottom edge.
 */
#include "dialogs/message_layout.h"

#include "dialogs/dialog_state.h"

namespace ludora {

MessageLayout ArrangeMessage(const MessageLook& look, const MessageMeasures& m) {
  MessageLayout l;
  const int width = look.width >= 1 ? look.width : m.picture_width;
  l.label = {24, 16, width - 48, m.label_height};
  int height = look.height;
  if (height < 1) {
    // The 48 is three gaps of 16. Text 40 high and buttons 25 high give 113, with buttons at 72;
    // an edit line adds 21 + 16.
    height = m.label_height + m.button_height + 48;
    if (m.edit_visible) height += m.edit_height + 16;
  }
  const int top = height - m.button_height - 16;
  const int lefts[3] = {24, (width - m.button_width) / 2, width - m.button_width - 24};
  for (int b = 0; b < 3; ++b) l.buttons[b] = {lefts[b], top, m.button_width, m.button_height};
  l.edit = {24, top - m.edit_height - 16, width - 48, m.edit_height};
  l.window.width = width;
  l.window.height = height;
  l.window.x = look.x >= 0 ? look.x : (m.screen_width - width) / 2;
  l.window.y = look.y >= 0 ? look.y : (m.screen_height - height) / 2;
  return l;
}

}  // namespace ludora

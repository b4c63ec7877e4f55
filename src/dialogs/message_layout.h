// Where the parts of the message window go: the window's size from the
// settings or from its picture and text, the text, the three buttons, the
// edit line, and the window on the screen.
#pragma once

namespace ludora {

struct MessageLook;

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

struct MessageMeasures {
  int picture_width = 0;  // the background picture's
  int label_height = 0;   // the wrapped text's
  int button_width = 80, button_height = 25;
  bool edit_visible = false;
  int edit_height = 21;
  int screen_width = 640, screen_height = 480;
};

struct MessageLayout {
  Box window;  // on the screen; the client area is the whole window
  Box label;   // relative to the window, as the rest
  Box buttons[3];
  Box edit;
};

MessageLayout ArrangeMessage(const MessageLook& look, const MessageMeasures& m);

}  // namespace ludora

/*
 * Works out where the parts of a dialog lie and draws one frame of it with the game's drawing
 * functions. PlaceDialog picks a placement by the dialog's kind and fills a DialogGeometry in
 * screen coordinates; PaintDialog takes that geometry with the same session, so the two must agree
 * on row order and button indices. The painters share the game's draw state, which PaintDialog
 * saves first and puts back at the end. Text is escaped by Drawable both when measured and when
 * drawn, which keeps sizes and output in step.
 */
#include "dialogs/dialog_painting.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs/dialog_state.h"
#include "dialogs/dialog_text.h"
#include "dialogs/rich_text_layout.h"
#include "dialogs/splash.h"
#include "graphics/graphics_state.h"
#include "graphics/images.h"
#include "graphics/shapes.h"
#include "graphics/system_faces.h"
#include "graphics/text.h"
#include "shell/context.h"

namespace ludora {
namespace {

constexpr int kBuiltInPictureWidth = 360;
constexpr int kRowHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kCaptionBar = 20;  // the title bar of a window with a dialog border

// Style is a bit set: 1 is bold and 2 italic, so 3 asks for both. ScoreFont packs the score
// table's style the same way.
FaceRequest FaceOf(const DialogFont& font) { return {font.name, font.size, (font.style & 1) != 0, (font.style & 2) != 0}; }
FaceRequest FaceOf(const ScoreLook& look) {
  return {look.font_name, look.font_size, (look.font_style & 1) != 0, (look.font_style & 2) != 0};
}

// The text as drawing reads it: line breaks as "#", a plain "#" as "\#".
std::string Drawable(std::string_view text) {
  std::string out;
  // Each character is handled by itself: "a#b" becomes "a\#b" and "a\rb" becomes "a#b". Without
  // the escape, a "#" in a file name or message would break the line.
  for (char c : text) {
    if (c == '#') out += "\\#";
    else if (c == '\r' || c == '\n') out += '#';
    else out += c;
  }
  return out;
}

// The first two colours belong to the top corners and the last two to the bottom ones, which gives
// a vertical gradient; equal colours give a flat fill. The far corner is inclusive, hence the -1:
// a box at x 10 with width 5 covers 10 to 14.
void Fill(GameContext& game, const Box& b, uint32_t top, uint32_t bottom, double alpha = 1) {
  const uint32_t t = DeviceColor(top, alpha), u = DeviceColor(bottom, alpha);
  const uint32_t colors[4] = {t, t, u, u};
  DrawRectangle(game, b.x, b.y, b.x + b.width - 1, b.y + b.height - 1, colors, false);
}

void Outline(GameContext& game, const Box& b, uint32_t color) {
  const uint32_t c = DeviceColor(color, 1);
  const uint32_t colors[4] = {c, c, c, c};
  DrawRectangle(game, b.x, b.y, b.x + b.width - 1, b.y + b.height - 1, colors, true);
}

// Uses whatever face is in force, so callers open a FaceScope first where the look has its own
// font. The alignment (0 left, 1 centred, 2 right) is written into the shared draw state and left
// there; each call sets it anew, and PaintDialog restores the game's value. A wrap of -1 means no
// wrapping.
void Write(GameContext& game, double x, double y, std::string_view text, uint32_t color, double wrap = -1,
           int halign = 0) {
  DrawState& d = GraphicsOf(game).draw;
  d.halign = halign;
  TextStyle style;
  for (uint32_t& k : style.colors) k = color;
  style.wrap = wrap;
  DrawText(game, x, y, Drawable(text), style);
}

double TextHeight(GameContext& game, std::string_view text, double wrap) {
  return StringHeight(game, Drawable(text), -1, wrap);
}

// Turns a box measured from a window's corner into screen coordinates.
Box Offset(Box b, const Box& by) {
  b.x += by.x;
  b.y += by.y;
  return b;
}

Box Centred(int w, int h, int screen_w, int screen_h) { return {(screen_w - w) / 2, (screen_h - h) / 2, w, h}; }

// A window with a dialog border has its caption above the client area; the
// whole window stays centred, or its top where the settings put it.
void AddCaptionBar(DialogGeometry& g, bool centred) {
  // Half the bar's height keeps bar and window centred together: a 400 high window on a 480 high
  // screen moves from y 40 to 50, its bar starts at 30, and 30 pixels stay free above and below.
  // The boxes are already in screen coordinates, so each must move along, and this must run after
  // they are placed. Menu and chooser rows are not moved.
  const int shift = centred ? kCaptionBar / 2 : kCaptionBar;
  for (Box* b : {&g.window, &g.label, &g.edit, &g.buttons[0], &g.buttons[1], &g.buttons[2]}) b->y += shift;
  g.caption = {g.window.x, g.window.y - kCaptionBar, g.window.width, kCaptionBar};
  g.caption_visible = true;
}

void PlaceMessage(GameContext& game, const DialogSession& s, int sw, int sh, DialogGeometry& g) {
  const MessageLook& look = DialogsOf(game).message;
  MessageMeasures m;
  m.picture_width = look.background ? look.background->image.width : kBuiltInPictureWidth;
  // A width below 1 means the settings give none, and the background's width decides, or 360
  // without a background.
  const int width = look.width >= 1 ? look.width : m.picture_width;
  {
    // Measured in the face and with the trailing space that PaintMessage uses, since another face
    // would wrap the text differently. The scope ends before anything else is measured.
    const FaceScope face(game, FaceOf(look.text));
    m.label_height = static_cast<int>(TextHeight(game, s.dialog().text + " ", width - 48));
  }
  // Only the first button picture sets the button size; without one the defaults of
  // MessageMeasures stand.
  if (look.buttons[0] && !look.buttons[0]->image.Empty()) {
    m.button_width = look.buttons[0]->image.width;
    m.button_height = look.buttons[0]->image.height;
  }
  m.edit_visible = s.dialog().kind == DialogKind::kInput;
  m.screen_width = sw;
  m.screen_height = sh;
  const MessageLayout l = ArrangeMessage(look, m);
  // ArrangeMessage gives the label, edit line and buttons relative to its window, so each is
  // offset by the window's corner.
  g.window = l.window;
  g.label = Offset(l.label, l.window);
  for (int b = 0; b < 3; ++b) {
    g.buttons[b] = Offset(l.buttons[b], l.window);
    g.button_visible[b] = !s.dialog().buttons[static_cast<size_t>(b)].empty();
  }
  g.edit = Offset(l.edit, l.window);
  g.edit_visible = m.edit_visible;
  // Comes last because it shifts boxes that must already be in place. A negative y in the look
  // means the window is centred vertically.
  if (look.caption_shown) AddCaptionBar(g, look.y < 0);
}

constexpr int kBrowserRows = 12;

void PlaceChooser(const DialogSession& s, int sw, int sh, DialogGeometry& g) {
  const FileBrowser* browser = s.browser();
  // With a browser the list takes 12 * 18 + 10 = 226 pixels, making the window 130 + 226 + 8 = 364
  // high; without one, as for colours, it is 130.
  const int list = browser ? kBrowserRows * kRowHeight + 10 : 0;
  const int shift = browser ? 8 : 0;  // the directory is a second line of the caption
  g.window = Centred(400, 130 + list + shift, sw, sh);
  g.label = Offset({16, 14, 368, 30}, g.window);
  g.edit = Offset({16, 50 + shift, 368, 21}, g.window);
  g.edit_visible = true;
  // OK takes index 0 and Cancel index 2, as yes and no do in messages; index 1 stays hidden.
  g.buttons[0] = Offset({200, 90 + list + shift, 80, 25}, g.window);
  g.buttons[2] = Offset({300, 90 + list + shift, 80, 25}, g.window);
  g.button_visible[0] = g.button_visible[2] = true;
  if (!browser) return;
  const size_t count = browser->entries().size();
  // Scrolls just far enough to keep the highlight on the last row: highlight 11 still starts at
  // entry 0, highlight 12 starts at entry 1. With nothing highlighted (-1) the max gives 0.
  g.first_item = static_cast<size_t>(std::max(0, s.highlight() - kBrowserRows + 1));
  // Only visible entries get a box, so row 0 of g.items is entry first_item, and users of the rows
  // must add that offset back.
  for (size_t i = g.first_item; i < count && i < g.first_item + kBrowserRows; ++i)
    g.items.push_back(
        Offset({16, 82 + shift + static_cast<int>(i - g.first_item) * kRowHeight, 368, kRowHeight}, g.window));
}

void PlaceMenu(GameContext& game, const Dialog& d, int sw, int sh, DialogGeometry& g) {
  // No menu is narrower than 40 pixels plus the margins. The 24 added below leaves 12 on each side
  // of the text, and the starting height of 4 leaves 2 above and below the rows.
  double widest = 40;
  int height = 4;
  for (const std::string& item : d.items) {
    widest = std::max(widest, StringWidth(game, Drawable(CaptionLabel(item)), -1, -1));
    height += IsSeparator(item) ? kSeparatorHeight : kRowHeight;
  }
  const int width = static_cast<int>(widest) + 24;
  // A menu that would pass the right or bottom edge is moved back: 100 wide at x 600 on a 640 wide
  // screen, it starts at 540. The inner max keeps the upper bound from falling below 0 when the
  // menu is larger than the screen, where std::clamp would be undefined; such a menu starts at 0.
  g.window = {std::clamp(d.x, 0, std::max(0, sw - width)), std::clamp(d.y, 0, std::max(0, sh - height)), width, height};
  int y = g.window.y + 2;
  // Separators get a box as well, so that a row's index is also its item's index.
  for (const std::string& item : d.items) {
    const int h = IsSeparator(item) ? kSeparatorHeight : kRowHeight;
    g.items.push_back({g.window.x, y, width, h});
    y += h;
  }
}

// A game picture stretched over the box; its transparent colour shows what
// lies behind.
void DrawPicture(GameContext& game, const DialogPicture& picture, const Box& b, double alpha) {
  RenderDevice* device = DeviceOf(game);
  if (device == nullptr || picture.image.Empty()) return;
  // A copy, because the transparent colour is cleared in the pixels and the caller's picture must
  // stay as it is.
  TBitmap32 image = picture.image;
  if (picture.transparent) {
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
      // Byte i is the high byte of the colour and byte i + 2 the low one: hex bytes 10, 20, 30
      // compare as 0x102030. A match loses its alpha and keeps its colour.
      const uint32_t c = image.pixels[i + 2] | (image.pixels[i + 1] << 8) | (image.pixels[i] << 16);
      if (c == *picture.transparent) image.pixels[i + 3] = 0;
    }
  }
  // The texture lives for this one call. The flush below must come before it is freed, or drawing
  // still queued could refer to a texture that is gone.
  const int texture = device->CreateTexture(image);
  const ImageSource source{texture, image.width, image.height};
  ImagePlacement place = WholeImage(source, b.x, b.y);
  place.xscale = static_cast<double>(b.width) / image.width;
  place.yscale = static_cast<double>(b.height) / image.height;
  // Drawing steps half an image pixel back, which a stretch would scale.
  place.x += (place.xscale - 1) / 2;
  // At scale 2 this adds half a pixel; at scale 1 it adds nothing.
  place.y += (place.yscale - 1) / 2;
  SetColors(place, DeviceColor(kWhite, alpha));
  DrawImage(game, source, place);
  device->Flush();
  device->FreeTexture(texture);
}

// The caption still has its "&": CaptionLabel gives the text to draw and AcceleratorIndex the
// letter to underline. Choosers draw their buttons here too, so these take the look set for
// messages.
void PaintButton(GameContext& game, const Box& b, std::string_view caption, bool hover) {
  const MessageLook& look = DialogsOf(game).message;
  const FaceScope face(game, FaceOf(look.button));
  if (look.buttons[0]) {
    DrawPicture(game, *look.buttons[hover ? 1 : 0], b, look.alpha / 255.0);
  } else {
    Fill(game, b, hover ? 0x8A6A4A : 0x6A4A2A, 0x3A2A1A);
    Outline(game, b, 0xC0A080);
  }
  const double h = TextHeight(game, "A", -1);
  const std::string label = CaptionLabel(caption);
  const uint32_t color = hover ? look.mouse_color : look.button.color;
  const double centre = b.x + b.width / 2.0, top = b.y + (b.height - h) / 2;
  Write(game, centre, top, label, color, -1, 1);
  const size_t at = AcceleratorIndex(caption);
  if (at == std::string::npos || at >= label.size()) return;
  // The label is centred, so its left edge is the centre less half its width: 41 wide around 100
  // starts at 80. The width of the text before the accelerator is added to reach its letter.
  const double left = centre - std::floor(StringWidth(game, Drawable(label), -1, -1) / 2) +
                      (at > 0 ? StringWidth(game, Drawable(label.substr(0, at)), -1, -1) : 0);
  const double width = StringWidth(game, Drawable(label.substr(at, 1)), -1, -1);
  const uint32_t c = DeviceColor(color, 1);
  DrawLine(game, left, top + h, left + width - 1, top + h, c, c);
}

void PaintEdit(GameContext& game, const DialogSession& s, const Box& b, uint32_t back, uint32_t color) {
  Fill(game, b, back, back);
  Outline(game, b, 0x808080);
  // The selection bar reaches one pixel past the text on either side. An empty line gets no bar
  // even when it counts as selected.
  if (s.edit_selected() && !s.edit().empty()) {
    const double w = StringWidth(game, Drawable(s.edit()), -1, -1);
    Fill(game, {b.x + 3, b.y + 3, static_cast<int>(w) + 2, b.height - 6}, 0x804000, 0x804000);
  }
  const bool selected = s.edit_selected() && !s.edit().empty();
  // The "|" is the caret and always stands at the end of the text; a selected line shows none.
  Write(game, b.x + 4, b.y + 3, s.edit() + (s.edit_selected() ? "" : "|"), selected ? kWhite : color);
}

void PaintCaptionBar(GameContext& game, const Box& bar, std::string_view caption) {
  Fill(game, bar, 0x8A5A2A, 0x6A3A0A);
  Write(game, bar.x + 6, bar.y + 3, caption, kWhite);
}

void PaintMessage(GameContext& game, const DialogSession& s, const DialogGeometry& g, double mx, double my) {
  const MessageLook& look = DialogsOf(game).message;
  // Turns 0..255 into 0..1. It applies to the background and to button pictures, while text is
  // drawn opaque.
  const double alpha = look.alpha / 255.0;
  if (look.background) {
    DrawPicture(game, *look.background, g.window, alpha);
  } else {
    Fill(game, g.window, 0x5A3A1A, 0x2A1A0A, alpha);
    Outline(game, g.window, 0xC0A080);
  }
  if (g.caption_visible) PaintCaptionBar(game, g.caption, look.caption);
  {
    const FaceScope face(game, FaceOf(look.text));
    // The label's width is the wrap width here, and each part sets its own face, closed again
    // before the next part opens one.
    Write(game, g.label.x, g.label.y, s.dialog().text + " ", look.text.color, g.label.width);
  }
  if (g.edit_visible) {
    const FaceScope face(game, FaceOf(look.input));
    PaintEdit(game, s, g.edit, look.input_color, look.input.color);
  }
  for (int b = 0; b < 3; ++b)
    if (g.button_visible[b])
      PaintButton(game, g.buttons[b], s.dialog().buttons[static_cast<size_t>(b)], g.buttons[b].Contains(mx, my));
}

void PaintChooser(GameContext& game, const DialogSession& s, const DialogGeometry& g, double mx, double my) {
  const Dialog& d = s.dialog();
  Fill(game, g.window, 0xE8E8E8, 0xC8C8C8);
  Outline(game, g.window, 0x404040);
  std::string title;
  switch (d.kind) {
    case DialogKind::kColor: title = "Colour (RRGGBB)"; break;
    case DialogKind::kOpenFile: title = "Open file  " + d.filter; break;
    case DialogKind::kSaveFile: title = "Save file  " + d.filter; break;
    default: title = d.text.empty() ? "Directory" : d.text; break;
  }
  // Drawable turns the "\r" into a line break, which puts the directory on the second line that
  // PlaceChooser leaves room for.
  if (const FileBrowser* browser = s.browser()) title += "\r" + browser->directory();
  Write(game, g.label.x, g.label.y, title, 0, g.label.width);
  PaintEdit(game, s, g.edit, kWhite, 0);
  if (const FileBrowser* browser = s.browser()) {
    // The white field spans all 12 rows even when fewer entries are listed; with no entries there
    // is no first row to place it by, and it is left out.
    if (!g.items.empty()) {
      const Box& first = g.items.front();
      Fill(game, {first.x, first.y, first.width, kBrowserRows * kRowHeight}, kWhite, kWhite);
    }
    for (size_t row = 0; row < g.items.size(); ++row) {
      const size_t i = g.first_item + row;
      const BrowserEntry& e = browser->entries()[i];
      const bool lit = static_cast<int>(i) == s.highlight();
      if (lit) Fill(game, g.items[row], 0xD77800, 0xD77800);
      // The brackets mark directories on screen only; the entry's name is not changed.
      Write(game, g.items[row].x + 4, g.items[row].y + 2, e.directory ? "[" + e.name + "]" : e.name, lit ? kWhite : 0);
    }
  }
  PaintButton(game, g.buttons[0], "OK", g.buttons[0].Contains(mx, my));
  PaintButton(game, g.buttons[2], "Cancel", g.buttons[2].Contains(mx, my));
}

void PaintMenu(GameContext& game, const DialogSession& s, const DialogGeometry& g, double mx, double my) {
  Fill(game, g.window, 0xF0F0F0, 0xF0F0F0);
  Outline(game, g.window, 0x808080);
  for (size_t i = 0; i < g.items.size(); ++i) {
    const Box& row = g.items[i];
    const std::string& item = s.dialog().items[i];
    // Handled before the highlight, so a separator is never lit, even under the mouse.
    if (IsSeparator(item)) {
      Fill(game, {row.x + 4, row.y + row.height / 2, row.width - 8, 1}, 0xA0A0A0, 0xA0A0A0);
      continue;
    }
    // Keyboard highlight and mouse are tested separately, so two rows can be lit at once.
    const bool lit = static_cast<int>(i) == s.highlight() || row.Contains(mx, my);
    if (lit) Fill(game, row, 0xD77800, 0xD77800);
    Write(game, row.x + 12, row.y + 2, CaptionLabel(item), lit ? kWhite : 0);
  }
}

void PaintScores(GameContext& game, const DialogSession& s, const DialogGeometry& g) {
  const ScoreLook& look = DialogsOf(game).scores;
  const Dialog& d = s.dialog();
  Fill(game, g.window, look.back_color, look.back_color);
  // The plain fill above shows wherever the background index names no resource or an empty image.
  if (const CBackground* back = game.res.backgrounds.Get(look.background); back != nullptr && !back->image.Empty())
    DrawPicture(game, DialogPicture{back->image, std::nullopt}, g.window, 1);
  if (g.caption_visible) {
    PaintCaptionBar(game, g.caption, d.text);
    // One frame around bar and window together, so it starts at the bar's top and adds the bar's
    // height.
    Outline(game, {g.window.x, g.caption.y, g.window.width, g.window.height + g.caption.height}, 0x404040);
  }
  const FaceScope face(game, FaceOf(look));
  const double row_h = 25, text_h = TextHeight(game, "0", -1);
  for (size_t n = 0; n < d.rows.size(); ++n) {
    const int rank = static_cast<int>(n) + 1;
    const uint32_t color = rank == d.new_rank ? look.new_color : look.other_color;
    // Rows are 32 apart, starting 48 down. With text 16 high the offset is floor(9 / 2) = 4, so
    // rank 1 is written at 52 and rank 10 at 340.
    const double y = g.window.y + 48 + 32 * n + std::floor((row_h - text_h) / 2);  // centred in its row
    // The rank being named shows the edit line as it is typed, with a caret, instead of the stored
    // name.
    const std::string name = rank == d.new_rank ? s.edit() + "|" : d.rows[n].name;
    // Right-aligned at 41, so "9." and "10." end at the same place; scores line up at 337
    // likewise.
    Write(game, g.window.x + 41, y, std::to_string(rank) + ".", color, -1, 2);
    Write(game, g.window.x + 48, y, name, color);
    Write(game, g.window.x + 337, y, std::to_string(d.rows[n].score), color, -1, 2);
  }
  Write(game, g.window.x + 112, g.window.y + 376, look.escape, look.other_color);
}

void PaintPicture(GameContext& game, const Dialog& d, const Box& panel) {
  // Without a picture the page's plain background stays.
  if (d.picture == nullptr || d.picture->Empty()) return;
  const SplashFit fit = FitSplash(d.scale, panel.width, panel.height, d.picture->width, d.picture->height);
  DrawPicture(game, DialogPicture{*d.picture, std::nullopt}, {panel.x + fit.x, panel.y + fit.y, fit.width, fit.height},
              1);
}

void PaintCloseButton(GameContext& game, const Box& panel) {
  // DialogGeometry holds no box for this button; it sits in the top right corner of the panel, 24
  // pixels square.
  const Box b{panel.x + panel.width - 24, panel.y, 24, 24};
  Fill(game, b, 0x2020C0, 0x101090);
  const uint32_t c = DeviceColor(kWhite, 1);
  DrawLine(game, b.x + 6, b.y + 6, b.x + 17, b.y + 17, c, c);
  DrawLine(game, b.x + 17, b.y + 6, b.x + 6, b.y + 17, c, c);
}

// Each piece in its face and colour, underlined as its run is; what lies
// below the box is not drawn.
void PaintRichText(GameContext& game, const RichText& text, const Box& box, int scroll) {
  // Laid out only as far as the scrolled view reaches. For text 500 high in a box of 400, a scroll
  // of 150 is held to 100.
  const RichLayout layout = LayOutRichText(game, text, box.width, box.height + scroll);
  // Scrolled no further than the last line at the bottom.
  const double top = std::min<double>(scroll, std::max(0.0, layout.height - box.height));
  for (const RichPiece& piece : layout.pieces) {
    RichPiece p = piece;
    p.y -= top;
    if (p.y < 0) continue;
    // Stopping here relies on pieces running from top to bottom. Pieces that stick out at either
    // edge are dropped whole, not cut.
    if (p.y + p.height > box.height) break;
    const FaceScope face(game, p.face);
    Write(game, box.x + p.x, box.y + p.y, p.text, p.color);
    if (!p.underline) continue;
    const uint32_t c = DeviceColor(p.color, 1);
    const double under = box.y + p.y + p.height - 1;
    DrawLine(game, box.x + p.x, under, box.x + p.x + p.width - 1, under, c, c);
  }
}

void PaintPage(GameContext& game, const DialogSession& s, const DialogGeometry& g) {
  const Dialog& d = s.dialog();
  Box content = g.window;
  if (d.width > 0 && !d.value.empty()) {  // a window of its own shows its caption
    const Box bar{content.x, content.y, content.width, kCaptionBar};
    PaintCaptionBar(game, bar, d.value);
    // The bar is taken out of the content, so a 300 high page keeps 280 for its picture or text.
    content.y += bar.height;
    content.height -= bar.height;
  }
  Fill(game, content, d.back_color, d.back_color);
  if (d.kind == DialogKind::kSplash && (d.content == SplashContent::kImage || d.content == SplashContent::kVideo)) {
    PaintPicture(game, d, content);
  } else {
    if (d.rich != nullptr) {
      PaintRichText(game, *d.rich, {content.x + 8, content.y + 8, content.width - 16, content.height - 16},
                    s.scroll());
    } else {
      // Dark backgrounds get light text.
      const uint32_t c = d.back_color;
      // The sum of the three colour bytes, 0 to 765, against 384, three times 128: 0x7F7F7F gives
      // 381 and white text, 0x808080 gives 384 and black.
      const int light = (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF);
      Write(game, content.x + 8, content.y + 8, d.text, light < 384 ? kWhite : 0, content.width - 16);
    }
  }
  if (d.width > 0) Outline(game, g.window, 0x404040);
  // Drawn last and placed by the whole window, so it lies over the caption bar when there is one.
  if (d.kind == DialogKind::kSplash && d.close_button) PaintCloseButton(game, g.window);
}

// A page of its own size, cut to the game window, a negative corner
// centred; else the whole game window.
Box PagePlace(const Dialog& d, int sw, int sh) {
  if (d.width <= 0 || d.height <= 0) return {0, 0, sw, sh};
  Box b{0, 0, std::min(d.width, sw), std::min(d.height, sh)};
  // A corner too far right is pulled back: a page 300 wide at x 500 on a 640 wide screen starts at
  // 340. The width is already cut to the screen, so this bound is never negative.
  b.x = d.x < 0 ? (sw - b.width) / 2 : std::min(d.x, sw - b.width);
  b.y = d.y < 0 ? (sh - b.height) / 2 : std::min(d.y, sh - b.height);
  return b;
}

}  // namespace

// Fills only the parts the kind has; the rest keep their defaults, hidden and empty. It needs the
// session as well as the dialog, because a chooser's rows depend on its browser and highlight.
DialogGeometry PlaceDialog(GameContext& game, const DialogSession& s, int sw, int sh) {
  DialogGeometry g;
  switch (s.dialog().kind) {
    case DialogKind::kMessage:
    case DialogKind::kInput: PlaceMessage(game, s, sw, sh, g); break;
    case DialogKind::kColor:
    case DialogKind::kOpenFile:
    case DialogKind::kSaveFile:
    case DialogKind::kDirectory: PlaceChooser(s, sw, sh, g); break;
    case DialogKind::kMenu: PlaceMenu(game, s.dialog(), sw, sh, g); break;
    case DialogKind::kScores:
      g.window = Centred(360, 400, sw, sh);
      if (DialogsOf(game).scores.border) AddCaptionBar(g, true);
      break;
    case DialogKind::kSplash:
    case DialogKind::kInfo: g.window = PagePlace(s.dialog(), sw, sh); break;
  }
  return g;
}

void PaintDialog(GameContext& game, const DialogSession& s, const DialogGeometry& g, double mx, double my) {
  DrawState& d = GraphicsOf(game).draw;
  // A full copy, since the painters change alignment as they write. The font and vertical
  // alignment are reset so that the game's own settings do not shift the dialog's text, and
  // putting the copy back keeps the dialog's settings out of the game's later drawing.
  const DrawState saved = d;
  d.font = -1;
  d.valign = 0;
  switch (s.dialog().kind) {
    case DialogKind::kMessage:
    case DialogKind::kInput: PaintMessage(game, s, g, mx, my); break;
    case DialogKind::kColor:
    case DialogKind::kOpenFile:
    case DialogKind::kSaveFile:
    case DialogKind::kDirectory: PaintChooser(game, s, g, mx, my); break;
    case DialogKind::kMenu: PaintMenu(game, s, g, mx, my); break;
    case DialogKind::kScores: PaintScores(game, s, g); break;
    case DialogKind::kSplash:
    case DialogKind::kInfo: PaintPage(game, s, g); break;
  }
  d = saved;
}

}  // namespace ludora

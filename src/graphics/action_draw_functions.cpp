// The drawing actions: sprites, backgrounds, text, shapes and gradients in
// the drawing colour, the colour and font themselves, and the score, lives
// and health drawn where the game asks. Relative actions draw at self's
// position plus the coordinates.
#include <string>

#include "graphics/colors.h"
#include "graphics/families.h"
#include "graphics/graphics_state.h"
#include "graphics/images.h"
#include "graphics/shapes.h"
#include "graphics/sprite_images.h"
#include "graphics/text.h"
#include "resources/resources_state.h"
#include "resources/sprite.h"
#include "shell/context.h"
#include "world/action_arguments.h"
#include "world/world.h"

namespace ludora {
namespace {

using action_detail::RelativeX;
using action_detail::RelativeY;

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Kept so that games made with them still load.
void Nothing(BuiltinCall&, RValue&) {}

DrawState& Draw(BuiltinCall& c) { return GraphicsOf(c.game).draw; }
uint32_t Current(BuiltinCall& c) { return Draw(c).DeviceColor(); }
// A colour argument with the drawing alpha.
uint32_t ColorArg(BuiltinCall& c, int i) { return DeviceColor(ArgColor(c, i), Draw(c).alpha); }

void DrawSprite(BuiltinCall& c, RValue&) {
  const CSprite* sprite = ArgResource(c, 0, c.game.res.sprites, msg::kDrawNonExistingSprite);
  if (sprite == nullptr) return;
  const int image = SubimageOf(c, *sprite, ArgReal(c, 3));
  if (image >= 0) DrawSpriteImage(c.game, ArgInt(c, 0), image, RelativeX(c, 1), RelativeY(c, 2));
}

// Once, or tiled over the room from the place.
void DrawBackground(BuiltinCall& c, RValue&) {
  const CBackground* back = ArgResource(c, 0, c.game.res.backgrounds, msg::kDrawNonExistingBackground);
  if (back == nullptr) return;
  const ImageSource source{BackgroundTextureOf(c.game, ArgInt(c, 0)), back->image.width, back->image.height};
  if (source.texture == kNoTexture) return;
  const double x = RelativeX(c, 1), y = RelativeY(c, 2);
  if (ArgBool(c, 3)) return DrawImageTiled(c.game, source, x, y, 0, 0, 1, 1, kOpaqueWhite);
  DrawImage(c.game, source, WholeImage(source, x, y));
}

void DrawTextAction(BuiltinCall& c, RValue&) {
  DrawText(c.game, RelativeX(c, 1), RelativeY(c, 2), DrawnText(Arg(c, 0)), DrawingTextStyle(c.game));
}

void DrawTextTransformed(BuiltinCall& c, RValue&) {
  TextStyle style = DrawingTextStyle(c.game);
  style.xscale = ArgReal(c, 3);
  style.yscale = ArgReal(c, 4);
  style.angle = ArgReal(c, 5);
  DrawText(c.game, RelativeX(c, 1), RelativeY(c, 2), DrawnText(Arg(c, 0)), style);
}

// The corners x1, y1, x2, y2 of a shape, from argument 0 on.
struct Corners {
  double x1, y1, x2, y2;
};
Corners CornersOf(const BuiltinCall& c) { return {RelativeX(c, 0), RelativeY(c, 1), RelativeX(c, 2), RelativeY(c, 3)}; }

// Argument 4 as draw_rectangle reads it: 0 filled, 1 an outline.
void DrawRectangleAction(BuiltinCall& c, RValue&) {
  const Corners k = CornersOf(c);
  const uint32_t color = Current(c);
  const uint32_t colors[4] = {color, color, color, color};
  DrawRectangle(c.game, k.x1, k.y1, k.x2, k.y2, colors, ArgBool(c, 4));
}

// Filled, from the colour of argument 4 on the left (or top) to that of
// argument 5 on the right (or bottom).
void GradientHorizontal(BuiltinCall& c, RValue&) {
  const Corners k = CornersOf(c);
  const uint32_t from = ColorArg(c, 4), to = ColorArg(c, 5);
  const uint32_t colors[4] = {from, to, to, from};
  DrawRectangle(c.game, k.x1, k.y1, k.x2, k.y2, colors, false);
}
void GradientVertical(BuiltinCall& c, RValue&) {
  const Corners k = CornersOf(c);
  const uint32_t from = ColorArg(c, 4), to = ColorArg(c, 5);
  const uint32_t colors[4] = {from, from, to, to};
  DrawRectangle(c.game, k.x1, k.y1, k.x2, k.y2, colors, false);
}

void DrawEllipseAction(BuiltinCall& c, RValue&) {
  const Corners k = CornersOf(c);
  DrawEllipse(c.game, k.x1, k.y1, k.x2, k.y2, Current(c), Current(c), ArgBool(c, 4));
}
// Filled, from the centre's colour to the rim's.
void EllipseGradient(BuiltinCall& c, RValue&) {
  const Corners k = CornersOf(c);
  DrawEllipse(c.game, k.x1, k.y1, k.x2, k.y2, ColorArg(c, 4), ColorArg(c, 5), false);
}

void DrawLineAction(BuiltinCall& c, RValue&) {
  const Corners k = CornersOf(c);
  DrawLine(c.game, k.x1, k.y1, k.x2, k.y2, Current(c), Current(c));
}
void DrawArrowAction(BuiltinCall& c, RValue&) {
  const Corners k = CornersOf(c);
  DrawArrow(c.game, k.x1, k.y1, k.x2, k.y2, ArgReal(c, 4), Current(c));
}

void SetColor(BuiltinCall& c, RValue&) { Draw(c).color = ArgColor(c, 0); }

// The font and its horizontal alignment (0 left, 1 centre, 2 right).
void SetFont(BuiltinCall& c, RValue&) {
  Draw(c).font = ArgInt(c, 0);
  const int align = ArgInt(c, 1);
  Draw(c).halign = align == 1 || align == 2 ? align : 0;
}

// A value, the score or the lives as text at the place (after a caption).
void DrawValueText(BuiltinCall& c, const std::string& text) {
  DrawText(c.game, RelativeX(c, 0), RelativeY(c, 1), text, DrawingTextStyle(c.game));
}
void DrawVariable(BuiltinCall& c, RValue&) {
  DrawText(c.game, RelativeX(c, 1), RelativeY(c, 2), DrawnText(Arg(c, 0)), DrawingTextStyle(c.game));
}
void DrawScore(BuiltinCall& c, RValue&) {
  DrawValueText(c, std::string(ArgText(c, 2)) + std::to_string(WorldOf(c.game).score));
}
void DrawLife(BuiltinCall& c, RValue&) {
  DrawValueText(c, std::string(ArgText(c, 2)) + std::to_string(WorldOf(c.game).lives));
}

// One image of the sprite per life, side by side from the place.
void DrawLifeImages(BuiltinCall& c, RValue&) {
  const CSprite* sprite = ArgResource(c, 2, c.game.res.sprites, msg::kDrawNonExistingSprite);
  if (sprite == nullptr) return;
  const double x = RelativeX(c, 0), y = RelativeY(c, 1);
  const int lives = WorldOf(c.game).lives;
  for (int k = 0; k < lives; ++k) DrawSpriteImage(c.game, ArgInt(c, 2), 0, x + k * SpriteWidth(*sprite), y);
}

// The health as a bar from left to right with a border, in the bar colour
// (argument 5), over the back colour (argument 4) unless that is negative.
void DrawHealth(BuiltinCall& c, RValue&) {
  const Corners k = CornersOf(c);
  const uint32_t bar = ArgColor(c, 5);
  DrawHealthbar(c.game, k.x1, k.y1, k.x2, k.y2, WorldOf(c.game).health, ArgColor(c, 4), bar, bar, 0,
                ArgReal(c, 4) >= 0, true, Draw(c).alpha);
}

constexpr BuiltinFunction kFunctions[] = {
    {"action_draw_font", 1, Nothing},
    {"action_draw_font_old", 6, Nothing},
    {"action_fill_color", 1, Nothing},
    {"action_line_color", 1, Nothing},
    {"action_draw_sprite", 4, DrawSprite},
    {"action_draw_background", 4, DrawBackground},
    {"action_draw_text", 3, DrawTextAction},
    {"action_draw_text_transformed", 6, DrawTextTransformed},
    {"action_draw_rectangle", 5, DrawRectangleAction},
    {"action_draw_gradient_hor", 6, GradientHorizontal},
    {"action_draw_gradient_vert", 6, GradientVertical},
    {"action_draw_ellipse", 5, DrawEllipseAction},
    {"action_draw_ellipse_gradient", 6, EllipseGradient},
    {"action_draw_line", 4, DrawLineAction},
    {"action_draw_arrow", 5, DrawArrowAction},
    {"action_color", 1, SetColor},
    {"action_font", 2, SetFont},
    {"action_draw_variable", 3, DrawVariable},
    {"action_draw_score", 3, DrawScore},
    {"action_draw_life", 3, DrawLife},
    {"action_draw_life_images", 3, DrawLifeImages},
    {"action_draw_health", 6, DrawHealth},
};

}  // namespace

BuiltinFamily ActionDrawFunctions() { return kFunctions; }

}  // namespace ludora

// The built-in variables of the current room (and the loop's `fps`): its own values, its eight
// background layers and its eight views. The layer and view variables are
// arrays whose index outside 0..7 means 0. With no room running they read
// and write the values of a default room.
#include <string>

#include "script/errors.h"
#include "script/messages.h"
#include "script/number.h"
#include "script/variables_builtin.h"
#include "shell/context.h"
#include "world/families.h"
#include "world/room.h"
#include "world/world.h"

namespace ludora {
namespace {

// The reference leads into the live data of the current room, so a setter that writes through it
// changes the running room and not the game's stored record.
CRoom& Room(GameContext& game) { return CurrentRoom(game).data; }
// Guards the index of both arrays, layers and views, and so relies on there being no fewer views
// than layers. Index 7 stays 7, while -1 and 8 both become 0.
int Slot(int index) { return index >= 0 && index < kRoomBackgroundCount ? index : 0; }
// Rounds first and compares afterwards, with halves going to the even number: 0.5 becomes 0 and is
// false, 0.6 becomes 1 and is true, and a negative number is false.
bool Flag(const RValue& v) { return RoundHalfEven(v.Real()) >= 1; }

// ---- the room's own values ----

bool GetRoom(GameContext& game, CInstance*, int, RValue& out) {
  out = static_cast<double>(LoopOf(game).room);
  return true;
}
bool SetRoom(GameContext& game, CInstance*, int, const RValue& v) {
  // The number is not stored here. GoToRoom gets it, so assigning to the variable is a request to
  // change rooms and not a plain write to the loop's state.
  GoToRoom(game, RoundToInt32(v.Real()));
  return true;
}
bool GetRoomFirst(GameContext& game, CInstance*, int, RValue& out) {
  const auto& order = game.res.room_order;
  // front() needs a non-empty list, hence the test; a game without rooms gives -1.
  out = order.empty() ? -1.0 : static_cast<double>(order.front());
  return true;
}
bool GetRoomLast(GameContext& game, CInstance*, int, RValue& out) {
  const auto& order = game.res.room_order;
  // The same test as for the first room, as back() on an empty list is undefined.
  out = order.empty() ? -1.0 : static_cast<double>(order.back());
  return true;
}
bool GetTransitionKind(GameContext& game, CInstance*, int, RValue& out) {
  out = static_cast<double>(LoopOf(game).transition_kind);
  return true;
}
bool SetTransitionKind(GameContext& game, CInstance*, int, const RValue& v) {
  LoopOf(game).transition_kind = RoundToInt32(v.Real());
  return true;
}
bool GetFps(GameContext& game, CInstance*, int, RValue& out) {
  out = static_cast<double>(LoopOf(game).fps);
  return true;
}
bool GetViewCurrent(GameContext& game, CInstance*, int, RValue& out) {
  out = static_cast<double>(LoopOf(game).view_current);
  return true;
}

// The field is a template argument, so each use in the table becomes a plain function with the
// signature the table expects and needs no data of its own.
template <int32_t CRoom::*F>
bool GetRoomInt(GameContext& game, CInstance*, int, RValue& out) {
  // A double holds each 32-bit integer exactly, so nothing is lost on the way out.
  out = static_cast<double>(Room(game).*F);
  return true;
}
template <int32_t CRoom::*F>
bool SetRoomInt(GameContext& game, CInstance*, int, const RValue& v) {
  Room(game).*F = RoundToInt32(v.Real());
  return true;
}
template <bool CRoom::*F>
bool GetRoomFlag(GameContext& game, CInstance*, int, RValue& out) {
  out = Room(game).*F ? 1.0 : 0.0;
  return true;
}
template <bool CRoom::*F>
bool SetRoomFlag(GameContext& game, CInstance*, int, const RValue& v) {
  // Goes through Flag, so a script that stores 5 reads back 1.
  Room(game).*F = Flag(v);
  return true;
}
bool GetCaption(GameContext& game, CInstance*, int, RValue& out) {
  out = RValue(std::string_view(Room(game).caption));
  return true;
}
bool SetCaption(GameContext& game, CInstance*, int, const RValue& v) {
  Room(game).caption = v.TextCopy();
  return true;
}
// A speed of 0 or less is refused and the old speed kept.
bool SetSpeed(GameContext& game, CInstance*, int, const RValue& v) {
  // Rounded before the test, so 0.4 counts as 0 and is refused, while 0.6 becomes 1 and is
  // accepted.
  const int32_t speed = RoundToInt32(v.Real());
  if (speed <= 0) {
    ReportRuntimeError(game, msg::Text(msg::kRoomSpeedNotPositive), false);
    // The assignment counts as handled even when refused, since the error has been reported just
    // before.
    return true;
  }
  Room(game).speed = speed;
  return true;
}

// ---- background layers ----

template <class T, T CBack::*F>
bool GetLayer(GameContext& game, CInstance*, int index, RValue& out) {
  out = static_cast<double>(Room(game).backgrounds[Slot(index)].*F);
  return true;
}
template <double CBack::*F>
bool SetLayerReal(GameContext& game, CInstance*, int index, const RValue& v) {
  Room(game).backgrounds[Slot(index)].*F = v.Real();
  return true;
}
template <int32_t CBack::*F>
bool SetLayerInt(GameContext& game, CInstance*, int index, const RValue& v) {
  // The number is rounded but not checked against any table, so background_index can be set to an
  // index without a background; GetLayerSize has to cope with that.
  Room(game).backgrounds[Slot(index)].*F = RoundToInt32(v.Real());
  return true;
}
template <bool CBack::*F>
bool SetLayerFlag(GameContext& game, CInstance*, int index, const RValue& v) {
  Room(game).backgrounds[Slot(index)].*F = Flag(v);
  return true;
}
// The size of the layer's background; 0 without one.
template <bool Width>
bool GetLayerSize(GameContext& game, CInstance*, int index, RValue& out) {
  // Looked up on each read, so the size follows a change of background_index at once.
  const CBackground* b = game.res.backgrounds.Get(Room(game).backgrounds[Slot(index)].background);
  // Width is known at compile time; the two instances of the template differ only in the side they
  // return.
  out = b == nullptr ? 0.0 : static_cast<double>(Width ? b->image.width : b->image.height);
  return true;
}

// ---- views ----

template <class T, T CView::*F>
bool GetView(GameContext& game, CInstance*, int index, RValue& out) {
  out = static_cast<double>(Room(game).views[Slot(index)].*F);
  return true;
}
template <int32_t CView::*F>
bool SetViewInt(GameContext& game, CInstance*, int index, const RValue& v) {
  // The view's positions and sizes are whole numbers: a script that stores 10.7 in view_xview
  // reads back 11.
  Room(game).views[Slot(index)].*F = RoundToInt32(v.Real());
  return true;
}
bool SetViewAngle(GameContext& game, CInstance*, int index, const RValue& v) {
  // The angle is kept as a real number, unlike the integer fields, and is not brought into any
  // range.
  Room(game).views[Slot(index)].angle = v.Real();
  return true;
}
bool SetViewVisible(GameContext& game, CInstance*, int index, const RValue& v) {
  Room(game).views[Slot(index)].visible = Flag(v);
  return true;
}

// Each macro names the field once for both directions, so a variable's getter and setter cannot
// end up on different fields.
#define LUDORA_LAYER_REAL(name, field) {name, &GetLayer<double, &CBack::field>, &SetLayerReal<&CBack::field>}
#define LUDORA_LAYER_INT(name, field) {name, &GetLayer<int32_t, &CBack::field>, &SetLayerInt<&CBack::field>}
#define LUDORA_LAYER_FLAG(name, field) {name, &GetLayer<bool, &CBack::field>, &SetLayerFlag<&CBack::field>}
#define LUDORA_VIEW_INT(name, field) {name, &GetView<int32_t, &CView::field>, &SetViewInt<&CView::field>}

// An entry with only two parts leaves the setter at its default: these are the variables without a
// write function here, such as room_width, view_current and fps. A new field needs the macro or
// template that fits its type, as the member pointer would not compile otherwise.
constexpr BuiltinVariableAccessor kVariables[] = {
    {"room", &GetRoom, &SetRoom},
    {"room_first", &GetRoomFirst},
    {"room_last", &GetRoomLast},
    {"transition_kind", &GetTransitionKind, &SetTransitionKind},
    {"room_width", &GetRoomInt<&CRoom::width>},
    {"room_height", &GetRoomInt<&CRoom::height>},
    {"room_caption", &GetCaption, &SetCaption},
    {"room_speed", &GetRoomInt<&CRoom::speed>, &SetSpeed},
    {"room_persistent", &GetRoomFlag<&CRoom::persistent>, &SetRoomFlag<&CRoom::persistent>},
    {"background_color", &GetRoomInt<&CRoom::background_color>, &SetRoomInt<&CRoom::background_color>},
    {"background_showcolor", &GetRoomFlag<&CRoom::draw_background_color>,
     &SetRoomFlag<&CRoom::draw_background_color>},
    LUDORA_LAYER_FLAG("background_visible", visible),
    LUDORA_LAYER_FLAG("background_foreground", foreground),
    LUDORA_LAYER_INT("background_index", background),
    LUDORA_LAYER_REAL("background_x", x),
    LUDORA_LAYER_REAL("background_y", y),
    {"background_width", &GetLayerSize<true>},
    {"background_height", &GetLayerSize<false>},
    LUDORA_LAYER_FLAG("background_htiled", tile_h),
    LUDORA_LAYER_FLAG("background_vtiled", tile_v),
    LUDORA_LAYER_REAL("background_xscale", xscale),
    LUDORA_LAYER_REAL("background_yscale", yscale),
    LUDORA_LAYER_REAL("background_hspeed", hspeed),
    LUDORA_LAYER_REAL("background_vspeed", vspeed),
    LUDORA_LAYER_INT("background_blend", blend),
    LUDORA_LAYER_REAL("background_alpha", alpha),
    {"view_enabled", &GetRoomFlag<&CRoom::views_enabled>, &SetRoomFlag<&CRoom::views_enabled>},
    {"view_current", &GetViewCurrent},
    {"view_visible", &GetView<bool, &CView::visible>, &SetViewVisible},
    LUDORA_VIEW_INT("view_xview", view_x),
    LUDORA_VIEW_INT("view_yview", view_y),
    LUDORA_VIEW_INT("view_wview", view_w),
    LUDORA_VIEW_INT("view_hview", view_h),
    LUDORA_VIEW_INT("view_xport", port_x),
    LUDORA_VIEW_INT("view_yport", port_y),
    LUDORA_VIEW_INT("view_wport", port_w),
    LUDORA_VIEW_INT("view_hport", port_h),
    {"view_angle", &GetView<double, &CView::angle>, &SetViewAngle},
    LUDORA_VIEW_INT("view_hborder", hborder),
    LUDORA_VIEW_INT("view_vborder", vborder),
    LUDORA_VIEW_INT("view_hspeed", hspeed),
    LUDORA_VIEW_INT("view_vspeed", vspeed),
    LUDORA_VIEW_INT("view_object", object),
    {"fps", &GetFps},
};

}  // namespace

// The array has static storage, so the entries exist for the whole run of the program.
BuiltinVariableTable RoomVariables() { return kVariables; }

}  // namespace ludora

// The field lists of actions, objects and rooms (see field_list.h).
#pragma once

#include "gamefile/field_list.h"
#include "gamefile/world_records.h"

namespace ludora {

// One list serves both directions: V is a visitor that either fills the record or writes it, and A
// is const when writing. The order of the calls is the stored order, so moving a line changes the
// format. The run-time function_index is left out.
template <class V, RecordOf<CAction> A>
void Fields(V& v, A& a) {
  v("library_id", a.library_id);
  v("action_id", a.action_id);
  v("kind", a.kind);
  v("may_be_relative", a.may_be_relative);
  v("is_question", a.is_question);
  v("has_apply_to", a.has_apply_to);
  v("execution_type", a.execution_type);
  v("function_name", a.function_name);
  v("code_text", a.code);
  v.Count("argument_count", a.argument_count, kMaxActionArguments);
  // Kinds and texts are separate lists, with apply_to and relative stored between them.
  v.Stored(a.argument_kinds, kMaxActionArguments);
  v.ApplyTo("apply_to", a.apply_to);
  v("relative", a.relative);
  v.Stored(a.argument_texts, kMaxActionArguments);
  v("not", a.is_not);
}

// The last event type and the event lists follow.
template <class V, RecordOf<CObject> O>
void Fields(V& v, O& o) {
  v.Ref("sprite", o.sprite, RefKind::kSprite);
  v("solid", o.solid);
  v("visible", o.visible);
  v("depth", o.depth);
  v("persistent", o.persistent);
  v.Ref("parent", o.parent, RefKind::kObject);
  // The mask is the index of another sprite, so it is visited as a sprite reference.
  v.Ref("mask", o.mask, RefKind::kSprite);
}

// The background layers, views, instances and tiles follow.
template <class V, RecordOf<CRoom> R>
void Fields(V& v, R& r) {
  v("caption", r.caption);
  // ReadRoom needs both sizes before it reads the layers that follow.
  v("width", r.width);
  v("height", r.height);
  v("speed", r.speed);
  v("persistent", r.persistent);
  v("background_color", r.background_color);
  v("draw_background_color", r.draw_background_color);
  v.Stored(r.creation_code);
}

// Layer offsets and speeds are whole numbers in the file.
template <class V, RecordOf<CBack> B>
void Fields(V& v, B& b) {
  // The scales, blend and alpha are absent because ReadBackLayer sets them after this list. A new
  // entry here also changes kBackLayerBytes.
  v("visible", b.visible);
  v("foreground", b.foreground);
  v.Ref("background", b.background, RefKind::kBackground);
  v.Whole("x", b.x);
  v.Whole("y", b.y);
  v("tile_h", b.tile_h);
  v("tile_v", b.tile_v);
  v.Whole("hspeed", b.hspeed);
  v.Whole("vspeed", b.vspeed);
  v("stretch", b.stretch);
}

// The angle is not stored, so a view that was just read keeps the default of 0. The 14 entries
// match kViewBytes.
template <class V, RecordOf<CView> W>
void Fields(V& v, W& w) {
  v("visible", w.visible);
  v("view_x", w.view_x);
  v("view_y", w.view_y);
  v("view_w", w.view_w);
  v("view_h", w.view_h);
  v("port_x", w.port_x);
  v("port_y", w.port_y);
  v("port_w", w.port_w);
  v("port_h", w.port_h);
  v("hborder", w.hborder);
  v("vborder", w.vborder);
  v("hspeed", w.hspeed);
  v("vspeed", w.vspeed);
  v.Ref("object", w.object, RefKind::kObject);
}

template <class V, RecordOf<RoomInstance> I>
void Fields(V& v, I& i) {
  v("x", i.x);
  v("y", i.y);
  v.Ref("object", i.object, RefKind::kObject);
  v("id", i.id);
  // The one entry of variable length, which makes kInstanceMinBytes a lower bound.
  v.Stored(i.creation_code);
}

// Positions and depth are whole numbers in the file.
template <class V, RecordOf<CTile> T>
void Fields(V& v, T& t) {
  // Scale, blend, alpha and visibility are not stored and keep the defaults of CTile. The nine
  // entries match kTileBytes.
  v.Whole("x", t.x);
  v.Whole("y", t.y);
  v.Ref("background", t.background, RefKind::kBackground);
  v("left", t.left);
  v("top", t.top);
  v("width", t.width);
  v("height", t.height);
  v.Whole("depth", t.depth);
  v("id", t.id);
}

}  // namespace ludora

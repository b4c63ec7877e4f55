// The JSON fields of each record, in the order a person reads them. Each
// template is used by both JsonIn and JsonOut (see json_io.h); fields kept
// elsewhere (images, data files, code files, nested lists) are handled by
// the code that owns the record's file.
#pragma once

#include "json_io.h"
#include "gamefile/game_file.h"

namespace ludora::pack {

// `v` is either the reader or the writer, and `s` may be const when writing, since its type is
// deduced. One list serves both directions, so changing a key here changes what is written and
// what is accepted together, and projects already on disk would still hold the old key.
template <class V, class S>
void SettingsFields(V& v, S& s) {
  v("FullScreen", s.FullScreen);
  v("Interpolate", s.Interpolate);
  v("NoBorder", s.NoBorder);
  v("ShowCursor", s.ShowCursor);
  v("Scaling", s.Scaling);
  v("Sizeable", s.Sizeable);
  v("StayOnTop", s.StayOnTop);
  v("WindowColor", s.WindowColor);
  v("SetResolution", s.SetResolution);
  v("ColorDepth", s.ColorDepth);
  v("Resolution", s.Resolution);
  v("Frequency", s.Frequency);
  v("NoButtons", s.NoButtons);
  v("VSync", s.VSync);
  v("NoScreenSaver", s.NoScreenSaver);
  v("F4FullScreen", s.F4FullScreen);
  v("F1GameInfo", s.F1GameInfo);
  v("EscEndsGame", s.EscEndsGame);
  v("F5SaveF6Load", s.F5SaveF6Load);
  v("F9Screenshot", s.F9Screenshot);
  v("CloseAsEsc", s.CloseAsEsc);
  v("Priority", s.Priority);
  v("FreezeOnFocusLoss", s.FreezeOnFocusLoss);
  v("ShowProgressBar", s.ShowProgressBar);
  v("LoadingTransparent", s.LoadingTransparent);
  v("LoadingAlpha", s.LoadingAlpha);
  v("ScaleProgressBar", s.ScaleProgressBar);
  v("DisplayErrors", s.DisplayErrors);
  v("WriteErrorLog", s.WriteErrorLog);
  v("AbortOnErrors", s.AbortOnErrors);
  v("UninitializedAsZero", s.UninitializedAsZero);
}

template <class V, class G>
void GameInfoFields(V& v, G& g) {
  v("caption", g.caption);
  v("background_color", g.background_color);
  v("in_game_window", g.in_game_window);
  v("left", g.left);
  v("top", g.top);
  v("width", g.width);
  v("height", g.height);
  v("show_border", g.show_border);
  v("sizeable", g.sizeable);
  v("stay_on_top", g.stay_on_top);
  v("freeze_game", g.freeze_game);
}

// The condition is an ordinary string field here, so it stays inline in the JSON however many
// lines it has, unlike code that goes through SaveCode.
template <class V, class T>
void TriggerFields(V& v, T& t) {
  v("name", t.name);
  v("condition", t.condition);
  v("moment", t.moment);
  v("constant_name", t.constant_name);
}

template <class V, class F>
void ExtensionFunctionFields(V& v, F& f) {
  v("name", f.name);
  v("external_name", f.external_name);
  v("calling_convention", f.calling_convention);
  v("id", f.id);
  v("argument_count", f.argument_count);
  v("result_type", f.result_type);
}

template <class V, class F>
void ExtensionFileFields(V& v, F& f) {
  v("file_name", f.file_name);
  v("kind", f.kind);
  v("init_function", f.init_function);
  v("final_function", f.final_function);
}

// The stored bytes have no key in this list; data_stored is carried as a value of its own, and the
// code that owns the record has to keep the two in step.
template <class V, class F>
void IncludedFileFields(V& v, F& f) {
  v("file_name", f.file_name);
  v("source_path", f.source_path);
  v("data_stored", f.data_stored);
  v("source_size", f.source_size);
  v("export_mode", f.export_mode);
  v("export_folder", f.export_folder);
  v("overwrite", f.overwrite);
  v("free_after_export", f.free_after_export);
  v("remove_at_end", f.remove_at_end);
}

// has_data is left out on purpose of the format: the presence of the "data" key, handled by
// SaveSounds and LoadSounds, stands for it. LoadSounds derives file_type and file_name from the
// data file when these keys are absent.
template <class V, class S>
void SoundFields(V& v, S& s) {
  v("kind", s.kind);
  v("file_type", s.file_type);
  v("file_name", s.file_name);
  v("effects", s.effects);
  v("volume", s.volume);
  v("pan", s.pan);
  v("preload", s.preload);
}

// The points are not listed, because SavePaths and LoadPaths store them as compact number lists
// under "points".
template <class V, class P>
void PathFields(V& v, P& p) {
  v("kind", p.kind);
  v("closed", p.closed);
  v("precision", p.precision);
}

template <class V, class F>
void FontFields(V& v, F& f) {
  v("font_name", f.font_name);
  v("size", f.size);
  v("bold", f.bold);
  v("italic", f.italic);
  v("first", f.first);
  v("last", f.last);
}

// Ref is used where the member is the index of another record, and the kind selects the table it
// belongs to. The mask is a sprite as well, hence kSprite twice. A parent may come later in the
// table than its child, say object 2 with parent 5, which works because slots and names exist
// before any object is read.
template <class V, class O>
void ObjectFields(V& v, O& o) {
  v.Ref("sprite", o.sprite, RefKind::kSprite);
  v("solid", o.solid);
  v("visible", o.visible);
  v("depth", o.depth);
  v("persistent", o.persistent);
  v.Ref("parent", o.parent, RefKind::kObject);
  v.Ref("mask", o.mask, RefKind::kSprite);
}

// Layers, views, instances, tiles and creation code are added by SaveRoom and LoadRooms. When
// reading, this list has to come first, since stretched layers are scaled from width and height.
template <class V, class R>
void RoomFields(V& v, R& r) {
  v("caption", r.caption);
  v("width", r.width);
  v("height", r.height);
  v("speed", r.speed);
  v("persistent", r.persistent);
  v("background_color", r.background_color);
  v("draw_background_color", r.draw_background_color);
  v("views_enabled", r.views_enabled);
}

// Layer offsets and speeds are whole numbers in the file.
template <class V, class B>
void RoomBackgroundFields(V& v, B& b, int32_t& x, int32_t& y, int32_t& hspeed, int32_t& vspeed) {
  // The four numbers arrive as separate int32_t variables, not as members of `b`. A caller that
  // writes must fill them beforehand, and one that reads must copy them back into the layer
  // afterwards, or the values are lost.
  v("visible", b.visible);
  v("foreground", b.foreground);
  v.Ref("background", b.background, RefKind::kBackground);
  v("x", x);
  v("y", y);
  v("tile_h", b.tile_h);
  v("tile_v", b.tile_v);
  v("hspeed", hspeed);
  v("vspeed", vspeed);
  // The layer's xscale and yscale have no key of their own. For a stretched layer StretchLayer
  // works them out again from the room and image sizes.
  v("stretch", b.stretch);
}

// Unlike the layer and tile lists, this one works on the record's members directly, so the caller
// has nothing to copy before or after.
template <class V, class W>
void ViewFields(V& v, W& w) {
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

template <class V, class T>
void TileFields(V& v, T& t, int32_t& x, int32_t& y, int32_t& depth) {
  // Position and depth come in as the caller's own int32_t variables, because a plain reference
  // could not bind to the members of a const tile when writing. After reading, the caller has to
  // move them into the tile.
  v("x", x);
  v("y", y);
  v.Ref("background", t.background, RefKind::kBackground);
  v("left", t.left);
  v("top", t.top);
  v("width", t.width);
  v("height", t.height);
  v("depth", depth);
  // A project may leave the id out; CompleteAndCheck supplies it once everything has been read.
  v("id", t.id);
}

}  // namespace ludora::pack

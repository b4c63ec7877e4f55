// The field lists of the game-wide records and of the resources (see
// field_list.h for what a list is); world_fields.h has those of objects and
// rooms.
#pragma once

#include "gamefile/field_list.h"
#include "gamefile/game_resources.h"
#include "gamefile/settings.h"
#include "gamefile/world_fields.h"

namespace ludora {

// The bar images are stored only when the progress bar is shown; the reader
// has set that flag by the time the walk reaches them.
template <class V, RecordOf<Settings> S>
void Fields(V& v, S& s) {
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
  if (s.ShowProgressBar) {
    v.Stored(s.BackBarImage);
    v.Stored(s.FrontBarImage);
  }
  v.Stored(s.LoadingImage);
  v("LoadingTransparent", s.LoadingTransparent);
  v("LoadingAlpha", s.LoadingAlpha);
  v("ScaleProgressBar", s.ScaleProgressBar);
  v("DisplayErrors", s.DisplayErrors);
  v("WriteErrorLog", s.WriteErrorLog);
  v("AbortOnErrors", s.AbortOnErrors);
  v("UninitializedAsZero", s.UninitializedAsZero);
}

// The rich text follows as a block.
template <class V, RecordOf<GameInfo> G>
void Fields(V& v, G& g) {
  v("background_color", g.background_color);
  v("in_game_window", g.in_game_window);
  v("caption", g.caption);
  v("left", g.left);
  v("top", g.top);
  v("width", g.width);
  v("height", g.height);
  v("show_border", g.show_border);
  v("sizeable", g.sizeable);
  v("stay_on_top", g.stay_on_top);
  v("freeze_game", g.freeze_game);
}

template <class V, RecordOf<GameConstant> C>
void Fields(V& v, C& c) {
  v("name", c.name);
  v("value", c.value);
}

template <class V, RecordOf<CTrigger> T>
void Fields(V& v, T& t) {
  v("name", t.name);
  v("condition", t.condition);
  v("moment", t.moment);
  v("constant_name", t.constant_name);
}

// The files and the scrambled block of their contents follow.
template <class V, RecordOf<CExtensionPackage> P>
void Fields(V& v, P& p) {
  v("name", p.name);
  v("folder_name", p.folder_name);
}

// The functions and constants follow.
template <class V, RecordOf<ExtensionFile> F>
void Fields(V& v, F& f) {
  v("file_name", f.file_name);
  v("kind", f.kind);
  v("init_function", f.init_function);
  v("final_function", f.final_function);
}

template <class V, RecordOf<ExtensionFunction> F>
void Fields(V& v, F& f) {
  v("name", f.name);
  v("external_name", f.external_name);
  v("calling_convention", f.calling_convention);
  v("id", f.id);
  v("argument_count", f.argument_count);
  v.Stored(f.argument_types);
  v("result_type", f.result_type);
}

template <class V, RecordOf<ExtensionConstant> C>
void Fields(V& v, C& c) {
  v("name", c.name);
  v("value", c.value);
}

// Only data that is really there counts as stored, so the export never
// meets a "stored" file without bytes.
template <class V, RecordOf<CDataFile> F>
void Fields(V& v, F& f) {
  v("file_name", f.file_name);
  v("source_path", f.source_path);
  v.Stored(f.data_stored);
  v("source_size", f.source_size);
  v.Confirm(f.data_stored);  // the data is present
  if (f.data_stored) v.Stored(f.data);
  v("export_mode", f.export_mode);
  v("export_folder", f.export_folder);
  v("overwrite", f.overwrite);
  v("free_after_export", f.free_after_export);
  v("remove_at_end", f.remove_at_end);
}

template <class V, RecordOf<CSound> S>
void Fields(V& v, S& s) {
  v("kind", s.kind);
  v("file_type", s.file_type);
  v("file_name", s.file_name);
  v.Stored(s.has_data);
  if (s.has_data) v.Stored(s.data);
  v("effects", s.effects);
  v("volume", s.volume);
  v("pan", s.pan);
  v("preload", s.preload);
}

// The images and masks follow.
template <class V, RecordOf<CSprite> S>
void Fields(V& v, S& s) {
  v("origin_x", s.origin_x);
  v("origin_y", s.origin_y);
}

// The points follow.
template <class V, RecordOf<CPath> P>
void Fields(V& v, P& p) {
  v("kind", p.kind);
  v("closed", p.closed);
  v("precision", p.precision);
}

// The project writes a point as [x, y, speed].
template <class V, RecordOf<PathPoint> P>
void Fields(V& v, P& p) {
  v("x", p.x);
  v("y", p.y);
  v("speed", p.speed);
}

template <class V, RecordOf<CScript> S>
void Fields(V& v, S& s) {
  v.Stored(s.code);
}

// The 256 glyphs and the sheet follow.
template <class V, RecordOf<CFont> F>
void Fields(V& v, F& f) {
  v("font_name", f.font_name);
  v("size", f.size);
  v("bold", f.bold);
  v("italic", f.italic);
  v("first", f.first);
  v("last", f.last);
}

// The project writes a glyph as [x, y, width, height, advance, offset].
template <class V, RecordOf<Glyph> G>
void Fields(V& v, G& g) {
  v("x", g.x);
  v("y", g.y);
  v("width", g.width);
  v("height", g.height);
  v("advance", g.advance);
  v("offset", g.offset);
}

}  // namespace ludora

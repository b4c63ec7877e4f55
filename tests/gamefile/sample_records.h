// Records with a non-default value in every field, shared by the record and
// game-file tests and by the generator of the reader's fuzzing seeds.
#pragma once

#include <cstdint>
#include <string>

#include "shell/context.h"

namespace ludora::test {

// Builds records from fixed values and small formulas, so two calls with the same arguments give
// equal records. FillSampleGame sits on top and puts the smaller records into the tables of a
// GameContext. Records refer to one another by table index and id, so the order in which entries
// are added matters. Image bytes step by 37 modulo 256, so no value repeats within the first 256
// bytes: seed 1 gives 1, 38, 75, and byte 7 wraps to 4.
inline TBitmap32 SampleImage(int32_t w, int32_t h, uint8_t seed) {
  TBitmap32 image;
  image.Resize(w, h);
  for (size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = static_cast<uint8_t>(seed + i * 37);
  return image;
}

inline CAction SampleAction(int n) {
  CAction a;
  a.library_id = 1 + n;
  a.action_id = 603;
  a.kind = 7;
  a.may_be_relative = true;
  // Odd numbers make a question and even ones do not, so SampleEvent(2), with actions 0 and 1,
  // holds one of each.
  a.is_question = n % 2 == 1;
  a.has_apply_to = true;
  a.execution_type = 2;
  a.function_name = "action_execute_code";
  a.code = "x += " + std::to_string(n) + ";\r\n";
  a.argument_count = 2;
  a.argument_kinds = {1, 5};
  a.apply_to = -2;
  a.relative = true;
  // The explicit length of 7 keeps the zero byte and the text after it; built from the literal
  // alone, the string would end at "sec".
  a.argument_texts = {"first", std::string("sec\0ond", 7)};
  a.is_not = true;
  return a;
}

inline CEvent SampleEvent(int actions) {
  CEvent e;
  // Actions are numbered from 0, and a count of 0 leaves an event with an empty action list.
  for (int i = 0; i < actions; ++i) e.actions.push_back(SampleAction(i));
  return e;
}

inline CObject SampleObject() {
  CObject o;
  o.sprite = 3;
  o.solid = true;
  o.visible = false;
  o.depth = -20;
  o.persistent = true;
  o.parent = 1;
  o.mask = 2;
  o.events[0] = {SampleEvent(1)};
  // The lists in present run parallel to those in events and must keep the same lengths. The flag
  // is what tells an absent slot from a stored event without actions, since both hold an empty
  // CEvent.
  o.present[0] = {true};
  o.events[4] = {CEvent{}, CEvent{}, SampleEvent(2)};  // collision with object 2
  o.present[4] = {false, true, true};                   // 1 stored with no actions
  o.events[11] = {CEvent{}, SampleEvent(1)};
  o.present[11] = {false, true};
  return o;
}

inline CSprite SampleSprite(bool separate) {
  CSprite s;
  s.origin_x = 3;
  s.origin_y = -1;
  s.images = {SampleImage(4, 3, 1), SampleImage(4, 3, 9)};
  s.separate_masks = separate;
  TMask m;
  m.width = 4;
  m.height = 3;
  m.box = {1, 0, 3, 2};
  m.bits = {0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1};
  // Separate masks need one entry for each of the two images; otherwise a single mask serves both.
  s.masks = separate ? std::vector<TMask>{m, m} : std::vector<TMask>{m};
  if (separate) s.masks[1].box = {0, 1, 2, 2};
  // The sprite's box encloses the boxes of its masks: {1, 0, 3, 2} and {0, 1, 2, 2} join to {0, 0,
  // 3, 2}, the smaller of the first two values and the larger of the last two.
  s.box = separate ? Rect{0, 0, 3, 2} : m.box;
  return s;
}

inline CFont SampleFont() {
  CFont f;
  f.font_name = "Arial";
  f.size = 14;
  f.bold = true;
  f.italic = true;
  f.first = 30;
  f.last = 130;
  // All 256 glyphs are filled, also those outside first to last. Glyph 65 becomes {65, 66, 5, 9,
  // 6, 2}.
  for (int i = 0; i < 256; ++i) f.glyphs[i] = {i, i + 1, 5, 9, 6, i % 3};
  f.texture_width = 5;
  f.texture_height = 3;
  // One byte for each texel, so the 15 values must match 5 × 3.
  f.texture = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 255};
  return f;
}

inline CRoom SampleRoom() {
  CRoom r;
  r.caption = "Level 1";
  r.width = 800;
  r.height = 600;
  r.speed = 60;
  r.persistent = true;
  r.background_color = 0x102030;
  r.draw_background_color = false;
  r.creation_code = "global.lives = 3;";
  // The stored counts must match the entries filled below: two backgrounds here, one view further
  // down.
  r.stored_background_count = 2;
  r.backgrounds[0] = CBack{true, false, 0, 10, -20, false, true, 2, -3, false};
  r.backgrounds[1] = CBack{true, true, 5, 0, 0, true, true, 0, 0, true};  // 5 does not exist
  r.views_enabled = true;
  r.stored_view_count = 1;
  r.views[0] = CView{true, 1, 2, 300, 200, 4, 5, 600, 400, 16, 8, 3, 4, 2, 0};
  // The ids 100001 and 100002 must not exceed last_instance_id in FillSampleGame. The second
  // instance has empty creation code.
  r.instances = {{16, 32, 0, 100001, "speed = 2;"}, {48, 32, 2, 100002, ""}};
  CTile t;
  t.x = 64;
  t.y = 96;
  t.background = 0;
  t.left = 16;
  t.top = 0;
  t.width = 16;
  t.height = 16;
  t.depth = 1000;
  t.id = 10000001;
  r.tiles = {t};
  return r;
}

inline CExtensionPackage SampleExtension() {
  CExtensionPackage p;
  p.name = "Pack";
  p.folder_name = "pack_files";
  p.seed = 4242;
  ExtensionFile lib;
  lib.file_name = "pack.dll";
  lib.kind = 1;
  lib.init_function = "pack_init";
  lib.final_function = "pack_final";
  ExtensionFunction f;
  f.name = "pack_add";
  f.external_name = "Add";
  f.calling_convention = 11;
  f.id = 3;
  f.argument_count = 2;
  f.argument_types = {1, 2};
  f.result_type = 1;
  lib.functions = {f};
  lib.constants = {{"PACK_MAX", "10"}};
  // Binary contents with a zero as third byte, so code that treats them as a terminated string
  // would lose the rest.
  lib.contents = {'M', 'Z', 0, 1, 2, 3, 0xff};
  // This file has no functions, constants or contents and stands between two that have contents,
  // so a reader must step over it correctly to reach the script.
  ExtensionFile none;
  none.file_name = "readme.txt";
  none.kind = 3;
  ExtensionFile script;
  script.file_name = "pack.code";
  script.kind = 2;
  script.contents = {'#', 'd', 'e', 'f', 'i', 'n', 'e', ' ', 'a', '\n'};
  p.files = {lib, none, script};
  return p;
}

inline Settings SampleSettings() {
  Settings s;
  s.FullScreen = s.Interpolate = s.NoBorder = true;
  s.ShowCursor = false;
  s.Scaling = -1;
  s.Sizeable = s.StayOnTop = true;
  s.WindowColor = 0x123456;
  s.SetResolution = true;
  s.ColorDepth = 2;
  s.Resolution = 4;
  s.Frequency = 3;
  s.NoButtons = s.VSync = true;
  s.NoScreenSaver = s.F4FullScreen = s.F1GameInfo = s.EscEndsGame = false;
  s.F5SaveF6Load = s.F9Screenshot = s.CloseAsEsc = false;
  s.Priority = 2;
  s.FreezeOnFocusLoss = true;
  s.ShowProgressBar = true;
  s.BackBarImage = SampleImage(3, 2, 5);
  s.FrontBarImage = SampleImage(2, 2, 7);
  s.LoadingImage = SampleImage(5, 4, 11);
  // Byte 3 of each pixel is alpha, so the loading picture becomes opaque; its first alpha would
  // otherwise be 11 + 3 * 37 = 122. The two bar images keep the patterned alpha.
  for (size_t i = 3; i < s.LoadingImage->pixels.size(); i += 4) s.LoadingImage->pixels[i] = 255;
  s.LoadingTransparent = true;
  s.LoadingAlpha = 128;
  s.ScaleProgressBar = s.DisplayErrors = false;
  s.WriteErrorLog = s.AbortOnErrors = s.UninitializedAsZero = true;
  return s;
}

// A game with something in every table, empty slots included.
inline void FillSampleGame(GameContext& game) {
  game.header.debug_mode = true;
  game.header.reserved = true;
  game.header.game_id = 987654;
  for (int i = 0; i < 16; ++i) game.header.guid[i] = static_cast<uint8_t>(i * 11);
  game.settings = SampleSettings();
  // Expects a game with empty tables: Add appends, so earlier entries would shift the indices used
  // by the sample records, while the tables assigned as a whole are replaced.
  GameResources& r = game.res;
  r.extensions = {SampleExtension()};
  r.triggers = {CTrigger{"boss near", "x > 100", 1, "trig_boss"}, std::nullopt};
  r.constants = {{"MAX_LIVES", "5"}, {"TITLE", "\"Game\""}};
  CSound& snd = r.sounds.Add("snd_jump");
  snd = CSound{1, ".wav", "jump.wav", true, {'R', 'I', 'F', 'F'}, 5, 0.5, -0.25, false};
  r.sounds.AddEmpty();
  r.sprites.Add("spr_player") = SampleSprite(false);
  r.sprites.Add("spr_enemy") = SampleSprite(true);
  r.backgrounds.Add("bg_sky").image = SampleImage(64, 2, 3);
  r.backgrounds.AddEmpty();
  r.paths.Add("path_loop") = CPath{1, false, 6, {{0, 0, 100}, {32.5, 10, 50}}};
  r.scripts.Add("scr_hello").code = "return argument0 + 1;";
  r.fonts.Add("fnt_main") = SampleFont();
  CTimeLine& tl = r.timelines.Add("tl_intro");
  tl.moments = {{0, SampleEvent(1)}, {30, SampleEvent(2)}};
  r.objects.Add("obj_player") = SampleObject();
  // The empty slot takes index 1, which gives obj_wall index 2, the object named by the collision
  // event in SampleObject.
  r.objects.AddEmpty();
  r.objects.Add("obj_wall");
  r.rooms.Add("room_first") = SampleRoom();
  // These are the highest instance and tile ids used in SampleRoom and must be raised along with
  // them.
  r.last_instance_id = 100002;
  r.last_tile_id = 10000001;
  CDataFile file;
  file.file_name = "data.txt";
  file.source_path = "C:\\games\\data.txt";
  file.data_stored = true;
  // Equals the number of bytes in data.
  file.source_size = 3;
  file.data = {'a', 'b', 'c'};
  file.export_mode = 1;
  file.export_folder = "";
  file.overwrite = file.free_after_export = file.remove_at_end = true;
  r.included_files = {file};
  r.game_info.caption = "About";
  r.game_info.in_game_window = true;
  r.game_info.rtf = "{\\rtf1 Hello}";
  r.library_init_code = {"global.a = 1;", ""};
  r.room_order = {0};
}

}  // namespace ludora::test

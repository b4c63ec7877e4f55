// The tile functions: the tile list of the current room by id, by point and
// by depth layer. A search by id first tries the index the last search
// remembered (checked against the list as it is now, since tiles may have
// been deleted or sorted since).
#include <algorithm>
#include <vector>

#include "script/messages.h"
#include "shell/context.h"
#include "world/families.h"
#include "world/room.h"

namespace ludora {
namespace {

// This is the live vector, so edits take effect at once. Pointers and indices into it hold only
// until a tile is added or removed.
std::vector<CTile>& Tiles(GameContext& game) { return CurrentRoom(game).data.tiles; }

// Returns an index into the tile list, or -1. The remembered index is only a hint, checked for
// range and then for id. With a hint of 5 and a list cut down to 4 tiles, the range check fails
// and the full scan runs instead of reading past the end.
int FindTile(GameContext& game, int id) {
  LiveRoom& room = CurrentRoom(game);
  const std::vector<CTile>& tiles = room.data.tiles;
  const int last = room.last_found_tile;
  if (last >= 0 && last < static_cast<int>(tiles.size()) && tiles[size_t(last)].id == id) return last;
  for (size_t i = 0; i < tiles.size(); ++i) {
    // Stores the hint and returns it in one go. A search that finds nothing leaves the old hint in
    // place.
    if (tiles[i].id == id) return room.last_found_tile = static_cast<int>(i);
  }
  return -1;
}

// The tile argument 0 names, or null after "Tile does not exist.".
CTile* ArgTile(BuiltinCall& c) {
  // Errors are reported here, so callers only need to test for null.
  const int index = FindTile(c.game, ArgInt(c, 0));
  if (index < 0) {
    ReportRunError(c, msg::kTileMissing);
    return nullptr;
  }
  // Points into the vector, so it must be used before anything adds or removes tiles. The setters
  // below write through it at once.
  return &Tiles(c.game)[size_t(index)];
}

// The left and top edges count as inside, the right and bottom ones do not. A tile at x 32 with
// width 16 takes 32 up to but not including 48, so a point on the edge shared by two neighbours
// belongs to just one of them. A width or height of 0 contains no point.
bool Contains(const CTile& t, double px, double py) {
  return t.x <= px && px < t.x + t.width && t.y <= py && py < t.y + t.height;
}

// Removes every tile the predicate accepts in one pass, and the rest keep their order. The
// remembered index needs no update, because FindTile checks it before use.
template <class Match>
void RemoveTiles(GameContext& game, Match&& remove) {
  std::vector<CTile>& tiles = Tiles(game);
  tiles.erase(std::remove_if(tiles.begin(), tiles.end(), remove), tiles.end());
}

// The result stays -1 until the tile is in the list. The background is checked before an id is
// taken, so a failed call uses up no id. Scale, blend, alpha and visibility are not arguments and
// keep the defaults of CTile.
void TileAdd(BuiltinCall& c, RValue& r) {
  r = -1.0;
  const int background = ArgInt(c, 0);
  if (c.game.res.backgrounds.Get(background) == nullptr) {
    ReportRunError(c, msg::kBackgroundMissing);
    return;
  }
  CTile t;
  t.background = background;
  t.left = ArgInt(c, 1), t.top = ArgInt(c, 2), t.width = ArgInt(c, 3), t.height = ArgInt(c, 4);
  t.x = ArgReal(c, 5), t.y = ArgReal(c, 6), t.depth = ArgReal(c, 7);
  t.id = NextTileId(c.game);
  std::vector<CTile>& tiles = Tiles(c.game);
  tiles.push_back(t);
  // Code often adjusts a tile right after adding it. With the new index remembered, those calls
  // find it without a scan.
  CurrentRoom(c.game).last_found_tile = static_cast<int>(tiles.size() - 1);
  r = static_cast<double>(t.id);
}

// Tiles behind the deleted one move down a place, so the remembered index may now name its
// follower. The id check in FindTile then rejects it and scans.
void TileDelete(BuiltinCall& c, RValue&) {
  const int index = FindTile(c.game, ArgInt(c, 0));
  if (index < 0) return ReportRunError(c, msg::kTileMissing);
  Tiles(c.game).erase(Tiles(c.game).begin() + index);
}

// Asks FindTile directly rather than ArgTile, so a missing tile gives 0 without an error.
void TileExists(BuiltinCall& c, RValue& r) { r = FindTile(c.game, ArgInt(c, 0)) >= 0 ? 1.0 : 0.0; }

// One body serves every getter in the table, with the field chosen at compile time by a member
// pointer. The result is set to 0 first, which is what a missing tile returns after its error. A
// bool field comes out as 1 or 0.
template <class T, T CTile::*F>
void Get(BuiltinCall& c, RValue& r) {
  r = 0.0;
  if (const CTile* t = ArgTile(c)) r = static_cast<double>(t->*F);
}

void SetPosition(BuiltinCall& c, RValue&) {
  if (CTile* t = ArgTile(c)) t->x = ArgReal(c, 1), t->y = ArgReal(c, 2);
}
// Width and height also set the area that Contains tests, so this changes which points find the
// tile.
void SetRegion(BuiltinCall& c, RValue&) {
  if (CTile* t = ArgTile(c)) t->left = ArgInt(c, 1), t->top = ArgInt(c, 2), t->width = ArgInt(c, 3), t->height = ArgInt(c, 4);
}
// This moves the tile to another layer, since a layer is nothing more than the tiles of equal
// depth. Its place in the vector stays the same.
void SetDepth(BuiltinCall& c, RValue&) {
  if (CTile* t = ArgTile(c)) t->depth = ArgReal(c, 1);
}
void SetScale(BuiltinCall& c, RValue&) {
  if (CTile* t = ArgTile(c)) t->xscale = ArgReal(c, 1), t->yscale = ArgReal(c, 2);
}
void SetBlend(BuiltinCall& c, RValue&) {
  if (CTile* t = ArgTile(c)) t->blend = static_cast<int32_t>(ArgColor(c, 1));
}
void SetAlpha(BuiltinCall& c, RValue&) {
  if (CTile* t = ArgTile(c)) t->alpha = ArgReal(c, 1);
}
void SetVisible(BuiltinCall& c, RValue&) {
  if (CTile* t = ArgTile(c)) t->visible = ArgBool(c, 1);
}
// Both the tile and the new background must exist before anything is written, so a failed call
// leaves the old background in place.
void SetBackground(BuiltinCall& c, RValue&) {
  CTile* t = ArgTile(c);
  if (t == nullptr) return;
  if (c.game.res.backgrounds.Get(ArgInt(c, 1)) == nullptr) return ReportRunError(c, msg::kBackgroundMissing);
  t->background = ArgInt(c, 1);
}

// Foreground: depth below 0; otherwise 0 or more.
void TileFind(BuiltinCall& c, RValue& r) {
  const double px = ArgReal(c, 0), py = ArgReal(c, 1);
  const bool foreground = ArgBool(c, 2);
  r = -1.0;
  // The first match in list order wins, and -1 stays when there is none.
  for (const CTile& t : Tiles(c.game)) {
    if (Contains(t, px, py) && (foreground ? t.depth < 0 : t.depth >= 0)) {
      r = static_cast<double>(t.id);
      return;
    }
  }
}
// Foreground: depth 0 or less; otherwise 0 or more.
void TileDeleteAt(BuiltinCall& c, RValue&) {
  const double px = ArgReal(c, 0), py = ArgReal(c, 1);
  const bool foreground = ArgBool(c, 2);
  // A tile at depth 0 passes either test, so it is removed whatever argument 2 says.
  RemoveTiles(c.game, [&](const CTile& t) { return Contains(t, px, py) && (foreground ? t.depth <= 0 : t.depth >= 0); });
}

// The flag is a template argument, so the table can name the hide and show versions as two plain
// functions. Depths are compared exactly: a call for 10 leaves a tile at 10.5 alone.
template <bool Visible>
void LayerShow(BuiltinCall& c, RValue&) {
  const double depth = ArgReal(c, 0);
  for (CTile& t : Tiles(c.game)) {
    if (t.depth == depth) t.visible = Visible;
  }
}
void LayerDelete(BuiltinCall& c, RValue&) {
  const double depth = ArgReal(c, 0);
  RemoveTiles(c.game, [depth](const CTile& t) { return t.depth == depth; });
}
// Moves the tiles by an offset: with dx 8, a tile at x 32 goes to 40.
void LayerShift(BuiltinCall& c, RValue&) {
  const double depth = ArgReal(c, 0), dx = ArgReal(c, 1), dy = ArgReal(c, 2);
  for (CTile& t : Tiles(c.game)) {
    if (t.depth == depth) t.x += dx, t.y += dy;
  }
}
// Only the first match in list order is returned, while LayerDeleteAt removes every match.
void LayerFind(BuiltinCall& c, RValue& r) {
  const double depth = ArgReal(c, 0), px = ArgReal(c, 1), py = ArgReal(c, 2);
  r = -1.0;
  for (const CTile& t : Tiles(c.game)) {
    if (t.depth == depth && Contains(t, px, py)) {
      r = static_cast<double>(t.id);
      return;
    }
  }
}
void LayerDeleteAt(BuiltinCall& c, RValue&) {
  const double depth = ArgReal(c, 0), px = ArgReal(c, 1), py = ArgReal(c, 2);
  RemoveTiles(c.game, [&](const CTile& t) { return t.depth == depth && Contains(t, px, py); });
}
// If tiles already lie at the new depth, the two layers merge, and a later call by depth can no
// longer tell them apart.
void LayerDepth(BuiltinCall& c, RValue&) {
  const double depth = ArgReal(c, 0), new_depth = ArgReal(c, 1);
  for (CTile& t : Tiles(c.game)) {
    if (t.depth == depth) t.depth = new_depth;
  }
}

// Each row gives the script name, the argument count and the handler. The count must match what
// the handler reads: TileAdd reads arguments 0 to 7, hence 8.
constexpr BuiltinFunction kFunctions[] = {
    {"tile_add", 8, TileAdd},
    {"tile_delete", 1, TileDelete},
    {"tile_exists", 1, TileExists},
    {"tile_get_x", 1, Get<double, &CTile::x>},
    {"tile_get_y", 1, Get<double, &CTile::y>},
    {"tile_get_left", 1, Get<int32_t, &CTile::left>},
    {"tile_get_top", 1, Get<int32_t, &CTile::top>},
    {"tile_get_width", 1, Get<int32_t, &CTile::width>},
    {"tile_get_height", 1, Get<int32_t, &CTile::height>},
    {"tile_get_depth", 1, Get<double, &CTile::depth>},
    {"tile_get_visible", 1, Get<bool, &CTile::visible>},
    {"tile_get_xscale", 1, Get<double, &CTile::xscale>},
    {"tile_get_yscale", 1, Get<double, &CTile::yscale>},
    {"tile_get_blend", 1, Get<int32_t, &CTile::blend>},
    {"tile_get_alpha", 1, Get<double, &CTile::alpha>},
    {"tile_get_background", 1, Get<int32_t, &CTile::background>},
    {"tile_set_position", 3, SetPosition},
    {"tile_set_region", 5, SetRegion},
    {"tile_set_background", 2, SetBackground},
    {"tile_set_visible", 2, SetVisible},
    {"tile_set_depth", 2, SetDepth},
    {"tile_set_scale", 3, SetScale},
    {"tile_set_blend", 2, SetBlend},
    {"tile_set_alpha", 2, SetAlpha},
    {"tile_find", 3, TileFind},
    {"tile_delete_at", 3, TileDeleteAt},
    {"tile_layer_hide", 1, LayerShow<false>},
    {"tile_layer_show", 1, LayerShow<true>},
    {"tile_layer_delete", 1, LayerDelete},
    {"tile_layer_shift", 3, LayerShift},
    {"tile_layer_find", 3, LayerFind},
    {"tile_layer_delete_at", 3, LayerDeleteAt},
    {"tile_layer_depth", 2, LayerDepth},
};

}  // namespace

BuiltinFamily TileFunctions() { return kFunctions; }

}  // namespace ludora

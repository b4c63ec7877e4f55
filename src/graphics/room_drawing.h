// Drawing the current room into one frame: views that follow an instance,
// the view mapping for the mouse, and per visible view (or the whole room
// when views are off) the background layers, tiles, instances and
// particle systems in depth order, the foregrounds; then the caption with
// score, lives and health. Presenting the frame is the caller's business.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamefile/world_records.h"

namespace ludora {

class GameContext;

// The whole frame: the step loop's draw hook and screen_redraw.
void DrawRoomFrame(GameContext& game);
// The room content inside the room rectangle, into the current viewport
// and projection.
void DrawRoomArea(GameContext& game, int left, int top, int right, int bottom);
// Moves the views that follow an instance and registers the view mapping.
void UpdateViews(GameContext& game);

// One axis of a following view: the new view position from the old one,
// the instance's rounded position, the view size, border and speed (-1:
// unlimited) and the room size.
int FollowAxis(int old_pos, int instance_pos, int size, int border, int speed, int room_size);

// The first copy of a tiled layer along one axis: from the layer position
// (already rounded) to the last copy start at or before the area start
// whose copy still reaches into the area; computed directly, so a tiny tile
// far from the origin costs nothing.
int64_t TiledStart(int64_t position, int64_t tile, int64_t area_start);

// Drawing order of depths: larger first, NaN after every number.
bool DeeperThan(double a, double b);
// Tiles into the same order, in place; nothing moves when already ordered.
void SortTilesByDepth(std::vector<CTile>& tiles);

// The caption of a frame: the room caption with the parts the game shows.
std::string FrameCaption(GameContext& game);

}  // namespace ludora

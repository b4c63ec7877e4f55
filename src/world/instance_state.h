// The invariants of an instance's built-in variables: the linked motion
// values, the sprite and mask with the image index, the object's defaults,
// the bounding box, and copying one instance's state into another.
#pragma once

#include "gamefile/resource_records.h"
#include "script/instance.h"

namespace ludora {

class GameContext;

// Setting hspeed or vspeed recomputes direction and speed; setting speed or
// direction recomputes hspeed and vspeed. Each does nothing when the value
// does not change.
void SetHspeed(CInstance& inst, double value);
void SetVspeed(CInstance& inst, double value);
void SetSpeed(CInstance& inst, double value);
void SetDirection(CInstance& inst, double value);

// The sprite: the image index goes back to 0 when it is not below the new
// sprite's image count.
void SetSprite(const GameContext& game, CInstance& inst, int sprite);
// The object, with its sprite, mask, depth, solid, visible and persistent.
void SetObject(const GameContext& game, CInstance& inst, int object);

// The sprite whose mask and box the instance uses (mask_index when >= 0,
// else sprite_index), or null.
const CSprite* MaskSprite(const GameContext& game, const CInstance& inst);
// Every side is this without a mask sprite.
inline constexpr int kNoBox = -100000;
// The bounding box in room pixels, computed from the current position,
// sprite, mask, scales and angle (so it is never stale).
Rect BoundingBox(const GameContext& game, const CInstance& inst);

// Copies every field of `from` into `to` except the id, the path origin,
// the life-cycle flags and the list place (a copy is never born marked or
// deactivated).
void CopyInstanceState(CInstance& to, const CInstance& from);

}  // namespace ludora

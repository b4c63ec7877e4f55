// Moving an instance against the others: whether a place is free, moving
// up to contact or out of an overlap in unit steps, and bouncing.
#pragma once

namespace ludora {

class CInstance;
class World;

// No solid instance (or, with solid_only false, no instance at all) would
// meet the instance put at (x, y).
bool PlaceFree(World& world, CInstance& self, double x, double y, bool solid_only);
// Moves in unit steps in `direction` while the next place is free, at most
// `max_distance` steps (1000 when it is not above 0): nothing when the
// instance starts in an overlap.
void MoveToContact(World& world, CInstance& self, double direction, double max_distance, bool solid_only);
// Moves in unit steps in `direction` until the place is free, as far.
void MoveOutside(World& world, CInstance& self, double direction, double max_distance, bool solid_only);
// Against solid instances: to contact when free, else out of the overlap.
void MoveToContactOrOutside(World& world, CInstance& self, double direction);
// An instance in an overlap goes back to its previous place; then its
// motion bounces off the others, reversing the blocked axes or, when
// `precise`, reflected about the free opening around its direction.
void BounceOff(World& world, CInstance& self, bool precise, bool solid_only);

}  // namespace ludora

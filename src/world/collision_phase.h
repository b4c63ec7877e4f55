// The collision phase of a step, in pieces the tests and benchmarks share:
// the ordered pairs of objects whose instances are tested, and what happens
// when two instances are found colliding.
#pragma once

#include <utility>
#include <vector>

namespace ludora {

class CInstance;
class World;

// Pairs (i, j), i <= j, both valid, where i has a collision event with j or
// j with i (parents and events declared against an ancestor of the other
// object included); ascending i, then j. Kept until the event lists change.
const std::vector<std::pair<int, int>>& CollisionPairs(World& world);

// a and b collide: if either is solid both go back to their previous
// positions; then the collision event of a with b and of b with a; then, if
// either is (now) solid, both advance their paths and move once more, and
// go back again should they still collide.
void CollidePair(World& world, CInstance& a, CInstance& b);

}  // namespace ludora

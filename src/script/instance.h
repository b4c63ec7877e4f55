// An instance: one living copy of an object, with every built-in instance
// variable as a plain field and its own script variables. One concrete type:
// the world creates, owns and frees instances; the language reads and writes
// the plain fields directly (the lowering binds them) and reaches the rest of
// the world through the script host (script/host.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "script/variables.h"

namespace ludora {

// Values from here on name instances by id; below, objects by index.
inline constexpr int kFirstInstanceId = 100000;
inline constexpr int kAlarmCount = 12;

// The fields every step reads of every instance (events, motion, boxes,
// animation, the list walks) come first and fill three cache lines of their
// own: with tens of thousands of instances each pass then fetches those
// lines and nothing else.
class alignas(64) CInstance {
 public:
  CInstance() = default;
  CInstance(int32_t id_, int32_t object) : id(id_), object_index(object) {}

  int32_t id = 0;
  int32_t object_index = 0;
  int32_t sprite_index = -1;
  int32_t mask_index = -1;
  int32_t index_slot = -1;  // the spatial index's entry for it, if that entry still names it
  int32_t path_index = -1;
  int32_t timeline_index = -1;

  // Life cycle, kept by the world.
  bool marked = false;       // destroyed; removed at the end of the step
  bool deactivated = false;  // in the deactivated list
  bool destroying = false;   // its destroy event is running

  bool visible = true;
  bool solid = false;
  bool timeline_running = false;

  // Position and motion. Speed and direction are kept in step with hspeed
  // and vspeed by the world's setters.
  double x = 0, y = 0;
  double xprevious = 0, yprevious = 0;
  double hspeed = 0, vspeed = 0;

  // Picture.
  double image_index = 0;
  double image_speed = 1;
  double image_xscale = 1;
  double image_yscale = 1;
  double image_angle = 0;

  double speed = 0;
  double direction = 0;
  double friction = 0;
  double gravity = 0;
  double gravity_direction = 270;
  double path_position = 0;
  double path_positionprevious = 0;
  double path_speed = 0;

  // The rest, read now and then.
  double image_alpha = 1;
  int32_t image_blend = 0xFFFFFF;
  double depth = 0;
  double xstart = 0, ystart = 0;
  bool persistent = false;

  std::array<int32_t, kAlarmCount> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

  // Path following.
  double path_scale = 1;
  double path_orientation = 0;
  int32_t path_endaction = 0;
  double path_xorigin = 0, path_yorigin = 0;  // where the path is anchored

  // Time line.
  double timeline_position = 0;
  double timeline_speed = 1;
  bool timeline_loop = false;

  std::string creation_code;  // run when a room creates the instance
  CVariableList variables;

  uint64_t list_order = 0;  // its place in the world's lists (later is larger)

  bool Alive() const { return !marked && !deactivated; }
};

static_assert(alignof(CInstance) == 64);

// The bytes of the hot fields: the lines PrefetchInstance asks for.
inline constexpr size_t kInstanceHotBytes = 3 * 64;

// A field added among the hot ones pushes the last of them out of the third
// line: put it with the rest, or make room. (CInstance is not standard-layout,
// for its string and variable list, so offsetof is only conditionally
// supported; GCC and Clang give the offset of the plain layout, which is what
// the cache sees.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(CInstance, path_speed) + sizeof(CInstance::path_speed) <= kInstanceHotBytes,
              "the hot fields of CInstance outgrow three cache lines");
#pragma GCC diagnostic pop

// Asks for the hot lines of an instance that a walk will reach soon.
inline void PrefetchInstance(const CInstance* inst) {
  const char* p = reinterpret_cast<const char*>(inst);
  __builtin_prefetch(p);
  __builtin_prefetch(p + 64);
  __builtin_prefetch(p + 128);
}

}  // namespace ludora

// Stored records of objects, their events and actions, time lines and rooms.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ludora {

inline constexpr int kMaxActionArguments = 8;
inline constexpr int kEventTypeCount = 12;
inline constexpr int kRoomBackgroundCount = 8;
inline constexpr int kRoomViewCount = 8;

struct CAction {
  int32_t library_id = 0;
  int32_t action_id = 0;
  int32_t kind = 0;
  bool may_be_relative = false;
  bool is_question = false;
  bool has_apply_to = false;
  int32_t execution_type = 0;
  std::string function_name;  // resolved to a function index by the script layer
  std::string code;
  int32_t argument_count = 0;
  std::vector<int32_t> argument_kinds;    // at most 8
  int32_t apply_to = -1;
  bool relative = false;
  std::vector<std::string> argument_texts;  // at most 8
  bool is_not = false;
  // Not stored: the function_name resolved after loading (-1 when unresolved).
  // Derived from function_name, so comparing it in == does no harm.
  int32_t function_index = -1;
  bool operator==(const CAction&) const = default;
};

struct CEvent {
  std::vector<CAction> actions;
  bool operator==(const CEvent&) const = default;
};

struct TimeLineMoment {
  int32_t step = 0;
  CEvent event;
  bool operator==(const TimeLineMoment&) const = default;
};

struct CTimeLine {
  std::vector<TimeLineMoment> moments;  // steps ascending and unique
  bool operator==(const CTimeLine&) const = default;
};

struct CObject {
  int32_t sprite = -1;
  bool solid = false;
  bool visible = true;
  int32_t depth = 0;
  bool persistent = false;
  int32_t parent = -1;
  int32_t mask = -1;
  // events[type][number]; a list is lengthened with empty events up to the
  // highest number stored. present[type][number] tells stored from padding.
  std::array<std::vector<CEvent>, kEventTypeCount> events{};
  std::array<std::vector<bool>, kEventTypeCount> present{};
  int32_t last_event_type = kEventTypeCount - 1;  // as stored; -1 means no lists
  bool operator==(const CObject&) const = default;
};

struct CBack {
  bool visible = false;
  bool foreground = false;
  int32_t background = -1;
  double x = 0, y = 0;
  bool tile_h = true, tile_v = true;
  double hspeed = 0, vspeed = 0;
  bool stretch = false;
  // run-time values computed while reading
  double xscale = 1, yscale = 1;
  int32_t blend = 0xFFFFFF;
  double alpha = 1;
  bool operator==(const CBack&) const = default;
};

struct CView {
  bool visible = false;
  int32_t view_x = 0, view_y = 0, view_w = 640, view_h = 480;
  int32_t port_x = 0, port_y = 0, port_w = 640, port_h = 480;
  int32_t hborder = 32, vborder = 32;
  int32_t hspeed = -1, vspeed = -1;
  int32_t object = -1;
  double angle = 0;
  bool operator==(const CView&) const = default;
};

struct RoomInstance {
  int32_t x = 0, y = 0;
  int32_t object = 0;
  int32_t id = 0;
  std::string creation_code;
  bool operator==(const RoomInstance&) const = default;
};

struct CTile {
  double x = 0, y = 0;
  int32_t background = -1;
  int32_t left = 0, top = 0, width = 0, height = 0;
  double depth = 0;
  int32_t id = 0;
  double xscale = 1, yscale = 1;
  int32_t blend = 0xFFFFFF;
  double alpha = 1;
  bool visible = true;
  bool operator==(const CTile&) const = default;
};

struct CRoom {
  std::string caption;
  int32_t width = 640, height = 480;
  int32_t speed = 30;
  bool persistent = false;
  int32_t background_color = 0xC0C0C0;
  bool draw_background_color = true;
  std::string creation_code;
  int32_t stored_background_count = 0;  // layers actually stored (≤ 8)
  std::array<CBack, kRoomBackgroundCount> backgrounds{};
  bool views_enabled = false;
  int32_t stored_view_count = 0;  // views actually stored (≤ 8)
  std::array<CView, kRoomViewCount> views{};
  std::vector<RoomInstance> instances;
  std::vector<CTile> tiles;
  bool operator==(const CRoom&) const = default;
};

}  // namespace ludora

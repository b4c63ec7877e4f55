// Rooms at run time and the state of the step loop around the world.
//
// Each room has at most one live copy, made from its record on the first
// visit; a persistent room keeps its copy (with its instances) when it is
// left, any other room starts fresh on every visit. The current room's
// instances live in the world; a room that is not current holds its own.
//
// What the loop needs from subsystems outside the world (input, drawing,
// particles, the window, saved games, extensions) comes through LoopHooks:
// an empty hook does nothing, so the loop runs headless with none bound.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gamefile/world_records.h"
#include "platform/clock.h"
#include "world/actions.h"
#include "world/world.h"

namespace ludora {

class GameContext;

struct LiveRoom {
  CRoom data;                   // the record's values as the game changes them
  World::InstanceSet instances;  // while the room is not the current one
  int last_found_tile = -1;
};

struct LoopHooks {
  using Action = std::function<void(GameContext&)>;
  using Query = std::function<bool(GameContext&)>;
  using FileAction = std::function<void(GameContext&, const std::string& file)>;

  // Game start and end.
  Action seed_random;        // from the clock, or the seed the player gave
  Query init_extensions;     // false: the game does not start
  Action final_extensions;
  std::function<void(GameContext&, bool show)> set_cursor;
  Action set_display_mode;
  Action restore_display_mode;
  Action clear_particles;    // restart: no particle type or system outlives it
  // Rooms.
  Action clear_input;        // keyboard and mouse state
  Action clear_effects;      // the particle systems of the built-in effects
  Action fit_window;         // the window to the room or its views
  Action show_window;
  Action capture_transition;  // the screen as the room is left
  Action draw_and_transition;  // the first frame of a room with its transition
  Action drop_transition;      // what was captured, when a room starts without its first frame
  Action load_saved_game;     // the saved game the request asked for
  // The step.
  Query step_frozen;          // game information, splash screen or frozen while inactive
  Query window_inactive;
  Action keyboard_events;     // keyboard, key press and key release events
  Action joystick_events;
  Action mouse_events;
  Action update_particles;
  Action draw_room;
  Action refresh_debugger;
  Action end_step_input;      // pressed and released states, wheel flags
  // Between steps.
  Action present_frame;
  Action process_messages;
  Action between_steps;       // once a pass, after the room request: network services
  // The debugger.
  Action while_paused;        // a paused game waits here (called again while it stays paused)
  // Each event's actions as they ran, with the nanoseconds they took.
  std::function<void(GameContext&, const EventContext&, int64_t nanos)> event_timed;
  // The special keys.
  Action show_game_info;
  Action toggle_full_screen;
  FileAction save_game;
  FileAction load_game;
  FileAction save_screenshot;
  Query info_showing;         // the game information or a splash screen is up
  Action close_info;
  Action hold_escape;         // the close button acting as the Esc key
  // A splash video's sound track, played from the start through the game's
  // sound output, and stopped; nothing plays without a sound output.
  FileAction play_video_sound;
  Action stop_video_sound;
};

struct LoopState {
  // ---- rooms ----
  std::vector<std::unique_ptr<LiveRoom>> rooms;  // by room index; null: no live copy
  int room = -1;                                  // the current room
  LiveRoom outside;                               // what room values read with no room running
  std::vector<std::unique_ptr<CInstance>> carried;  // persistent instances between rooms
  int transition_kind = 0;
  int view_current = 0;

  // ---- game values outside the instances (saved games keep them) ----
  // The tile id counter, from the game file's on the first tile_add.
  bool tile_ids_started = false;
  int32_t last_tile_id = 0;
  int cursor_sprite = -1;  // the sprite shown as the mouse cursor; -1 none
  std::string saved_game_to_load;  // the file game_load asked for, loaded with the request

  // ---- the loop ----
  bool running = false;
  bool paused = false;
  bool automatic_draw = true;
  int64_t step_count = 0;  // complete steps since the game started
  int fps = 0;
  // The player's limit on the loop's passes (--steps) and how many ran.
  std::optional<int64_t> step_limit;
  int64_t passes = 0;
  // The pass whose step sees input arriving now: the running one, or the
  // next one between steps. Recordings number their events by it.
  int64_t input_step = 0;
  Clock* clock = nullptr;  // the system clock unless one is bound
  std::unique_ptr<Clock> own_clock;
  int64_t last = 0;         // planned start of the current step
  int64_t second_mark = 0;  // start of the clock second being counted
  int frame_count = 0;

  // Compiled actions of time-line moments by (time line, step), with the
  // event they were compiled from.
  std::map<std::pair<int, int>, std::pair<const CEvent*, ActionListPtr>> moments;

  LoopHooks hooks;
};

LoopState& LoopOf(GameContext& game);
// The current room's live copy, or `outside` when no room is running.
LiveRoom& CurrentRoom(GameContext& game);
// A new tile id: the counter (from the game file's on first use) plus one.
int32_t NextTileId(GameContext& game);

// The room's name for messages ("" when it is no room).
std::string RoomName(const GameContext& game, int room);
// The position of a room in the room order, or -1.
int RoomOrderPosition(const GameContext& game, int room);

// The size of the window region a room asks for: the room's size, or with
// views the furthest right and bottom edges of the visible views' ports
// (at least 8), each limited to the display's size.
struct RegionSize {
  int width = 0, height = 0;
  bool operator==(const RegionSize&) const = default;
};
RegionSize RoomRegion(const CRoom& room, int display_width, int display_height);

// ---- the sequences ----
// Starts room `room`; at game start the game start event also runs.
void StartRoom(GameContext& game, int room, bool game_start);
// Ends the current room; at game end the game end event also runs.
void EndRoom(GameContext& game, bool game_end);
// Game start: the event lists, the reset of the game's values, library
// initialisation code, extensions, and the first room of the order. False
// when the game cannot start.
bool StartGameWorld(GameContext& game);
void EndGameWorld(GameContext& game);
// Asks for room `room` (room_goto, setting `room`); a room that does not
// exist is a fatal error.
void GoToRoom(GameContext& game, int room);
// The room before or after `room` in the room order, or -1 when it is no
// room, not in the order, or at that end of it.
int RoomBefore(const GameContext& game, int room);
int RoomAfter(const GameContext& game, int room);
// Asks for the room before or after the current one; past either end of
// the order is a fatal error.
void GoToPreviousRoom(GameContext& game);
void GoToNextRoom(GameContext& game);
// Asks for the current room again.
void RestartRoom(GameContext& game);
// Carries out the room request between steps.
void HandleRoomRequest(GameContext& game);

// Time-line actions are compiled when a moment first runs; the time-line
// functions forget them when they change a time line.
void ForgetTimeLineActions(GameContext& game);

}  // namespace ludora

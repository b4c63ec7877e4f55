// The graphics of one game: the window and its region, the render device,
// the drawing state of the drawing functions, surfaces, the view mapping
// used for mouse conversion, and the default font. Without a started
// device (tests, tools, a failed start) drawing goes to the null device,
// which does nothing.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamefile/resource_records.h"
#include "graphics/d3d_state.h"
#include "graphics/null_render_device.h"
#include "graphics/render_device.h"
#include "graphics/transitions.h"
#include "platform/game_window.h"

namespace ludora {

class GameContext;

struct WindowState {
  WindowRect client{100, 100, 640, 480};
  int region_width = 640, region_height = 480;
  double region_scale = 1.0;  // > 0 fixed, 0 stretch, < 0 keep the aspect ratio
  bool full_screen = false;
  bool show_border = true;
  bool show_icons = true;
  bool sizeable = true;
  bool stay_on_top = false;
  bool visible = false;
  std::string caption;
  int cursor = 0;
  uint32_t color = 0;
  bool vertical_sync = false;
  // The client area while full screen (the window system's size); `client`
  // keeps the windowed one for the way back.
  WindowRect full_screen_client;
  bool integer_scale = false;  // a scaled picture grows by whole pixels only
};

struct ViewMapping {
  bool registered = false;
  double view_x = 0, view_y = 0, view_w = 0, view_h = 0;
  double port_x = 0, port_y = 0, port_w = 0, port_h = 0;
  double angle = 0;
};

inline constexpr int kMaxPrimitiveVertices = 1001;

struct DrawState {
  uint32_t color = 0;
  double alpha = 1.0;
  double depth = 0.0;
  int circle_precision = 24;
  int font = -1;
  int halign = 0, valign = 0;
  // The primitive under construction.
  int primitive_kind = 0;
  int primitive_texture = kNoTexture;
  std::vector<Vertex> primitive;

  uint32_t DeviceColor() const;
};

struct SurfaceRecord {
  int texture = kNoTexture;
  int width = 0, height = 0;
  bool exists = false;
};

// The caption's score, lives and health parts, as the game's built-in
// variables set them.
struct CaptionState {
  bool show_score = true, show_lives = false, show_health = false;
  bool show_score_assigned = false;  // once set, a score of 0 is shown too
  std::string score_text = "Score: ", lives_text = "Lives: ", health_text = "Health: ";
};

// An automatically drawn particle system as room drawing sees it.
struct ParticleLayer {
  double depth = 0;
  int system = -1;
};

struct GraphicsState {
  std::shared_ptr<GameWindow> window;
  std::shared_ptr<RenderDevice> device;  // null until started
  NullRenderDevice null_device;           // what DeviceOf gives until then
  WindowState win;
  std::array<ViewMapping, 32> views{};
  DrawState draw;
  std::vector<SurfaceRecord> surfaces;
  int target_surface = -1;
  TransitionState transitions;
  // The view being drawn (draw_getpixel reads through it); -1 for none.
  int drawing_view = -1;
  CaptionState caption;
  // The particle systems that draw themselves, and drawing one of them;
  // bound by the particle subsystem (room drawing merges them by depth).
  std::function<std::vector<ParticleLayer>(GameContext&)> particle_layers;
  std::function<void(GameContext&, int system)> draw_particle_system;
  // The area tiled drawing covers: the room's size, set when a room starts;
  // 0 means the drawing size.
  int tile_area_width = 0, tile_area_height = 0;
  // Blend and texture states as games set them (the device applies them).
  int blend_source = 5, blend_destination = 6;
  bool texture_blending = true, texture_repeat = false, interpolation = true;
  // The default font, made on first use.
  bool default_font_made = false;
  CFont default_font;
  int default_font_texture = kNoTexture;
  // Fonts of the system that the runner's own windows draw with, by name,
  // size and style (graphics/system_faces.h), and the one text drawing uses
  // meanwhile instead of the current font.
  struct Face {
    CFont font;
    int texture = kNoTexture;
  };
  std::map<std::string, Face> faces;
  const Face* face = nullptr;
  // The last presented frame, kept when the command line asks for a
  // screenshot at the end.
  bool keep_last_frame = false;
  TBitmap32 last_frame;
  // 3D mode, its transforms, lights, primitive and models.
  D3dState d3d;
};

GraphicsState& GraphicsOf(GameContext& game);
// The device when graphics run, else the null device; never null.
RenderDevice* DeviceOf(GameContext& game);

}  // namespace ludora

/*
 * Brings up the window, the render device and the loaded textures together, passes finished frames
 * to the window, and takes everything down again. StartGraphics makes the window first because the
 * device is built on it, applies the settings, and then hands the device to the resources so that
 * their textures can be made on it. A set g.device marks the graphics as running: PresentFrame and
 * ReleaseGraphics return at once without it. When a screenshot was asked for, PresentFrame keeps a
 * copy of each frame it can read back, and ReleaseGraphics writes the last one before freeing
 * anything.
 */
#include "graphics/device_life.h"

#include <algorithm>
#include <cmath>

#include "base/png.h"
#include "graphics/gl_device.h"
#include "graphics/image_files.h"
#include "graphics/surfaces.h"
#include "graphics/window.h"
#include "platform/platform.h"
#include "resources/font.h"
#include "resources/image_resources.h"
#include "resources/resources_state.h"
#include "script/messages.h"
#include "shell/context.h"
#include "world/room.h"

namespace ludora {
namespace {

// The window as the game's settings ask for it, and the player's command
// line over them.
void ApplyWindowSettings(GameContext& game) {
  const Settings& s = game.settings;
  const LaunchOptions& launch = game.runtime.launch;
  game.graphics->win.integer_scale = launch.integer_scale;
  SetRegionSize(game, 8, 8, true);
  // The command line gives a factor and the setting a percentage, so a setting of 150 becomes 1.5.
  SetRegionScale(game, launch.scale ? double(*launch.scale) : s.Scaling / 100.0, true);
  SetWindowSizeable(game, s.Sizeable);
  SetWindowStayOnTop(game, s.StayOnTop);
  // The mask keeps the three colour bytes, so a setting of -1 becomes 0xFFFFFF.
  game.graphics->win.color = static_cast<uint32_t>(s.WindowColor) & 0xFFFFFF;
  SetWindowShowBorder(game, !s.NoBorder);
  SetWindowShowIcons(game, !s.NoButtons);
  SetWindowFullScreen(game, launch.full_screen.value_or(s.FullScreen));
  SetWindowCaption(game, game.runtime.title);
}

}  // namespace

bool RunsHeadless(GameContext& game) {
  if (game.runtime.launch.headless) return true;
  // Without a platform there is nothing to show a window on, and the null test has to stand before
  // the call.
  return game.runtime.platform == nullptr || game.runtime.platform->IsHeadless();
}

bool StartGraphics(GameContext& game) {
  GraphicsState& g = *game.graphics;
  std::string error;
  g.window = GameWindow::Create(RunsHeadless(game), 640, 480, &error);
  if (g.window) g.device = MakeGlDevice(g.window, !RunsHeadless(game));
  // Without a window the device is not tried, so this one branch answers both failures with the
  // same message and leaves no window behind.
  if (!g.device) {
    g.window.reset();
    ShowShellMessage(game, msg::Text(msg::kDrawingSurfacesFailed));
    return false;
  }
  g.win.client = g.window->ClientRect();
  g.win.vertical_sync = game.settings.VSync;
  g.window->SetSwapInterval(g.win.vertical_sync);
  ApplyWindowSettings(game);
  g.interpolation = game.settings.Interpolate;
  g.device->SetInterpolation(g.interpolation);
  // This filter is for scaling the finished frame to the window. The command line can override it
  // without changing the interpolation used while drawing.
  g.device->SetPresentFilter(game.runtime.launch.linear_filter.value_or(game.settings.Interpolate));
  g.keep_last_frame = !game.runtime.launch.screenshot.empty();
  // Old textures go while the resources still hold their former texture device; new ones are made
  // after the switch.
  FreeAllTextures(game);
  game.resources->device = g.device;
  CreateAllTextures(game);
  return true;
}

void ReleaseGraphics(GameContext& game) {
  GraphicsState& g = *game.graphics;
  if (!g.device) return;
  const std::string& screenshot = game.runtime.launch.screenshot;
  if (!screenshot.empty()) {
    // Nothing was kept if no frame was presented, so the back buffer is read as it stands now.
    if (g.last_frame.Empty()) {
      auto frame = g.device->ReadPixels(kNoTexture, 0, 0, g.device->DrawingWidth(), g.device->DrawingHeight());
      if (frame) g.last_frame = std::move(*frame);
    }
    if (!SavePng(g.last_frame, screenshot)) {
      WriteMessageLine("Cannot write the screenshot " + screenshot);
      // The failure is only recorded, and the release below still runs to its end.
      game.runtime.output_failed = true;
    }
  }
  FreeAllSurfaces(game);
  FreeAllTextures(game);
  g.device->FreeTexture(g.default_font_texture);
  g.default_font_texture = kNoTexture;
  g.default_font_made = false;
  for (auto& [key, face] : g.faces) g.device->FreeTexture(face.texture);
  g.faces.clear();
  g.face = nullptr;
  game.resources->device = std::make_shared<NullTextureDevice>();
  g.device.reset();
  g.window.reset();
}

void PresentFrame(GameContext& game) {
  GraphicsState& g = *game.graphics;
  if (!g.device) return;
  // The player may have resized the window, or it went full screen since.
  WindowMeasure(game);
  int dw = 0, dh = 0;
  g.window->DrawableSize(dw, dh);
  const WindowRect region = DrawableRegionRect(g.win, dw, dh);
  g.device->Present(region.x, region.y, region.width, region.height, g.win.color);
  if (g.keep_last_frame) {
    // Read from the back buffer at drawing size, so the kept frame has neither the window's
    // scaling nor its border colour.
    auto frame = g.device->ReadPixels(kNoTexture, 0, 0, g.device->DrawingWidth(), g.device->DrawingHeight());
    if (frame) g.last_frame = std::move(*frame);
  }
}

void ResetDevice(GameContext& game) {
  FreeAllSurfaces(game);
  RenderDevice* device = DeviceOf(game);
  // Viewport and projection go back to the whole drawing area, and the target is cleared to opaque
  // black.
  device->SetViewport(0, 0, device->DrawingWidth(), device->DrawingHeight());
  device->SetProjection(0, 0, device->DrawingWidth(), device->DrawingHeight(), 0);
  device->Clear(0, 1);
}

void ShowGameWindow(GameContext& game) { SetWindowVisible(game, true); }

bool SaveScreen(GameContext& game, const std::string& game_name) {
  RenderDevice* device = DeviceOf(game);
  auto image = device->ReadPixels(kNoTexture, 0, 0, device->DrawingWidth(), device->DrawingHeight());
  return image && SaveImageForGame(game, std::move(*image), game_name, true);
}

void ToggleFullScreen(GameContext& game) { SetWindowFullScreen(game, !game.graphics->win.full_screen); }

void FitWindowToRoom(GameContext& game) {
  if (LoopOf(game).room < 0) return;
  const DisplayMode display = CurrentDisplay(game);
  const RegionSize size = RoomRegion(CurrentRoom(game).data, display.width, display.height);
  GraphicsState& g = *game.graphics;
  // Set before the early return, since two rooms of different size can ask for the same region.
  g.tile_area_width = CurrentRoom(game).data.width;
  g.tile_area_height = CurrentRoom(game).data.height;
  if (size.width == g.win.region_width && size.height == g.win.region_height) return;
  SetRegionSize(game, size.width, size.height, true);
  DefaultWindow(game);
  DeviceOf(game)->SetDrawingSize(size.width, size.height);
}

}  // namespace ludora

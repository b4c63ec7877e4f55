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

// The window as the game's settings ask for it.
void ApplyWindowSettings(GameContext& game) {
  const Settings& s = game.settings;
  SetRegionSize(game, 8, 8, true);
  SetRegionScale(game, s.Scaling / 100.0, true);
  SetWindowSizeable(game, s.Sizeable);
  SetWindowStayOnTop(game, s.StayOnTop);
  game.graphics->win.color = static_cast<uint32_t>(s.WindowColor) & 0xFFFFFF;
  SetWindowShowBorder(game, !s.NoBorder);
  SetWindowShowIcons(game, !s.NoButtons);
  SetWindowFullScreen(game, s.FullScreen);
  SetWindowCaption(game, game.runtime.title);
}

}  // namespace

bool RunsHeadless(GameContext& game) {
  if (game.runtime.launch.headless) return true;
  return game.runtime.platform == nullptr || game.runtime.platform->IsHeadless();
}

bool StartGraphics(GameContext& game) {
  GraphicsState& g = *game.graphics;
  std::string error;
  g.window = GameWindow::Create(RunsHeadless(game), 640, 480, &error);
  if (g.window) g.device = MakeGlDevice(g.window, !RunsHeadless(game));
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
  g.keep_last_frame = !game.runtime.launch.screenshot.empty();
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
    if (g.last_frame.Empty()) {
      auto frame = g.device->ReadPixels(kNoTexture, 0, 0, g.device->DrawingWidth(), g.device->DrawingHeight());
      if (frame) g.last_frame = std::move(*frame);
    }
    if (!SavePng(g.last_frame, screenshot)) {
      WriteMessageLine("Cannot write the screenshot " + screenshot);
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
  WindowRect region = RegionRect(g.win);
  // The drawable may have more pixels than the client area.
  int dw = 0, dh = 0;
  g.window->DrawableSize(dw, dh);
  const double fx = double(dw) / std::max(g.win.client.width, 1), fy = double(dh) / std::max(g.win.client.height, 1);
  g.device->Present(int(std::lround(region.x * fx)), int(std::lround(region.y * fy)),
                    int(std::lround(region.width * fx)), int(std::lround(region.height * fy)), g.win.color);
  if (g.keep_last_frame) {
    auto frame = g.device->ReadPixels(kNoTexture, 0, 0, g.device->DrawingWidth(), g.device->DrawingHeight());
    if (frame) g.last_frame = std::move(*frame);
  }
}

void ResetDevice(GameContext& game) {
  FreeAllSurfaces(game);
  RenderDevice* device = DeviceOf(game);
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
  g.tile_area_width = CurrentRoom(game).data.width;
  g.tile_area_height = CurrentRoom(game).data.height;
  if (size.width == g.win.region_width && size.height == g.win.region_height) return;
  SetRegionSize(game, size.width, size.height, true);
  DefaultWindow(game);
  DeviceOf(game)->SetDrawingSize(size.width, size.height);
}

}  // namespace ludora

/*
 * Reaches through the game's graphics pointer unchecked, so that must be set even when no device
 * runs.
 */
#include "graphics/graphics_state.h"

#include "shell/context.h"

namespace ludora {

uint32_t DrawState::DeviceColor() const { return ludora::DeviceColor(color, alpha); }

GraphicsState& GraphicsOf(GameContext& game) { return *game.graphics; }

RenderDevice* DeviceOf(GameContext& game) { return game.graphics->device.get(); }

}  // namespace ludora

/*
 * Gives drawing code its way from a game to its graphics state and device.
 */
#include "graphics/graphics_state.h"

#include "shell/context.h"

namespace ludora {

// Qualified because the member hides the free function of the same name.
uint32_t DrawState::DeviceColor() const { return ludora::DeviceColor(color, alpha); }

GraphicsState& GraphicsOf(GameContext& game) { return *game.graphics; }

RenderDevice* DeviceOf(GameContext& game) {
  GraphicsState& g = *game.graphics;
  return g.device ? g.device.get() : &g.null_device;
}

}  // namespace ludora

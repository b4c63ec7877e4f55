// Fonts of the system by name, size and style for the runner's own windows
// (dialogs, the high-score table, the game information): made on first use
// and kept until the device goes, never resources of the game.
#pragma once

#include <string>

#include "graphics/graphics_state.h"
#include "graphics/text.h"

namespace ludora {

class GameContext;

struct FaceRequest {
  std::string name;
  int size = 12;  // points; cut to 1..kLargestFace
  bool bold = false, italic = false;
};
inline constexpr int kLargestFace = 200;

// The face, its characters 32..255; a name that is not installed gives the
// face fontconfig picks instead.
ActiveFont SystemFace(GameContext& game, const FaceRequest& request);

// While it lives, text is drawn and measured in `request`'s face instead of
// the current font; the face before it comes back afterwards.
class FaceScope {
 public:
  FaceScope(GameContext& game, const FaceRequest& request);
  ~FaceScope();
  FaceScope(const FaceScope&) = delete;
  FaceScope& operator=(const FaceScope&) = delete;

 private:
  GameContext& game_;
  const GraphicsState::Face* before_;
};

}  // namespace ludora

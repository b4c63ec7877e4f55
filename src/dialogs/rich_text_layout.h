// Rich text laid out for drawing: words of styled runs flowed into lines of
// a width, each line aligned as its paragraph says, every piece in the
// system face of its run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/rich_text.h"
#include "graphics/system_faces.h"

namespace ludora {

class GameContext;

struct RichPiece {
  double x = 0, y = 0;  // top-left, relative to the text's origin
  double width = 0, height = 0;
  std::string text;
  FaceRequest face;
  uint32_t color = 0;
  bool underline = false;
};

struct RichLayout {
  std::vector<RichPiece> pieces;
  double height = 0;  // of every line laid out
};

// The face a run is drawn in (a run naming no font takes the window's).
FaceRequest RunFace(const RichRun& run);

// Lays out lines until `max_height` is passed (below 0: all of them).
RichLayout LayOutRichText(GameContext& game, const RichText& text, double width, double max_height = -1);

}  // namespace ludora

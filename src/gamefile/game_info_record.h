// The stored game information: its window and its rich text.
#pragma once

#include <cstdint>
#include <string>

namespace ludora {

struct GameInfo {
  int32_t background_color = 0xFFFFE1;
  bool in_game_window = false;
  std::string caption = "Game Information";
  int32_t left = -1, top = -1;
  int32_t width = 600, height = 400;
  bool show_border = true;
  bool sizeable = true;
  bool stay_on_top = false;
  bool freeze_game = true;
  std::string rtf;
  bool operator==(const GameInfo&) const = default;
};

}  // namespace ludora

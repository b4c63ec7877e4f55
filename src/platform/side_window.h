// A window of the runner's own beside the game's (the debug window), drawn
// with Dear ImGui on the game window's OpenGL context. Its events never
// reach the game: a filter takes them out of SDL's queue as they arrive and
// the window hands them to ImGui when it starts a frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ludora {

class GameWindow;

// A key pressed in the side window with its modifiers: an upper-case
// letter, or one of the codes below.
struct KeyChord {
  bool ctrl = false, alt = false, shift = false;
  int key = 0;
};
inline constexpr int kChordDelete = 0x7F;
inline constexpr int kChordF4 = 0x104;

class SideWindow {
 public:
  // A hidden window at (x, y) of the client size; null with the reason in
  // `error` when it cannot be made. `owner` must outlive it.
  static std::unique_ptr<SideWindow> Open(const GameWindow& owner, const std::string& title, int x, int y,
                                          int width, int height, std::string* error);
  ~SideWindow();
  SideWindow(const SideWindow&) = delete;
  SideWindow& operator=(const SideWindow&) = delete;

  void SetVisible(bool visible);
  void SetMinimumSize(int width, int height);
  // Takes the events that arrived since the last call into the current
  // ImGui context (mouse, keys, text, the display size and the time step).
  void FeedImGui(double delta_seconds);
  // The keys pressed since the last call, for the window's shortcuts.
  std::vector<KeyChord> TakeKeyPresses();
  // The close button was pressed since the last call.
  bool TakeCloseRequest();

  // Makes the GL context current on this window (framebuffer 0 is then its
  // own) and gives its drawable size; false when that fails.
  bool BeginDrawing(int& width, int& height);
  // Shows what was drawn unless `present` is false, and draws on the game
  // window again.
  void EndDrawing(bool present = true);

 private:
  struct Impl;
  explicit SideWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ludora

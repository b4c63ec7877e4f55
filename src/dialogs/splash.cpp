/*
 * Shows an image, a text, a video or a web page as a dialog built from the game's splash settings.
 * The show functions for files resolve and check the file first, then fill a Dialog through
 * SplashDialog and hand it to WaitOrShow, which returns once RunDialog has an answer. The dialog
 * only borrows its picture, text or video from locals of the show function, so those have to live
 * until the wait is over. FitSplash and SplashWindow are plain arithmetic and touch no state.
 */
#include "dialogs/splash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <vector>

#include "base/file_bytes.h"
#include "base/png.h"
#include "library/game_files.h"
#include "platform/video_file.h"
#include "shell/context.h"

namespace ludora {
namespace {

bool FileExists(const std::string& host_path) {
  std::error_code ec;
  // The error code overload keeps a failing lookup from throwing; it counts as no file, as a
  // directory does.
  return !host_path.empty() && std::filesystem::is_regular_file(host_path, ec);
}

// Settings are copied into the dialog here, so a show function can replace a field afterwards, as
// the text splash does with its colour, without changing the settings.
Dialog SplashDialog(GameContext& game, SplashContent content, std::string text, int delay) {
  const SplashSettings& s = DialogsOf(game).splash;
  Dialog d;
  d.kind = DialogKind::kSplash;
  d.content = content;
  d.text = std::move(text);
  d.delay_ms = delay;
  d.stop_key = s.stop_key;
  d.stop_mouse = s.stop_mouse;
  d.close_button = s.close_button;
  d.back_color = s.color;
  d.scale = s.scale;
  // Only a splash in a window of its own carries the caption and rectangle; otherwise the dialog
  // keeps its defaults for them.
  if (!s.main && !s.full_screen) {
    d.value = s.caption;
    d.x = s.x;
    d.y = s.y;
    d.width = s.width;
    d.height = s.height;
  }
  return d;
}

// Every splash is shown over the game and the game waits for it: a window
// of its own that the game would run beside is not drawn separately.
DialogAnswer WaitOrShow(GameContext& game, const Dialog& dialog) {
  DialogState& state = DialogsOf(game);
  state.splash_showing = true;
  const DialogAnswer answer = RunDialog(game, dialog);
  state.splash_showing = false;
  return answer;
}

}  // namespace

SplashFit FitSplash(double scale, int panel_w, int panel_h, int w, int h) {
  SplashFit fit;
  // Content without an area gives an empty fit, which also keeps the divisions below from dividing
  // by zero.
  if (w <= 0 || h <= 0) return fit;
  // The smaller ratio wins: 100x50 in a 640x480 panel gives min(6.4, 9.6) = 6.4, so 640x320 placed
  // at (0, 80).
  const double z = scale > 0 ? scale : std::min(static_cast<double>(panel_w) / w, static_cast<double>(panel_h) / h);
  fit.width = static_cast<int>(std::nearbyint(w * z));
  fit.height = static_cast<int>(std::nearbyint(h * z));
  // Content larger than the panel gets a negative offset and overhangs both sides: 800 wide in 640
  // starts at -80.
  fit.x = (panel_w - fit.width) / 2;
  fit.y = (panel_h - fit.height) / 2;
  fit.stretched = z != 1;
  return fit;
}

SplashRect SplashWindow(const SplashSettings& s, int screen_w, int screen_h, SplashRect current) {
  if (s.full_screen) return {0, 0, screen_w, screen_h};
  SplashRect r = current;
  if (s.x >= 0) r.x = s.x;
  if (s.y >= 0) r.y = s.y;
  r.width = s.width;
  r.height = s.height;
  return r;
}

bool ShowSplashImage(GameContext& game, const std::string& file, int delay) {
  const std::string path = HostPath(file);
  if (!FileExists(path)) return false;
  const std::optional<TBitmap32> image = LoadImageFile(path);
  std::string text = "image " + file;
  // An image that cannot be decoded is still shown, with no size in its description and no
  // picture, and counts as success.
  if (image) text += " " + std::to_string(image->width) + "x" + std::to_string(image->height);
  Dialog d = SplashDialog(game, SplashContent::kImage, text, delay);
  d.picture = image ? &*image : nullptr;
  WaitOrShow(game, d);
  return true;
}

bool ShowSplashText(GameContext& game, const std::string& file, int delay) {
  const std::string path = HostPath(file);
  std::vector<uint8_t> bytes;
  if (!FileExists(path) || !ReadRegularFile(path, bytes)) return false;
  const RichText rich = ReadRichText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  Dialog d = SplashDialog(game, SplashContent::kText, rich.Plain(), delay);
  d.rich = &rich;
  d.back_color = kTextSplashColor;  // the text's own view covers the panel
  WaitOrShow(game, d);
  return true;
}

// A file the video libraries cannot play fails like a missing one, before
// anything is shown. Without a display the video is described with its
// size and length, and not played.
bool ShowSplashVideo(GameContext& game, const std::string& file, bool loop) {
  const std::string path = HostPath(file);
  // The limit applies to the name as the game gave it, not to the resolved path: 126 characters
  // pass, 127 do not.
  if (file.size() >= kVideoNameLimit || !FileExists(path)) return false;
  const std::unique_ptr<VideoFile> video = VideoFile::Open(path);
  if (!video) return false;
  char length[32];
  std::snprintf(length, sizeof length, "%.2f s", video->duration());
  // Reads like "video intro.avi 320x240 12.50 s (looping)".
  const std::string text = "video " + file + " " + std::to_string(video->width()) + "x" +
                           std::to_string(video->height()) + " " + length + (loop ? " (looping)" : "");
  Dialog d = SplashDialog(game, SplashContent::kVideo, text, 0);
  d.address = path;
  d.video = video.get();
  d.loop = loop;
  // A video that opened can still fail while the dialog runs, and the caller sees the same false
  // as for a missing file.
  return !WaitOrShow(game, d).failed;
}

bool ShowSplashWeb(GameContext& game, const std::string& address, int delay) {
  Dialog d = SplashDialog(game, SplashContent::kWeb, "web " + address, delay);
  d.address = address;
  return !WaitOrShow(game, d).failed;
}

}  // namespace ludora

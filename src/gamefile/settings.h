// The author's global choices for how the game runs, read once from the
// game header. Field order is the stored order.
#pragma once

#include <cstdint>
#include <optional>

#include "base/bitmap32.h"
#include "base/stream.h"

namespace ludora {

struct Settings {
  bool FullScreen = false;
  bool Interpolate = false;
  bool NoBorder = false;
  bool ShowCursor = true;
  int32_t Scaling = 100;
  bool Sizeable = false;
  bool StayOnTop = false;
  int32_t WindowColor = 0xFFFFFF;
  bool SetResolution = false;
  int32_t ColorDepth = 0;
  int32_t Resolution = 0;
  int32_t Frequency = 0;
  bool NoButtons = false;
  bool VSync = false;
  bool NoScreenSaver = true;
  bool F4FullScreen = true;
  bool F1GameInfo = true;
  bool EscEndsGame = true;
  bool F5SaveF6Load = true;
  bool F9Screenshot = true;
  bool CloseAsEsc = true;
  int32_t Priority = 0;
  bool FreezeOnFocusLoss = false;
  bool ShowProgressBar = true;
  std::optional<TBitmap32> BackBarImage;
  std::optional<TBitmap32> FrontBarImage;
  std::optional<TBitmap32> LoadingImage;
  bool LoadingTransparent = false;
  int32_t LoadingAlpha = 255;
  bool ScaleProgressBar = true;
  bool DisplayErrors = true;
  bool WriteErrorLog = false;
  bool AbortOnErrors = false;
  bool UninitializedAsZero = false;

  bool operator==(const Settings&) const = default;
};

void ResetSettings(Settings& s);
// ResetSettings, then the stored layout; false on a wrong version. Short or
// corrupt data throws StreamError.
bool ReadSettings(CStream& stream, Settings& s);
void WriteSettings(CStream& stream, const Settings& s);

}  // namespace ludora

#include "shell/settings.h"

#include "shell/record_io.h"

namespace ludora {

namespace {

constexpr int32_t kSettingsVersion = 800;

void ReadWindowFields(CStream& b, Settings& s) {
  s.FullScreen = ReadBool(b);
  s.Interpolate = ReadBool(b);
  s.NoBorder = ReadBool(b);
  s.ShowCursor = ReadBool(b);
  s.Scaling = ReadInt(b);
  s.Sizeable = ReadBool(b);
  s.StayOnTop = ReadBool(b);
  s.WindowColor = ReadInt(b);
  s.SetResolution = ReadBool(b);
  s.ColorDepth = ReadInt(b);
  s.Resolution = ReadInt(b);
  s.Frequency = ReadInt(b);
  s.NoButtons = ReadBool(b);
  s.VSync = ReadBool(b);
  s.NoScreenSaver = ReadBool(b);
}

void ReadKeyFields(CStream& b, Settings& s) {
  s.F4FullScreen = ReadBool(b);
  s.F1GameInfo = ReadBool(b);
  s.EscEndsGame = ReadBool(b);
  s.F5SaveF6Load = ReadBool(b);
  s.F9Screenshot = ReadBool(b);
  s.CloseAsEsc = ReadBool(b);
  s.Priority = ReadInt(b);
  s.FreezeOnFocusLoss = ReadBool(b);
}

void ReadLoadingFields(CStream& b, Settings& s) {
  s.ShowProgressBar = ReadBool(b);
  if (s.ShowProgressBar) {
    s.BackBarImage = ReadImage(b);
    s.FrontBarImage = ReadImage(b);
  }
  s.LoadingImage = ReadImage(b);
  s.LoadingTransparent = ReadBool(b);
  s.LoadingAlpha = ReadInt(b);
  s.ScaleProgressBar = ReadBool(b);
}

void ReadErrorFields(CStream& b, Settings& s) {
  s.DisplayErrors = ReadBool(b);
  s.WriteErrorLog = ReadBool(b);
  s.AbortOnErrors = ReadBool(b);
  s.UninitializedAsZero = ReadBool(b);
}

void WriteWindowFields(CStream& b, const Settings& s) {
  WriteBool(b, s.FullScreen);
  WriteBool(b, s.Interpolate);
  WriteBool(b, s.NoBorder);
  WriteBool(b, s.ShowCursor);
  WriteInt(b, s.Scaling);
  WriteBool(b, s.Sizeable);
  WriteBool(b, s.StayOnTop);
  WriteInt(b, s.WindowColor);
  WriteBool(b, s.SetResolution);
  WriteInt(b, s.ColorDepth);
  WriteInt(b, s.Resolution);
  WriteInt(b, s.Frequency);
  WriteBool(b, s.NoButtons);
  WriteBool(b, s.VSync);
  WriteBool(b, s.NoScreenSaver);
}

void WriteKeyFields(CStream& b, const Settings& s) {
  WriteBool(b, s.F4FullScreen);
  WriteBool(b, s.F1GameInfo);
  WriteBool(b, s.EscEndsGame);
  WriteBool(b, s.F5SaveF6Load);
  WriteBool(b, s.F9Screenshot);
  WriteBool(b, s.CloseAsEsc);
  WriteInt(b, s.Priority);
  WriteBool(b, s.FreezeOnFocusLoss);
}

void WriteLoadingFields(CStream& b, const Settings& s) {
  WriteBool(b, s.ShowProgressBar);
  if (s.ShowProgressBar) {
    WriteImage(b, s.BackBarImage);
    WriteImage(b, s.FrontBarImage);
  }
  WriteImage(b, s.LoadingImage);
  WriteBool(b, s.LoadingTransparent);
  WriteInt(b, s.LoadingAlpha);
  WriteBool(b, s.ScaleProgressBar);
}

void WriteErrorFields(CStream& b, const Settings& s) {
  WriteBool(b, s.DisplayErrors);
  WriteBool(b, s.WriteErrorLog);
  WriteBool(b, s.AbortOnErrors);
  WriteBool(b, s.UninitializedAsZero);
}

}  // namespace

void ResetSettings(Settings& s) { s = Settings{}; }

bool ReadSettings(CStream& stream, Settings& s) {
  ResetSettings(s);
  if (ReadInt(stream) != kSettingsVersion) return false;
  CStream block = ReadCompressedBlock(stream);
  // Fields land one by one, so data that ends early leaves the rest at
  // their defaults before the error is raised.
  ReadWindowFields(block, s);
  ReadKeyFields(block, s);
  ReadLoadingFields(block, s);
  ReadErrorFields(block, s);
  return true;
}

void WriteSettings(CStream& stream, const Settings& s) {
  WriteInt(stream, kSettingsVersion);
  CStream block;
  WriteWindowFields(block, s);
  WriteKeyFields(block, s);
  WriteLoadingFields(block, s);
  WriteErrorFields(block, s);
  WriteCompressedBlock(stream, block);
}

}  // namespace ludora

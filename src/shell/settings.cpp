#include "shell/settings.h"

#include "shell/record_io.h"

namespace ludora {

namespace {

constexpr int32_t kSettingsVersion = 800;

// The stored fields in stored order, walked by the reader and the writer
// alike so the two can never disagree. The bar images are stored only when
// the progress bar is shown; the reader has set that flag by the time the
// walk reaches them.
template <class Io, class S>
void VisitSettingsFields(Io& io, S& s) {
  io.Bool(s.FullScreen);
  io.Bool(s.Interpolate);
  io.Bool(s.NoBorder);
  io.Bool(s.ShowCursor);
  io.Int(s.Scaling);
  io.Bool(s.Sizeable);
  io.Bool(s.StayOnTop);
  io.Int(s.WindowColor);
  io.Bool(s.SetResolution);
  io.Int(s.ColorDepth);
  io.Int(s.Resolution);
  io.Int(s.Frequency);
  io.Bool(s.NoButtons);
  io.Bool(s.VSync);
  io.Bool(s.NoScreenSaver);
  io.Bool(s.F4FullScreen);
  io.Bool(s.F1GameInfo);
  io.Bool(s.EscEndsGame);
  io.Bool(s.F5SaveF6Load);
  io.Bool(s.F9Screenshot);
  io.Bool(s.CloseAsEsc);
  io.Int(s.Priority);
  io.Bool(s.FreezeOnFocusLoss);
  io.Bool(s.ShowProgressBar);
  if (s.ShowProgressBar) {
    io.Image(s.BackBarImage);
    io.Image(s.FrontBarImage);
  }
  io.Image(s.LoadingImage);
  io.Bool(s.LoadingTransparent);
  io.Int(s.LoadingAlpha);
  io.Bool(s.ScaleProgressBar);
  io.Bool(s.DisplayErrors);
  io.Bool(s.WriteErrorLog);
  io.Bool(s.AbortOnErrors);
  io.Bool(s.UninitializedAsZero);
}

struct FieldReader {
  CStream& in;
  void Bool(bool& v) { v = ReadBool(in); }
  void Int(int32_t& v) { v = ReadInt(in); }
  void Image(std::optional<TBitmap32>& v) { v = ReadImage(in); }
};

struct FieldWriter {
  CStream& out;
  void Bool(bool v) { WriteBool(out, v); }
  void Int(int32_t v) { WriteInt(out, v); }
  void Image(const std::optional<TBitmap32>& v) { WriteImage(out, v); }
};

}  // namespace

void ResetSettings(Settings& s) { s = Settings{}; }

bool ReadSettings(CStream& stream, Settings& s) {
  ResetSettings(s);
  if (ReadInt(stream) != kSettingsVersion) return false;
  CStream block = ReadCompressedBlock(stream, kMaxRecordBytes);
  // Fields land one by one, so data that ends early leaves the rest at
  // their defaults before the error is raised.
  FieldReader reader{block};
  VisitSettingsFields(reader, s);
  return true;
}

void WriteSettings(CStream& stream, const Settings& s) {
  WriteInt(stream, kSettingsVersion);
  CStream block;
  FieldWriter writer{block};
  VisitSettingsFields(writer, s);
  WriteCompressedBlock(stream, block);
}

}  // namespace ludora

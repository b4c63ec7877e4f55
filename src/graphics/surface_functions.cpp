// Surfaces, and saving the screen.
#include <cmath>

#include "graphics/image_calls.h"
#include "graphics/image_files.h"
#include "graphics/surfaces.h"
#include "script/messages.h"

namespace ludora {
namespace {

// Looks up the surface named by argument i, with the message for a missing one. Callers must test
// the result for null before using it.
SurfaceRecord* SurfaceArg(BuiltinCall& c, int i) {
  return ArgLookup(c, i, msg::kNonExistingSurface, [&](int id) { return FindSurface(c.game, id); });
}

// Lets the shared image calls draw a surface: it fills in the source from argument 0, and false
// means there is nothing to draw.
bool ResolveSurface(BuiltinCall& c, image_calls::Resolved& im) {
  const SurfaceRecord* s = SurfaceArg(c, 0);
  if (s == nullptr) return false;
  im.source = SurfaceSource(*s);
  return true;
}

void Create(BuiltinCall& c, RValue& r) { r = static_cast<double>(CreateSurface(c.game, ArgInt(c, 0), ArgInt(c, 1))); }
void Free(BuiltinCall& c, RValue&) {
  if (SurfaceArg(c, 0)) FreeSurface(c.game, ArgInt(c, 0));
}
// Asks FindSurface directly, because a missing surface is an ordinary answer here and not a
// mistake to report.
void Exists(BuiltinCall& c, RValue& r) { r = FindSurface(c.game, ArgInt(c, 0)) ? 1.0 : 0.0; }
void Width(BuiltinCall& c, RValue& r) {
  const SurfaceRecord* s = SurfaceArg(c, 0);
  // -1 stands for a missing surface, as in Height and Texture.
  r = s ? double(s->width) : -1.0;
}
void Height(BuiltinCall& c, RValue& r) {
  const SurfaceRecord* s = SurfaceArg(c, 0);
  r = s ? double(s->height) : -1.0;
}
void Texture(BuiltinCall& c, RValue& r) {
  const SurfaceRecord* s = SurfaceArg(c, 0);
  r = s ? double(s->texture) : -1.0;
}
void SetTarget(BuiltinCall& c, RValue& r) {
  // The result is set only when the surface exists; otherwise r stays as the caller passed it.
  if (SurfaceArg(c, 0)) r = SetSurfaceTarget(c.game, ArgInt(c, 0)) ? 1.0 : 0.0;
}
void ResetTarget(BuiltinCall& c, RValue&) { ResetSurfaceTarget(c.game); }

void GetPixel(BuiltinCall& c, RValue& r) {
  const SurfaceRecord* s = SurfaceArg(c, 0);
  if (s == nullptr) return;
  const auto pixel = DeviceOf(c.game)->ReadPixels(s->texture, ArgInt(c, 1), ArgInt(c, 2), 1, 1);
  // A failed read leaves the result untouched.
  if (!pixel) return;
  const uint8_t* p = pixel->Pixel(0, 0);
  // Packs three bytes with the third lowest and the first highest, and leaves out the fourth.
  // Bytes 10, 20, 30 give 30 + 20 * 256 + 10 * 65536 = 660510.
  r = static_cast<double>(p[2] | (p[1] << 8) | (p[0] << 16));
}

// Shared by the surface and screen savers. If the pixels can't be read, no file is written. The
// image is moved into the save call, so it must not be used afterwards.
void SavePart(BuiltinCall& c, int texture, std::string_view name, int x, int y, int w, int h, bool opaque) {
  auto image = DeviceOf(c.game)->ReadPixels(texture, x, y, w, h);
  if (image) SaveImageForGame(c.game, std::move(*image), name, opaque);
}

void Save(BuiltinCall& c, RValue&) {
  const SurfaceRecord* s = SurfaceArg(c, 0);
  if (s == nullptr) return;
  // An empty name is reported before any pixels are read.
  if (ArgText(c, 1).empty()) return ReportRunError(c, msg::kSurfaceEmptyFileName);
  SavePart(c, s->texture, ArgText(c, 1), 0, 0, s->width, s->height, false);
}
void SavePartFn(BuiltinCall& c, RValue&) {
  const SurfaceRecord* s = SurfaceArg(c, 0);
  if (s == nullptr) return;
  if (ArgText(c, 1).empty()) return ReportRunError(c, msg::kSurfaceEmptyFileName);
  SavePart(c, s->texture, ArgText(c, 1), ArgInt(c, 2), ArgInt(c, 3), ArgInt(c, 4), ArgInt(c, 5), false);
}

void Copy(BuiltinCall& c, RValue&) {
  const SurfaceRecord* dest = SurfaceArg(c, 0);
  // The source is looked up only once the destination is found, so a null src covers both failures
  // and at most one lookup fails per call.
  const SurfaceRecord* src = dest ? SurfaceArg(c, 3) : nullptr;
  if (src == nullptr) return;
  // Arguments 1 and 2 are the position in the destination; the source is taken whole from its
  // top-left corner.
  DeviceOf(c.game)->CopyPixels(dest->texture, ArgInt(c, 1), ArgInt(c, 2), src->texture, 0, 0, src->width, src->height);
}
void CopyPart(BuiltinCall& c, RValue&) {
  const SurfaceRecord* dest = SurfaceArg(c, 0);
  const SurfaceRecord* src = dest ? SurfaceArg(c, 3) : nullptr;
  if (src == nullptr) return;
  // Arguments 4 to 7 are the left, top, width and height of the part within the source.
  DeviceOf(c.game)->CopyPixels(dest->texture, ArgInt(c, 1), ArgInt(c, 2), src->texture, ArgInt(c, 4), ArgInt(c, 5),
                               ArgInt(c, 6), ArgInt(c, 7));
}

void ScreenSave(BuiltinCall& c, RValue&) {
  if (ArgText(c, 0).empty()) return ReportRunError(c, msg::kScreenEmptyFileName);
  SaveScreenForGame(c.game, ArgText(c, 0));
}
void ScreenSavePart(BuiltinCall& c, RValue&) {
  if (ArgText(c, 0).empty()) return ReportRunError(c, msg::kScreenEmptyFileName);
  // There is no surface argument here, so the name is argument 0 and the rectangle starts at 1,
  // one earlier than in SavePartFn. kNoTexture takes the place of a surface's texture, and the
  // image is saved as opaque.
  SavePart(c, kNoTexture, ArgText(c, 0), ArgInt(c, 1), ArgInt(c, 2), ArgInt(c, 3), ArgInt(c, 4), true);
}

// The number is the argument count and must cover the highest index the function reads:
// surface_copy_part takes 8 and reads 0 to 7.
constexpr BuiltinFunction kFunctions[] = {
    {"surface_create", 2, Create},
    {"surface_free", 1, Free},
    {"surface_exists", 1, Exists},
    {"surface_get_width", 1, Width},
    {"surface_get_height", 1, Height},
    {"surface_get_texture", 1, Texture},
    {"surface_set_target", 1, SetTarget},
    {"surface_reset_target", 0, ResetTarget},
    LUDORA_IMAGE_CALLS("draw_surface", ResolveSurface, 1),
    {"surface_getpixel", 3, GetPixel},
    {"surface_save", 2, Save},
    {"surface_save_part", 6, SavePartFn},
    {"surface_copy", 4, Copy},
    {"surface_copy_part", 8, CopyPart},
};

constexpr BuiltinFunction kScreenFunctions[] = {
    {"screen_save", 1, ScreenSave},
    {"screen_save_part", 5, ScreenSavePart},
};

}  // namespace

BuiltinFamily SurfaceFunctions() { return kFunctions; }
BuiltinFamily ScreenFunctions() { return kScreenFunctions; }

}  // namespace ludora

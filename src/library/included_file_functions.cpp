// The game's included files: exporting them when the game asks, and
// releasing their stored data.
#include <string>

#include "library/families.h"
#include "library/file_function_support.h"
#include "library/game_files.h"
#include "shell/included_files.h"

namespace ludora {

namespace {

// The included file named by argument 0, or null after reporting `message`.
CDataFile* Named(BuiltinCall& c, msg::Id message) {
  std::vector<CDataFile>& files = c.game.res.included_files;
  const int index = FindIncludedFile(files, ArgText(c, 0));
  if (index >= 0) return &files[static_cast<size_t>(index)];
  ReportRunError(c, message);
  return nullptr;
}

void Export(BuiltinCall& c, RValue&) {
  if (CDataFile* file = Named(c, msg::kExportMissingFile)) ExportIncludedFile(c.game, *file);
}

void ExportTo(BuiltinCall& c, RValue&) {
  CDataFile* file = Named(c, msg::kExportMissingFile);
  if (file == nullptr) return;
  if (c.game.runtime.secure_mode) {
    ReportRunError(c, msg::kSecureExportLocation);
    return;
  }
  if (file->data_stored) WriteGameFile(c.game, ArgText(c, 1), file->data);
}

void Discard(BuiltinCall& c, RValue&) {
  CDataFile* file = Named(c, msg::kDiscardMissingFile);
  if (file == nullptr) return;
  std::vector<uint8_t>().swap(file->data);
  file->data_stored = false;
}

constexpr BuiltinFunction kFunctions[] = {
    {"export_include_file", 1, Export},
    {"export_include_file_location", 2, ExportTo},
    {"discard_include_file", 1, Discard},
};

}  // namespace

BuiltinFamily IncludedFileFunctions() { return kFunctions; }

}  // namespace ludora

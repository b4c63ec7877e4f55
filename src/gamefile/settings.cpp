/*
 * Loads and saves the settings record: a plain version number, then one compressed block with the
 * fields.
 */
#include "gamefile/settings.h"

#include "gamefile/field_io.h"
#include "gamefile/record_io.h"

namespace ludora {

namespace {

constexpr int32_t kSettingsVersion = 800;

}  // namespace

void ResetSettings(Settings& s) { s = Settings{}; }

bool ReadSettings(CStream& stream, Settings& s) {
  // Resetting ahead of the version check means a refused record leaves the defaults behind, not
  // the caller's former values.
  ResetSettings(s);
  if (ReadInt(stream) != kSettingsVersion) return false;
  CStream block = ReadCompressedBlock(stream, kMaxRecordBytes);
  record_io::ReadFields(block, s);  // no settings value is ever refused
  return true;
}

void WriteSettings(CStream& stream, const Settings& s) {
  WriteInt(stream, kSettingsVersion);
  CStream block;
  record_io::WriteFields(block, s);
  WriteCompressedBlock(stream, block);
}

}  // namespace ludora

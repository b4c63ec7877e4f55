#include "game_file_io.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "pack_error.h"
#include "shell/game_file.h"
#include "shell/scramble.h"
#include "shell/settings.h"

namespace ludora::pack {
namespace {

bool MagicAt(const std::vector<uint8_t>& bytes, size_t pos) {
  if (pos + 4 > bytes.size()) return false;
  int32_t v = 0;
  std::memcpy(&v, bytes.data() + pos, 4);  // little-endian hosts only, as the whole stream
  return v == kGameMagic;
}

void ReadHeader(CStream& s, GameContext& game) {
  ReadInt(s);  // the magic, already checked
  int32_t version = ReadInt(s);
  if (version != kGameVersion) {
    throw PackError("wrong version number " + std::to_string(version) + " (expected 800)");
  }
  game.shell.debug_mode = ReadBool(s);
  if (!ReadSettings(s, game.settings)) throw PackError("the settings have a wrong version");
  game.shell.graphics_library_name = ReadString(s);
  SkipBlock(s);  // the platform library, which this system never uses
}

void ReadBody(CStream& body, GameContext& game) {
  ReadBodyPrologue(body, game.shell);
  size_t count = 0;
  const BodySection* sections = BodySections(&count);
  for (size_t i = 0; i < count; ++i) {
    if (!sections[i].read(body, game.res)) {
      throw PackError(std::string("error in resource data at \"") + sections[i].text + "\"");
    }
  }
}

}  // namespace

size_t LocateGameData(const std::vector<uint8_t>& file) {
  for (size_t pos = kGameDataStart; pos + 4 <= file.size(); pos += kGameDataStep) {
    if (MagicAt(file, pos)) return pos;
  }
  throw PackError("not a valid game file (no game data found)");
}

void ReadGameFile(const std::vector<uint8_t>& file, GameContext& game) {
  size_t start = LocateGameData(file);
  CStream s(file.data() + start, file.size() - start);
  try {
    ReadHeader(s, game);
    CStream body = DescrambleGameData(s);
    ReadBody(body, game);
  } catch (const StreamError& e) {
    throw PackError(std::string("the game data is corrupt: ") + e.what());
  }
}

std::vector<uint8_t> LayOutGameFile(const std::vector<uint8_t>& runner, const GameContext& game) {
  size_t start = kGameDataStart;
  while (start < runner.size()) start += kGameDataStep;
  std::vector<uint8_t> out(runner);
  out.resize(start, 0);
  // The runner takes the first candidate that holds the magic, so one inside
  // its own bytes (or completed by the padding) would hide the real data.
  for (size_t pos = kGameDataStart; pos < start; pos += kGameDataStep) {
    if (MagicAt(out, pos)) {
      throw PackError("the runner holds the game magic number at offset " + std::to_string(pos) +
                      "; no game can be appended to it");
    }
  }
  CStream data;
  WriteGameData(data, game);
  out.insert(out.end(), data.Bytes().begin(), data.Bytes().end());
  return out;
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw PackError(path.string() + ": does not exist");
  if (!std::filesystem::is_regular_file(path, ec)) throw PackError(path.string() + ": is not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PackError(path.string() + ": cannot be read");
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw PackError(path.string() + ": cannot be written");
}

}  // namespace ludora::pack

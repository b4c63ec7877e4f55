// Shared by the shell and program tests: a platform and a progress display
// that record what they are asked to show, and game files built with the
// runner's own writer at a chosen offset.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "shell/context.h"
#include "gamefile/game_file.h"
#include "shell/progress.h"
#include "base/scramble.h"
#include "gamefile/settings.h"
#include "base/stream.h"

namespace ludora::test {

class RecordingPlatform final : public Platform {
 public:
  std::vector<std::string> messages;
  std::vector<bool> screen_saver_allowed;
  void SetTitle(std::string_view title) override { this->title = title; }
  bool ShowMessage(std::string_view text) override {
    messages.emplace_back(text);
    return false;
  }
  bool AskYesNo(std::string_view text, bool default_answer) override {
    messages.emplace_back(text);
    return default_answer;
  }
  void SetScreenSaverAllowed(bool allowed) override { screen_saver_allowed.push_back(allowed); }
  bool IsHeadless() const override { return true; }
  std::string title;
};

using ProgressTrace = std::vector<std::pair<int, std::string>>;

class RecordingProgress final : public LoadProgress {
 public:
  ProgressTrace trace;
  bool closed = false;
  void SetLoadProgress(int percent, std::string_view text) override {
    trace.emplace_back(percent, std::string(text));
  }
  void CloseLoadForm() override { closed = true; }
};

// A context wired to recorders, with a fixed source of names.
struct RecordedGame {
  std::unique_ptr<GameContext> game = std::make_unique<GameContext>();
  RecordingPlatform platform;
  RecordingProgress progress;
  RecordedGame() {
    game->runtime.platform = &platform;
    game->runtime.progress = &progress;
    game->runtime.name_random = [n = 0](int bound) mutable { return n++ % bound; };
  }
};

// The smallest game the reader accepts: one room in the room order.
inline std::unique_ptr<GameContext> MinimalGame() {
  auto game = std::make_unique<GameContext>();
  game->res.rooms.Add("room0");
  game->res.room_order = {0};
  return game;
}

// The game data (from the magic on) after `offset` zero bytes.
inline std::vector<uint8_t> PadTo(size_t offset, const CStream& data) {
  std::vector<uint8_t> bytes(offset, 0);
  bytes.insert(bytes.end(), data.Bytes().begin(), data.Bytes().end());
  return bytes;
}

inline std::vector<uint8_t> GameFileBytes(const GameContext& game, size_t offset = kGameDataStart) {
  CStream data;
  WriteGameData(data, game);
  return PadTo(offset, data);
}

// Game data around a plain body given byte for byte, for bodies that the
// writer would never produce.
inline std::vector<uint8_t> GameFileWithBody(const CStream& body, size_t offset = kGameDataStart) {
  CStream data;
  WriteInt(data, kGameMagic);
  WriteInt(data, kGameVersion);
  WriteBool(data, false);
  WriteSettings(data, Settings{});
  WriteString(data, "d3dx8.dll");
  WriteCompressedBlock(data, CStream());
  ByteTable identity;
  std::iota(identity.begin(), identity.end(), 0);
  ScrambleGameData(data, body, identity);
  return PadTo(offset, data);
}

// A sprite whose record has a wrong version: the plain body is patched at
// the sprite section, whose one slot is replaced.
inline std::vector<uint8_t> FileWithBadSprite() {
  auto source = MinimalGame();
  source->res.sprites.Add("spr");
  CStream body;
  WriteGameBody(body, *source);
  // Extension, trigger, constant and sound sections are empty; the sprite
  // section follows as 800, count 1, then its one compressed slot.
  const int32_t prefix[] = {700, 0, 800, 0, 800, 0, 800, 0, 800, 1};
  auto& bytes = body.Bytes();
  auto at = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(prefix),
                        reinterpret_cast<const uint8_t*>(prefix) + sizeof prefix);
  if (at == bytes.end()) return {};
  CStream rest(std::vector<uint8_t>(at + sizeof prefix, bytes.end()));
  ReadCompressedBlock(rest);  // the original slot
  CStream slot;
  WriteBool(slot, true);
  WriteString(slot, "spr");
  WriteInt(slot, 123);  // no such sprite version
  CStream patched(std::vector<uint8_t>(bytes.begin(), at + sizeof prefix));
  patched.Seek(patched.Size());
  WriteCompressedBlock(patched, slot);
  patched.WriteRaw(rest.Bytes().data() + rest.Position(), rest.Remaining());
  return GameFileWithBody(patched);
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline int CountOf(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

}  // namespace ludora::test

/*
 * Keeps, for each sound index, a sample in the sound layer and the name of its player file, if one
 * was written. Prepare turns a resource's data into a sample, going through WritePlayerFile for
 * the player kind; GetSample calls it on demand, and LoadFromFile swaps the resource's contents
 * first. Release and Close drop samples but keep the file names, so a player sound can be prepared
 * again after its memory copy is gone.
 */
#include "sound/sound_system.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "base/file_bytes.h"
#include "library/random.h"
#include "platform/platform.h"
#include "shell/context.h"
#include "shell/temp_directory.h"

namespace ludora {

SoundSystem::SoundSystem() : mci_(MakeNoMci()) {}
SoundSystem::~SoundSystem() = default;

SoundSystem& SoundOf(GameContext& game) {
  return *game.sound;
}

std::string SafeExtension(const std::string& file_type) {
  // The sizes count the dot: ".ogg" passes, while "ogg" and a lone "." give "".
  if (file_type.size() < 2 || file_type.size() > 16 || file_type[0] != '.') return {};
  for (size_t i = 1; i < file_type.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(file_type[i]))) return {};
  return file_type;
}

void SoundSystem::Open(std::unique_ptr<AudioDevice> device, bool quiet) {
  if (layer_.Open(std::move(device))) return;
  if (!told_no_device_ && !quiet) WriteMessageLine("No sound device detected. Sounds might not play.");
  // Set even when quiet, so a quiet failure also silences the message of a later Open.
  told_no_device_ = true;
  layer_.Open(MakeNullAudioDevice());
}

void SoundSystem::Close() {
  layer_.Close();
  // The numbers belong to the closed layer; with -1, GetSample prepares the sound afresh.
  for (Prepared& p : sounds_) p.sample = -1;
  video_sound = -1;
}

// The index must not be negative, and the reference holds only until a later call grows the
// vector.
SoundSystem::Prepared& SoundSystem::State(int index) {
  if (index >= static_cast<int>(sounds_.size())) sounds_.resize(static_cast<size_t>(index) + 1);
  return sounds_[static_cast<size_t>(index)];
}

int SoundSystem::SampleOf(int index) const {
  return index >= 0 && index < static_cast<int>(sounds_.size()) ? sounds_[index].sample : -1;
}

std::string SoundSystem::TempFileOf(int index) const {
  return index >= 0 && index < static_cast<int>(sounds_.size()) ? sounds_[index].temp_file : std::string();
}

// The player reads files: the data goes to "a<n><type>" in the temporary
// directory, n drawn from the game's random generator, and the memory copy
// is dropped. False when there is no temporary directory or writing fails.
bool SoundSystem::WritePlayerFile(GameContext& game, int index) {
  CSound& sound = *game.res.sounds.Get(index);
  if (game.shell.temp_directory.empty()) return false;
  const NameRandom random = [&game](int bound) { return static_cast<int>(RandomBelow(game, static_cast<uint32_t>(bound))); };
  const std::string name = TempFileName(game.shell, SafeExtension(sound.file_type), random);
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(sound.data.data()), static_cast<std::streamsize>(sound.data.size()));
  // Closing flushes the buffer, so a write error may show only now; the test must come after it.
  out.close();
  if (!out) {
    std::error_code ec;
    std::filesystem::remove(name, ec);
    return false;
  }
  State(index).temp_file = name;
  sound.data.clear();
  sound.data.shrink_to_fit();
  // A later Prepare then skips the writing and reuses temp_file.
  sound.has_data = false;
  return true;
}

void SoundSystem::Prepare(GameContext& game, int index) {
  CSound* sound = game.res.sounds.Get(index);
  if (!sound) return;
  // Preparing again must not leave the earlier sample behind.
  Release(index);
  if (sound->kind >= kSoundNormal && sound->kind <= kSound3D && sound->has_data) {
    State(index).sample = layer_.SampleFromMemory(sound->data, sound->kind);
    // The changed kind leads straight into the next block, and it stays, so later calls do not try
    // to decode again.
    if (State(index).sample < 0) sound->kind = kSoundPlayer;
  }
  if (sound->kind == kSoundPlayer) {
    if (sound->has_data) WritePlayerFile(game, index);
    if (State(index).temp_file.empty()) return;
    State(index).sample = layer_.SampleFromFile(State(index).temp_file, kSoundPlayer);
  }
  const int sample = State(index).sample;
  if (sample < 0) return;
  if (sound->effects != 0) layer_.SetEffects(sample, sound->effects);
  layer_.SetVolume(sample, 0, sound->volume);
  layer_.SetPan(sample, sound->pan);
}

void SoundSystem::PrepareIfPreloaded(GameContext& game, int index) {
  const CSound* sound = game.res.sounds.Get(index);
  if (sound && sound->preload) Prepare(game, index);
}

int SoundSystem::GetSample(GameContext& game, int index) {
  // Checked before State, which would grow the vector for an index without a sound.
  if (!game.res.sounds.Exists(index)) return -1;
  if (State(index).sample < 0) Prepare(game, index);
  return State(index).sample;
}

void SoundSystem::Release(int index) {
  if (index < 0 || index >= static_cast<int>(sounds_.size())) return;
  layer_.FreeSample(sounds_[index].sample);
  sounds_[index].sample = -1;
}

bool SoundSystem::LoadFromFile(GameContext& game, int index, const std::string& file, int kind, bool preload) {
  CSound* sound = game.res.sounds.Get(index);
  std::vector<uint8_t> data;
  // Reading comes before any change, so a failure leaves the old sound and its sample intact.
  if (!sound || !ReadRegularFile(file, data)) return false;
  Release(index);
  // Otherwise a player sound whose new data cannot be written would go on playing the old file.
  State(index).temp_file.clear();
  const std::filesystem::path path(file);
  *sound = CSound{};
  sound->kind = kind;
  sound->file_type = path.extension().string();
  sound->file_name = path.filename().string();
  sound->data = std::move(data);
  sound->has_data = true;
  sound->preload = preload;
  PrepareIfPreloaded(game, index);
  return true;
}

}  // namespace ludora

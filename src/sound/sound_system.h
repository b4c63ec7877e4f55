// The sound of one game: the sound layer, the run-time side of each sound
// resource (its sample and the file written for the multimedia player) and
// the multimedia command interpreter behind the CD functions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sound/mci.h"
#include "sound/sound_layer.h"

namespace ludora {

class GameContext;

class SoundSystem {
 public:
  SoundSystem();
  ~SoundSystem();

  SoundLayer& layer() { return layer_; }
  MciInterpreter& mci() { return *mci_; }
  void SetMci(std::unique_ptr<MciInterpreter> mci) { mci_ = std::move(mci); }

  // Mixes into `device`; when it will not open, into the null device, after
  // "No sound device detected. Sounds might not play." on standard error
  // (once, and never when `quiet`).
  void Open(std::unique_ptr<AudioDevice> device, bool quiet = false);
  void Close();

  // Sound resource `index` (game.res.sounds): makes its sample. A sound the
  // layer cannot decode becomes a multimedia-player sound (kind 3), whose
  // data is written to a file in the temporary directory. Without a sample
  // the sound stays unprepared and every operation on it does nothing.
  void Prepare(GameContext& game, int index);
  void PrepareIfPreloaded(GameContext& game, int index);
  // The sample, preparing the sound when it is not yet; -1 when it cannot be.
  int GetSample(GameContext& game, int index);
  void Release(int index);
  // Replaces the sound with the contents of `file`; false when the file or
  // the sound does not exist.
  bool LoadFromFile(GameContext& game, int index, const std::string& file, int kind, bool preload);

  int SampleOf(int index) const;
  std::string TempFileOf(int index) const;

  int video_sound = -1;  // the sample playing a splash video's sound, -1 none

 private:
  struct Prepared {
    int sample = -1;
    std::string temp_file;
  };
  Prepared& State(int index);
  bool WritePlayerFile(GameContext& game, int index);

  SoundLayer layer_;
  std::unique_ptr<MciInterpreter> mci_;
  std::vector<Prepared> sounds_;
  bool told_no_device_ = false;
};

// The game's sound system, made on first use.
SoundSystem& SoundOf(GameContext& game);

// A file type safe to append to a file name: a dot and up to 15 letters or
// digits; anything else gives "".
std::string SafeExtension(const std::string& file_type);

}  // namespace ludora

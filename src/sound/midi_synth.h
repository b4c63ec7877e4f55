// MIDI music through FluidSynth with a General MIDI sound font. Loading the
// sound font is the slow part, so finished synthesisers are kept for reuse.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "sound/voice_source.h"

namespace ludora {

class MidiSynth;  // one FluidSynth synthesiser with the sound font loaded

class MidiSynthPool {
 public:
  MidiSynthPool();
  ~MidiSynthPool();
  MidiSynthPool(const MidiSynthPool&) = delete;
  MidiSynthPool& operator=(const MidiSynthPool&) = delete;

  // A reset synthesiser; null when FluidSynth or the sound font cannot be
  // loaded (tried once).
  std::unique_ptr<MidiSynth> Acquire();
  void Release(std::unique_ptr<MidiSynth> synth);
  // Whether MIDI can be played at all.
  bool Available();

 private:
  std::vector<std::unique_ptr<MidiSynth>> idle_;
  bool failed_ = false;
};

// The sound font used: the first of the known General MIDI fonts installed.
std::string FindSoundFont();

// Plays `midi` (a standard MIDI file) on a synthesiser from `pool`, which
// gets it back when the voice is destroyed. Null when there is no
// synthesiser or the file cannot be parsed.
std::unique_ptr<VoiceSource> MakeMidiSource(MidiSynthPool& pool, std::shared_ptr<const std::vector<uint8_t>> midi,
                                            bool loop, double tempo);

}  // namespace ludora

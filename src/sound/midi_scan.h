// A strict reading of a standard MIDI file's structure, done before the
// synthesiser's player gets it. The player reloads a looping file as soon as
// it ends, in the same breath, so a file that lasts no time or that it
// cannot read would keep it (and the mixing thread) busy for ever.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace ludora {

// The length in ticks of the longest track; nothing when the file is not
// one the player can be trusted with: a header other than the usual
// six-byte one, frame-based timing or a division of 0, fewer tracks than
// announced, a chunk or event reaching past its end, a track without its
// end, a tempo of 0, or more ticks than the player counts.
std::optional<int64_t> MidiLengthTicks(std::span<const uint8_t> smf);

}  // namespace ludora

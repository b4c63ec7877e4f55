// The constants of the seeded byte substitution used for the files inside
// extension packages. The packer scrambles and the runner descrambles with
// the same values, so both include this one header.
#pragma once

namespace ludora::scramble {

inline constexpr int kSeedDivisor = 7;   // D: splits the seed into base and step
inline constexpr int kStepOffset = 3;    // K: added to the step so it is never 0
inline constexpr int kRounds = 600;      // R: swaps per table
inline constexpr int kModulus = 251;     // M: at most 254, so j + 2 stays a byte

}  // namespace ludora::scramble

// The sound card, through SDL's audio device.
#pragma once

#include <memory>

#include "platform/audio_device.h"

namespace ludora {

// A device that opens SDL's default output as stereo floats at the mixing
// rate (SDL converts when the card wants another format). Open fails when
// there is no usable output.
std::unique_ptr<AudioDevice> MakeSdlAudioDevice();

}  // namespace ludora

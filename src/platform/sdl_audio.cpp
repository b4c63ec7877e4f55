#include "platform/sdl_audio.h"

#include <dlfcn.h>

#include "platform/sdl_library.h"

namespace ludora {
namespace {

// The sound server libraries SDL tries write their own diagnostics to
// standard error (a machine without a sound card gets a screen of them
// before the runner's one notice). Their error handlers are replaced by
// silent ones before SDL opens them; the libraries stay loaded so the
// handlers stay in place.
extern "C" void SilentAlsaHandler(const char*, int, const char*, int, const char*, ...) {}
extern "C" void SilentJackHandler(const char*) {}

void SilenceSoundServerLibraries() {
  static const bool done = [] {
    using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
      if (auto set = reinterpret_cast<int (*)(AlsaHandler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&SilentAlsaHandler);
    }
    if (void* jack = dlopen("libjack.so.0", RTLD_NOW | RTLD_LOCAL)) {
      for (const char* name : {"jack_set_error_function", "jack_set_info_function"}) {
        if (auto set = reinterpret_cast<void (*)(void (*)(const char*))>(dlsym(jack, name))) set(&SilentJackHandler);
      }
    }
    return true;
  }();
  (void)done;
}

class SdlAudioDevice final : public AudioDevice {
 public:
  ~SdlAudioDevice() override { Close(); }

  bool Open(MixCallback mix) override {
    Close();
    sdl_ = Sdl();
    SilenceSoundServerLibraries();
    if (sdl_ == nullptr || sdl_->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
    mix_ = std::move(mix);
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = sdl_->SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      Close();
      return false;
    }
    sdl_->SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Close() override {
    // Closing the device ends the callbacks, so it must come before mix_ is emptied.
    if (device_) sdl_->SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) sdl_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    mix_ = nullptr;
  }

 private:
  static void Callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // A frame is one float per channel: in stereo 8 bytes, so 8192 bytes are 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * kMixChannels);
    device->mix_(reinterpret_cast<float*>(stream), frames);
  }

  const SdlLibrary* sdl_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  MixCallback mix_;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSdlAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

}  // namespace ludora

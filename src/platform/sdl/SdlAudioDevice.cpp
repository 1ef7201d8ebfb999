// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace {
bool g_saidSilent = false;

void runSilent(World& world, const std::string& why) {
    if (!g_saidSilent) {
        g_saidSilent = true;
        Log::Warning("no sound device (" + why + "): the game runs silent");
    }
    AudioSystem::InitHeadless(world);
}

// The sound libraries below SDL (ALSA above all) print their own lines straight to standard
// error when there is no device, eight of them for one missing card; the game says it once,
// in its own words. Standard error is set aside while the device is looked for.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};
}  // namespace

uint32_t SdlAudioDevice::open(int& rate, int& channels, std::string& why) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec want{}, got{};
    want.freq = 44100;  // the rate of the game's own clips: no resampling in the common case
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms: low enough for taps, safe against underruns
    want.callback = &SdlAudioDevice::callback;
    want.userdata = &AudioMixer::Instance();
    SDL_AudioDeviceID dev =
        SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0) {
        why = SDL_GetError();
        if (why.empty()) why = "none found";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    rate = got.freq;
    channels = got.channels;
    return dev;
}

bool SdlAudioDevice::Init(World& world) {
    int rate = 0, channels = 0;
    std::string why;
    uint32_t dev = open(rate, channels, why);
    if (dev == 0) {
        runSilent(world, why);
        return false;
    }
    AudioMixer::Instance().SetFormat(rate, channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("audio: " + std::string(driver ? driver : "?") + ", " + std::to_string(rate) +
              " Hz, " + std::to_string(channels) + " channels");
    // Install unpauses it unless the app is paused.
    AudioSystem::Install(std::unique_ptr<AudioDevice>(new SdlAudioDevice(dev, rate, channels)));
    return true;
}

SdlAudioDevice::SdlAudioDevice(uint32_t device, int sampleRate, int channels)
    : device_(device), sampleRate_(sampleRate), channels_(channels) {}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for a running callback, so the mixer is never read after this.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::SetPaused(bool paused) {
    paused_ = paused;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::callback(void* user, uint8_t* stream, int len) {
    auto* mixer = static_cast<AudioMixer*>(user);
    int frames = len / static_cast<int>(sizeof(float) * mixer->channels());
    mixer->Render(reinterpret_cast<float*>(stream), frames);
}

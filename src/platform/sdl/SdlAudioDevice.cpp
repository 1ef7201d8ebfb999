#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace {
bool g_saidSilent = false;

void runSilent(World& world, const std::string& why) {
    if (!g_saidSilent) {
        g_saidSilent = true;
        Log::Info("no audio device (" + why + "): the game runs silent");
    }
    AudioSystem::InitHeadless(world);
}
}  // namespace

bool SdlAudioDevice::Init(World& world) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        runSilent(world, SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;  // the rate of the game's own clips: no resampling in the common case
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms: low enough for taps, safe against underruns
    want.callback = &SdlAudioDevice::callback;
    want.userdata = &AudioMixer::Instance();
    SDL_AudioSpec got{};
    SDL_AudioDeviceID dev =
        SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        runSilent(world, why.empty() ? "none found" : why);
        return false;
    }
    AudioMixer::Instance().SetFormat(got.freq, got.channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("audio: " + std::string(driver ? driver : "?") + ", " + std::to_string(got.freq) +
              " Hz, " + std::to_string(got.channels) + " channels");
    // Install unpauses it unless the app is paused.
    AudioSystem::Install(
        std::unique_ptr<AudioDevice>(new SdlAudioDevice(dev, got.freq, got.channels)));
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

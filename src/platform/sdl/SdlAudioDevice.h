// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

#include "platform/audio/AudioDevice.h"

class AudioMixer;
class World;

// The sound card, through SDL's audio callback: SDL's audio thread asks for a buffer and the
// mixer renders straight into it (32-bit float; SDL converts if the card wants another format,
// and the mixer resamples to whatever rate the card runs at).
class SdlAudioDevice : public AudioDevice {
  public:
    // Opens the default output and installs it as the AudioSystem's device. A machine without
    // sound is not an error: it says so once in the log (info), installs the virtual device on
    // `world` so sounds still end on time, and returns false.
    static bool Init(World& world);

    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    const char* name() const override { return "sdl"; }
    bool audible() const override { return true; }
    void SetPaused(bool paused) override;
    bool paused() const override { return paused_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

  private:
    SdlAudioDevice(uint32_t device, int sampleRate, int channels);
    // Starts SDL's audio and opens the default device, with the sound libraries' own error
    // lines kept off the terminal: the device, or 0 and the reason.
    static uint32_t open(int& rate, int& channels, std::string& why);
    static void callback(void* user, uint8_t* stream, int len);

    uint32_t device_;
    int sampleRate_;
    int channels_;
    bool paused_ = true;
};

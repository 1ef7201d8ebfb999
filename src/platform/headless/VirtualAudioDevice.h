// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"

class AudioMixer;
class World;

// The headless audio device: after every frame of the world it renders exactly the frames of
// game time that passed (735 frames of 44.1 kHz for each 1/60 s), so playback positions move
// with the game clock and a clip finishes on the same frame on every machine. The output is
// kept for one frame so tests can look at what would have been heard.
class VirtualAudioDevice : public AudioDevice {
  public:
    VirtualAudioDevice(World& world, AudioMixer& mixer, int sampleRate = 44100, int channels = 2);
    ~VirtualAudioDevice() override;
    VirtualAudioDevice(const VirtualAudioDevice&) = delete;
    VirtualAudioDevice& operator=(const VirtualAudioDevice&) = delete;

    const char* name() const override { return "virtual"; }
    bool audible() const override { return false; }
    void SetPaused(bool paused) override { paused_ = paused; }
    bool paused() const override { return paused_; }

    // Renders `seconds` worth of frames (what the frame hook does after each frame).
    void Advance(double seconds);
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    long long framesRendered() const { return framesRendered_; }
    // The interleaved output of the last Advance, and its largest absolute sample.
    const std::vector<float>& lastBlock() const { return block_; }
    float lastPeak() const;

  private:
    AudioMixer& mixer_;
    int sampleRate_;
    int channels_;
    bool paused_ = false;
    double carry_ = 0;  // fraction of a frame left over from the previous step
    double lastTime_ = 0;
    long long framesRendered_ = 0;
    std::vector<float> block_;
    // The world's hook holds a weak copy; a world cannot be told to drop a hook once it may
    // already be gone, so the hook just finds the device gone and does nothing.
    std::shared_ptr<VirtualAudioDevice*> self_;
};

// SPDX-License-Identifier: MIT
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/ProcessState.h"
#include "platform/headless/VirtualAudioDevice.h"

// Recorded requests belong to one run.
CP_REGISTER_RESET(AudioSystem, [] { AudioSystem::TakeStartedNames(); });

namespace {
struct State {
    std::unique_ptr<AudioDevice> device;
    bool paused = false;
};
State& state() {
    // Never destroyed: a device thread must not outlive the state it reads at exit.
    static State* s = new State();
    return *s;
}
}  // namespace

AudioMixer& AudioSystem::mixer() {
    return AudioMixer::Instance();
}

VirtualAudioDevice& AudioSystem::InitHeadless(World& world, int sampleRate) {
    auto dev = std::make_unique<VirtualAudioDevice>(world, mixer(), sampleRate);
    VirtualAudioDevice& ref = *dev;
    Install(std::move(dev));
    return ref;
}

void AudioSystem::Install(std::unique_ptr<AudioDevice> device) {
    auto& s = state();
    // Close the old device first: two devices must never pull from the mixer at once.
    s.device.reset();
    s.device = std::move(device);
    if (s.device) s.device->SetPaused(s.paused);
}

AudioDevice* AudioSystem::device() {
    return state().device.get();
}

void AudioSystem::SetPaused(bool paused) {
    auto& s = state();
    s.paused = paused;
    if (s.device) s.device->SetPaused(paused);
}

bool AudioSystem::paused() {
    return state().paused;
}

void AudioSystem::Shutdown() {
    auto& s = state();
    s.device.reset();
    s.paused = false;
}

std::vector<std::string> AudioSystem::TakeStartedNames() {
    return mixer().TakeStartedNames();
}

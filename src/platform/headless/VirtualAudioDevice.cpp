// SPDX-License-Identifier: MIT
#include "platform/headless/VirtualAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/core/World.h"

VirtualAudioDevice::VirtualAudioDevice(World& world, AudioMixer& mixer, int sampleRate,
                                       int channels)
    : mixer_(mixer),
      sampleRate_(std::max(1, sampleRate)),
      channels_(channels == 1 ? 1 : 2),
      self_(std::make_shared<VirtualAudioDevice*>(this)) {
    mixer_.SetFormat(sampleRate_, channels_);
    lastTime_ = world.time();
    std::weak_ptr<VirtualAudioDevice*> weak = self_;
    // The world calls its own hooks, so it is alive here. Its double clock is used rather
    // than the float frame duration so that no rounding drift builds up over a long run.
    World* w = &world;
    world.AddFrameHook([weak, w](float) {
        auto self = weak.lock();
        if (!self) return;
        VirtualAudioDevice& dev = **self;
        double now = w->time();
        double dt = now - dev.lastTime_;
        dev.lastTime_ = now;
        dev.Advance(dt);
    });
}

VirtualAudioDevice::~VirtualAudioDevice() = default;

void VirtualAudioDevice::Advance(double seconds) {
    if (paused_ || seconds <= 0) return;
    double exact = seconds * sampleRate_ + carry_;
    // Rounding noise must not cost a frame: 1/60 s at 44.1 kHz is 735 frames, not 734.
    double whole = std::floor(exact);
    if (exact - whole > 1.0 - 1e-6) whole += 1.0;
    carry_ = std::max(0.0, exact - whole);
    int frames = static_cast<int>(whole);
    block_.assign(static_cast<size_t>(frames) * channels_, 0.0f);
    if (frames > 0) mixer_.Render(block_.data(), frames);
    framesRendered_ += frames;
}

float VirtualAudioDevice::lastPeak() const {
    float peak = 0;
    for (float s : block_) peak = std::max(peak, std::fabs(s));
    return peak;
}

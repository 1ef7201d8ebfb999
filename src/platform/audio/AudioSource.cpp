// SPDX-License-Identifier: MIT
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/scene/LoadContext.h"

REGISTER_COMPONENT(AudioSource);

AudioSource::AudioSource() : voice_(AudioMixer::Instance().CreateVoice()) {}

// A copy is a new output with the same settings, stopped at the start.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      playOnAwake(o.playOnAwake),
      voice_(AudioMixer::Instance().CreateVoice()),
      loop_(o.loop_),
      volume_(o.volume_) {
    SetClip(o.clip_);
    AudioMixer::Instance().SetLoop(voice_, loop_);
    AudioMixer::Instance().SetVolume(voice_, volume_);
}

// The destructor, not OnDestroy: a world torn down at exit frees components without calling
// their handlers, and the voice must not keep playing a dead object's clip.
AudioSource::~AudioSource() {
    AudioMixer::Instance().ReleaseVoice(voice_);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    clip_ = std::move(clip);
    AudioMixer::Instance().SetClip(voice_, clip_);
}

void AudioSource::SetLoop(bool loop) {
    // Sounds set their loop every frame; the mixer (and its lock, shared with the device
    // thread) is asked only when it changes.
    if (loop == loop_) return;
    loop_ = loop;
    AudioMixer::Instance().SetLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioMixer::Instance().SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    AudioMixer::Instance().Play(voice_);
}
void AudioSource::Pause() {
    AudioMixer::Instance().Pause(voice_);
}
void AudioSource::Stop() {
    AudioMixer::Instance().Stop(voice_);
}
bool AudioSource::isPlaying() const {
    return AudioMixer::Instance().IsPlaying(voice_);
}

int AudioSource::timeSamples() const {
    return static_cast<int>(std::floor(AudioMixer::Instance().Position(voice_)));
}

void AudioSource::SetTimeSamples(int samples) {
    AudioMixer::Instance().SetPosition(voice_, std::max(0, samples));
}

float AudioSource::time() const {
    if (!clip_ || clip_->frequency() <= 0) return 0.0f;
    return static_cast<float>(AudioMixer::Instance().Position(voice_) / clip_->frequency());
}

void AudioSource::SetTime(float seconds) {
    if (!clip_) return;
    AudioMixer::Instance().SetPosition(
        voice_, std::max(0.0, static_cast<double>(seconds)) * clip_->frequency());
}

void AudioSource::Deserialize(const Json& j, LoadContext& ctx) {
    std::shared_ptr<AudioClip> c = clip_;
    ctx.read(j, "clip", c);
    if (c != clip_) SetClip(c);
    bool l = loop_;
    ctx.read(j, "loop", l);
    SetLoop(l);
    float v = volume_;
    ctx.read(j, "volume", v);
    SetVolume(v);
    ctx.read(j, "playOnAwake", playOnAwake);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Pause();
}

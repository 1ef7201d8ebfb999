// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

class AudioClip;

// An audio output on a scene object: one clip with play, pause, loop, volume and a playback
// position in the clip's sample frames. Each output is one voice of the process-wide mixer,
// so any number of them play at once. Positions move only while a device pulls from the mixer
// (the headless device moves them with game time).
//
// Play resumes from the current position (a clip that ran to its end starts over); Stop
// rewinds. A non-looping clip that runs out stops by itself with its position at the clip's
// length. Deactivating the object pauses the output.
class AudioSource : public Component {
    CP_COMPONENT(AudioSource)
  public:
    AudioSource();
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);  // stops and rewinds
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool playOnAwake = false;

    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const;

    int timeSamples() const;  // sample frames from the clip's start
    void SetTimeSamples(int samples);
    float time() const;  // seconds from the clip's start
    void SetTime(float seconds);

    void Deserialize(const Json& j, LoadContext& ctx) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    AudioMixer::VoiceId voice_;
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
};

// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AudioClip;
class ClipReader;

// Our own mixer: any number of voices summed into one interleaved float stream for the audio
// device. A voice plays one clip at a time with play, pause, loop, volume and a playback
// position counted in the clip's sample frames; a clip whose rate differs from the device's is
// resampled (linear interpolation).
//
// No clicks: a voice fades in over kFadeSeconds when it starts, and whatever stops it (pause,
// stop, seek, new clip, release) leaves a short fading "tail" that plays out the old sound
// while the voice itself changes state at once. No clipping: the sum goes through a soft
// limiter that leaves quiet mixes untouched and bends loud ones smoothly below full scale.
//
// Threads: `Render` runs on the device's thread, every other call on the main thread; one lock
// guards the voices. Clips are engine objects and must die on the main thread, so the device
// thread only marks tails finished and the main thread frees them on its next call.
class AudioMixer {
  public:
    using VoiceId = uint64_t;  // 0 is none
    static constexpr float kFadeSeconds = 0.004f;
    // Knee of the soft limiter: samples below it pass unchanged.
    static constexpr float kLimiterKnee = 0.8f;

    // The process-wide mixer. Never destroyed, so a device thread still running at exit
    // cannot touch a dead mixer.
    static AudioMixer& Instance();

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The device's output format; voices keep their positions across a change.
    void SetFormat(int sampleRate, int channels);
    int sampleRate() const;
    int channels() const;
    void SetMasterVolume(float volume);

    VoiceId CreateVoice();
    void ReleaseVoice(VoiceId id);
    // Stops the voice and rewinds it.
    void SetClip(VoiceId id, std::shared_ptr<AudioClip> clip);
    // Starts or resumes from the current position; a non-looping voice that ran to the end
    // starts again from the beginning. Does nothing while already playing or without a clip.
    void Play(VoiceId id);
    void Pause(VoiceId id);  // keeps the position
    void Stop(VoiceId id);   // rewinds to 0
    bool IsPlaying(VoiceId id) const;
    void SetLoop(VoiceId id, bool loop);
    bool Loop(VoiceId id) const;
    void SetVolume(VoiceId id, float volume);
    // Position in the clip's sample frames. A non-looping voice that ran out stops with its
    // position at the clip's length.
    double Position(VoiceId id) const;
    void SetPosition(VoiceId id, double frames);

    // Mixes `frames` frames of the device format into `out` (overwritten, interleaved) and
    // advances every playing voice.
    void Render(float* out, int frames);

    // Clip names of the voices started from their beginning since the last call.
    std::vector<std::string> TakeStartedNames();
    int voiceCount() const;
    int playingCount() const;
    int tailCount() const;

    static float SoftClip(float x);

  private:
    struct Voice {
        uint32_t generation = 0;
        bool used = false;
        std::shared_ptr<AudioClip> clip;
        std::shared_ptr<ClipReader> reader;  // a streamed clip's
        double position = 0;
        bool playing = false;
        bool loop = false;
        float volume = 1.0f;
        float gain = 0;  // fade envelope, 0..1
    };
    struct Tail {
        std::shared_ptr<AudioClip> clip;
        std::shared_ptr<ClipReader> reader;
        double position = 0;
        bool loop = false;
        float volume = 1.0f;
        float gain = 0;
        bool done = false;
    };
    static constexpr size_t kMaxTails = 128;

    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    void addTail(const Voice& v);
    void collectTails();
    static std::shared_ptr<ClipReader> readerFor(const std::shared_ptr<AudioClip>& clip);
    // Mixes one clip into out (a streamed one through its reader); returns false when a
    // non-looping clip ran out.
    bool mixInto(float* out, int frames, const AudioClip& clip, ClipReader* reader,
                 double& position, bool loop, float volume, float& gain, float target) const;
    template <class Samples>
    bool mixFrom(float* out, int frames, const AudioClip& clip, Samples& d, double& position,
                 bool loop, float volume, float& gain, float target) const;

    mutable std::mutex mutex_;
    int sampleRate_ = 44100;
    int channels_ = 2;
    float master_ = 1.0f;
    std::vector<Voice> voices_;
    std::vector<uint32_t> free_;
    std::vector<Tail> tails_;
    std::vector<std::string> started_;
};

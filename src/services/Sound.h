// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

class AudioClip;
class AudioManager;
class AudioSource;

// One named clip with its own audio output, registered with an AudioManager that drives it
// every frame. Always held by std::shared_ptr (AudioManager::NewSound makes them). A sound
// that interrupts pauses every other playing sound while it plays and plays them again when
// it pauses or finishes.
class Sound : public std::enable_shared_from_this<Sound> {
  public:
    using Callback = std::function<void(std::shared_ptr<Sound>)>;

    // Loads "Sounds/" + name; throws std::runtime_error naming the clip when there is none.
    explicit Sound(const std::string& name);

    Ref<AudioManager> audioManager;
    std::string name;
    std::shared_ptr<AudioClip> clip;
    Ref<AudioSource> source;  // none once finished
    Callback callback;        // run once each time the sound finishes
    bool loop = false;        // a looping sound never finishes
    bool interrupts = false;
    // The sounds this one paused when it last started. Weak: a paused sound must not keep
    // another alive, and two sounds pausing each other must not keep each other alive.
    std::vector<std::weak_ptr<Sound>> interruptedSounds;

    // Playback position over the clip's length (1 at the end); 0 without an output.
    float progress() const;
    bool finished() const;
    bool playing() const;
    // True registers the sound again first (a finished sound gets a new output), then plays
    // it, pausing the others if it interrupts; false pauses it.
    void SetPlaying(bool value);
    // Asking a playing sound to play pauses it. Throws std::logic_error without an output.
    void PlayOrPause(bool play, bool pauseOthers);
    // Pauses it (playing the interrupted sounds again), releases the output and runs the
    // callback. Nothing happens to a sound that has no output.
    void Finish();
    // Back to the start of the clip, playing on if it plays. Throws without an output.
    void Reset();
    // The manager's per-frame step: applies the loop flag and finishes a sound that ran out.
    void Tick();

  private:
    friend class AudioManager;
    uint64_t order_ = 0;  // registration order, for a stable walk of the registry
};

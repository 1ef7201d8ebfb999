// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Component.h"
#include "services/Sound.h"

// The sound registry on the main camera's object: every sound is made, started and driven
// here. The player's sound switch (MusicOn) gates every new sound.
//
// A finished sound that nothing but the registry holds any more is dropped from it, so a long
// session does not pile up every effect ever played; a sound a caller keeps (the background
// music) stays registered and can be played again.
class AudioManager : public Component {
    CP_COMPONENT(AudioManager)
  public:
    AudioManager() = default;
    AudioManager(const AudioManager& o) : Component(o) {}  // a copy starts with no sounds

    std::unordered_set<std::shared_ptr<Sound>> sounds;

    // The AudioManager on the main camera's object, looked up on every call. Throws
    // std::runtime_error when there is no main camera or it has no AudioManager.
    static AudioManager* Main();

    // Null, and nothing loaded, while MusicOn is 0; otherwise a new sound, started.
    std::shared_ptr<Sound> PlayNewSound(const std::string& soundName, bool loop = false,
                                        bool interrupts = false,
                                        Sound::Callback callback = nullptr);
    // A new registered sound with its output, not started. Throws when the clip is missing.
    std::shared_ptr<Sound> NewSound(const std::string& soundName, bool loop = false,
                                    bool interrupts = false, Sound::Callback callback = nullptr);
    // Adds the sound (once), makes this its manager and gives it an output if it has none.
    void RegisterSound(const std::shared_ptr<Sound>& sound);

    void Update() override;

  private:
    uint64_t nextOrder_ = 1;
    std::vector<std::shared_ptr<Sound>> pass_;  // this frame's snapshot; keeps its memory
};

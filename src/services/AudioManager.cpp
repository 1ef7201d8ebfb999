// SPDX-License-Identifier: MIT
#include "services/AudioManager.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Camera.h"
#include "player/PlayerData.h"

// Keeps a set of shared sounds and ticks each one every frame. NewSound loads, registers and
// configures a sound; PlayNewSound then starts it through Sound::SetPlaying, which registers it
// again, so registering has to tolerate repeats. A tick may finish a sound and run its callback,
// which can change the set.
REGISTER_COMPONENT(AudioManager);

AudioManager* AudioManager::Main() {
    Camera* cam = Camera::main();
    if (!cam) throw std::runtime_error("AudioManager: the scene has no main camera");
    auto* m = cam->gameObject()->GetComponent<AudioManager>();
    if (!m)
        throw std::runtime_error("AudioManager: the main camera '" + cam->gameObject()->path() +
                                 "' has no AudioManager");
    return m;
}

std::shared_ptr<Sound> AudioManager::PlayNewSound(const std::string& soundName, bool loop,
                                                  bool interrupts, Sound::Callback callback) {
    // The callback is dropped with the request, so a caller must not wait for it when this returns
    // null.
    if (PlayerData::I().MusicOn() == 0) return nullptr;
    auto sound = NewSound(soundName, loop, interrupts, std::move(callback));
    sound->SetPlaying(true);
    return sound;
}

std::shared_ptr<Sound> AudioManager::NewSound(const std::string& soundName, bool loop,
                                              bool interrupts, Sound::Callback callback) {
    auto sound = std::make_shared<Sound>(soundName);
    RegisterSound(sound);
    sound->loop = loop;
    sound->interrupts = interrupts;
    sound->callback = std::move(callback);
    return sound;
}

void AudioManager::RegisterSound(const std::shared_ptr<Sound>& sound) {
    if (!sound) return;
    // 0 means no number yet. A sound dropped from the set and registered again keeps its old
    // number, and so its place in the walk.
    if (sounds.insert(sound).second && sound->order_ == 0) sound->order_ = nextOrder_++;
    sound->audioManager = this;
    if (!sound->source.get()) {
        auto* src = gameObject()->AddComponent<AudioSource>();
        src->SetClip(sound->clip);
        sound->source = src;
    }
}

void AudioManager::Update() {
    // Ticks run over a copy because a callback may register a sound, and inserting can invalidate
    // iterators into the set.
    pass_.assign(sounds.begin(), sounds.end());
    std::sort(pass_.begin(), pass_.end(), [](auto& a, auto& b) { return a->order_ < b->order_; });
    for (auto& s : pass_) s->Tick();
    // Must come before the sweep: these copies count as owners, so no use_count would be 1.
    pass_.clear();
    // Only the registry holds it and it has no output: nobody can ever play it again.
    std::erase_if(sounds, [](const std::shared_ptr<Sound>& s) {
        return !s->source.get() && s.use_count() == 1;
    });
}

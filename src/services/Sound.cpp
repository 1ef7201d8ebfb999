// SPDX-License-Identifier: MIT
#include "services/Sound.h"

#include <stdexcept>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "services/AudioManager.h"

Sound::Sound(const std::string& soundName) : name(soundName) {
    clip = AudioClip::Load("Sounds/" + soundName);
    if (!clip)
        throw std::runtime_error("Could not find the audio clip '" + soundName +
                                 "'. Is the file Sounds/" + soundName +
                                 ".wav in the resource folder?");
}

float Sound::progress() const {
    AudioSource* src = source.get();
    if (!src || !clip) return 0.0f;
    // An empty clip is at its end from the start.
    if (clip->samples() <= 0) return 1.0f;
    return static_cast<float>(src->timeSamples()) / static_cast<float>(clip->samples());
}

bool Sound::finished() const {
    return !loop && progress() >= 1.0f;
}

bool Sound::playing() const {
    AudioSource* src = source.get();
    return src && src->isPlaying();
}

void Sound::SetPlaying(bool value) {
    if (value)
        if (AudioManager* m = audioManager.get()) m->RegisterSound(shared_from_this());
    PlayOrPause(value, interrupts);
}

void Sound::PlayOrPause(bool play, bool pauseOthers) {
    if (!source.get()) throw std::logic_error("sound '" + name + "' has no audio output");
    if (pauseOthers) {
        if (play) {
            interruptedSounds.clear();
            if (AudioManager* m = audioManager.get())
                for (auto& s : m->sounds)
                    if (s.get() != this && s->playing()) interruptedSounds.push_back(s);
        }
        auto snapshot = interruptedSounds;
        for (auto& weak : snapshot) {
            auto s = weak.lock();
            // One that finished meanwhile has nothing left to resume.
            if (s && s->source.get()) s->PlayOrPause(!play, false);
        }
    }
    AudioSource* src = source.get();
    if (!src) return;
    if (!play || src->isPlaying()) {
        src->Pause();
    } else {
        // A clip shorter than a frame must already loop before the first tick sets the flag.
        src->SetLoop(loop);
        src->Play();
    }
}

void Sound::Finish() {
    if (!source.get()) return;
    PlayOrPause(false, true);
    // The output goes before the callback runs, so a callback that plays the sound again
    // gets a fresh output instead of one about to be destroyed.
    if (AudioSource* src = source.get()) src->gameObject()->world().Destroy(src);
    source.reset();
    if (callback) callback(shared_from_this());
}

void Sound::Reset() {
    AudioSource* src = source.get();
    if (!src) throw std::logic_error("sound '" + name + "' has no audio output");
    src->SetTime(0.0f);
}

void Sound::Tick() {
    if (AudioSource* src = source.get()) src->SetLoop(loop);
    if (!loop && progress() >= 1.0f) Finish();
}

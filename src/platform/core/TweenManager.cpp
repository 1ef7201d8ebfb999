// SPDX-License-Identifier: MIT
#include "platform/core/TweenManager.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Graphic.h"

// Moves values over time: the factories further down read a start value at once and hand Add a
// closure that turns eased progress into a change of the target, and Advance calls those closures
// each frame until progress reaches 1. The factories find the manager through World::Get, so they
// throw when there is no world. Closures that touch an object hold a Ref, which reads as null once
// the object is gone.
TweenManager::Handle TweenManager::Add(int targetId, float duration,
                                       std::function<void(float)> apply) {
    auto t = std::make_shared<Tween>();
    t->targetId = targetId;
    t->duration = duration;
    t->apply = std::move(apply);
    World* w = World::Current();
    // Advance skips a tween until the frame number passes this one, so a tween made in frame 10
    // first moves in frame 11.
    t->createdFrame = w ? w->frameCount() : 0;
    tweens_.push_back(t);
    return t;
}

void TweenManager::Advance(float dt, long frame) {
    // Callbacks may add tweens or call KillAll, which changes tweens_; the copy keeps both the
    // loop and its tweens valid.
    auto snapshot = tweens_;
    for (auto& t : snapshot) {
        if (!t->isActive() || t->createdFrame >= frame) continue;
        if (t->targetId && !Object::FindById(t->targetId)) {
            t->killed = true;  // target gone: stop without calling back
            continue;
        }
        t->elapsed += dt;
        // Within a microsecond of the end counts as the end, so 90 frames of 1/60 s are 1.5 s.
        float p = t->duration <= 0 || t->elapsed + 1e-6 >= t->duration
                      ? 1.0f
                      : static_cast<float>(t->elapsed / t->duration);
        // The last step bypasses the curve, so the value lands on exactly 1.
        float v = p >= 1.0f ? 1.0f : EvaluateEase(t->ease, p, t->amplitude, t->period);
        try {
            if (t->apply) t->apply(v);
            if (p >= 1.0f) {
                // Set before the callback, which then sees this tween as inactive.
                t->completed = true;
                if (t->onComplete) t->onComplete();
            }
        } catch (const std::exception& e) {
            t->killed = true;
            Log::Error(std::string("exception in tween callback: ") + e.what());
        }
    }
    std::erase_if(tweens_, [](const Handle& t) { return !t->isActive(); });
}

int TweenManager::activeCount() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->isActive(); }));
}

void TweenManager::KillAll() {
    // Handles held elsewhere, and the copy Advance may be walking, outlive the clear; the flag
    // tells them the tween is over.
    for (auto& t : tweens_) t->killed = true;
    tweens_.clear();
}

namespace {
TweenManager& mgr() {
    return World::Get().tweens();
}
template <class T>
T lerp(T a, T b, float t) {
    return a + (b - a) * t;
}
}  // namespace

TweenManager::Handle TweenManager::Move(GameObject* obj, Vec3 worldTarget, float duration) {
    Ref<GameObject> ref(obj);
    Vec3 from = obj->position();
    return mgr().Add(obj->instanceId(), duration, [ref, from, worldTarget](float t) {
        if (GameObject* g = ref.get()) g->setPosition(lerp(from, worldTarget, t));
    });
}

TweenManager::Handle TweenManager::LocalMoveY(GameObject* obj, float y, float duration) {
    Ref<GameObject> ref(obj);
    float from = obj->localPosition().y;
    return mgr().Add(obj->instanceId(), duration, [ref, from, y](float t) {
        if (GameObject* g = ref.get()) {
            // Read afresh each step, so x and z keep whatever other code sets while the tween
            // runs.
            Vec3 p = g->localPosition();
            p.y = from + (y - from) * t;
            g->setLocalPosition(p);
        }
    });
}

TweenManager::Handle TweenManager::Scale(GameObject* obj, Vec3 target, float duration) {
    Ref<GameObject> ref(obj);
    Vec3 from = obj->localScale();
    return mgr().Add(obj->instanceId(), duration, [ref, from, target](float t) {
        if (GameObject* g = ref.get()) g->setLocalScale(lerp(from, target, t));
    });
}

TweenManager::Handle TweenManager::Fade(Graphic* gr, float alpha, float duration) {
    Ref<Graphic> ref(gr);
    float from = gr->color.a;
    // Tied to the owning object; if just the graphic goes, the Ref is null and the tween runs out
    // without effect.
    return mgr().Add(gr->gameObject()->instanceId(), duration, [ref, from, alpha](float t) {
        if (Graphic* g = ref.get()) g->color.a = from + (alpha - from) * t;
    });
}

TweenManager::Handle TweenManager::Int64(int64_t from, int64_t to, float duration,
                                         std::function<void(int64_t)> set, GameObject* target) {
    // Id 0 turns off the target check in Advance, so such a tween runs until it ends or is killed.
    return mgr().Add(target ? target->instanceId() : 0, duration, [from, to, set](float t) {
        // Rounds to the nearest whole number: from 0 to 10 at t = 0.25 gives 2.5, which becomes 3.
        double v = static_cast<double>(from) + static_cast<double>(to - from) * t;
        set(static_cast<int64_t>(std::llround(v)));
    });
}

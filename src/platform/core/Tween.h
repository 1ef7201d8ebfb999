// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

class GameObject;
class Graphic;

enum class Ease { Linear, OutQuad, OutCubic, Flash };

float EvaluateEase(Ease ease, float t, float amplitude = 1.70158f, float period = 0.0f);

// One running tween. A tween starts from the value its target has when it is made, advances
// from the next frame on and ends exactly on its end value. A tween whose target object is
// destroyed stops without calling back.
class Tween {
  public:
    Tween& SetEase(Ease e) {
        ease = e;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        onComplete = std::move(fn);
        return *this;
    }
    void Kill() { killed = true; }
    bool isActive() const { return !killed && !completed; }

    Ease ease = Ease::OutQuad;
    float duration = 0;
    double elapsed = 0;
    float amplitude = 1.70158f;
    float period = 0;
    long createdFrame = 0;
    int targetId = 0;  // object whose death stops the tween (0: none)
    bool killed = false;
    bool completed = false;
    std::function<void(float)> apply;  // eased progress 0..1
    std::function<void()> onComplete;
};

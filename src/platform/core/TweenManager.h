// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Tween.h"

class GameObject;
class Graphic;

// Owns the running tweens of a world and advances them once a frame.
class TweenManager {
  public:
    using Handle = std::shared_ptr<Tween>;
    Handle Add(int targetId, float duration, std::function<void(float)> apply);
    void Advance(float dt, long frame);
    int activeCount() const;
    void KillAll();

    // The tweens the game uses.
    static Handle Move(GameObject* obj, Vec3 worldTarget, float duration);
    static Handle LocalMoveY(GameObject* obj, float y, float duration);
    static Handle Scale(GameObject* obj, Vec3 target, float duration);
    static Handle Fade(Graphic* g, float alpha, float duration);
    static Handle Int64(int64_t from, int64_t to, float duration, std::function<void(int64_t)> set,
                        GameObject* target = nullptr);

  private:
    std::vector<Handle> tweens_;
};

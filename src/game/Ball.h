// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "game/BallType.h"
#include "game/BallsEffect.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"

class CircleCollider2D;
class GameObject;
class Image;
class Prefab;

// A ball of a level layout: its colour and look, the tap that erases its cluster, the effects
// of its destruction (whoever causes it), the ball-under-the-pointer report and the growth of
// its collider shortly after it appears.
class Ball final : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
    CP_COMPONENT(Ball)
  public:
    BallType ballType = BallType::BLUE;
    Ref<Image> image;
    std::shared_ptr<BallsEffect> effect;  // shared by every ball of one erase
    std::shared_ptr<Prefab> explosion;
    bool fHited = false;
    // How the ball goes: a tap's cluster or one of the power-ups (codes as the templates hold).
    int eraseType = kEraseTap;
    static constexpr int kEraseTap = 0;
    static constexpr int kEraseBomb = 1;
    static constexpr int kEraseSame = 3;
    static constexpr int kEraseAll = 4;

    void Init(BallType bType);
    // Depth-first search for the touching same-coloured balls around `transform`, appended to
    // `balls` in discovery order. The query around a ball finds the ball itself too.
    void getHitBalls(const GameObject& transform, std::vector<Ball*>& balls);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    // Press and release preview the cluster (ClusterPreview); the click still pops it.
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

    // For tests and tools: the tap handling exactly as the ball's button runs it.
    void Tap() { OnClicked(); }
    bool erasesLast() const { return fEraseLastBall; }
    // Its level attempt was left: when it goes it makes no sound, burst or score.
    void Abandon();
    Vec2 colliderGrowth() const { return radius; }
    bool shaking() const { return shakeLeft > 0; }
    // The wobble of a tap on a lone ball: a turn about its centre, so its collider and every
    // cluster search stay exactly where they were.
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kShakeDegrees = 12.0f;

  private:
    void OnClicked();
    float startTime = 0;
    Ref<CircleCollider2D> circle;
    Vec2 radius{};
    bool fEraseLastBall = false;
    float shakeLeft = 0;
    // The cluster search that last reached this ball (see getHitBalls).
    uint32_t searchMark_ = 0;
    static inline uint32_t searchCount_ = 0;
};

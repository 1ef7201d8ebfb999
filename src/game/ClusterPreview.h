// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Ball;
class GameObject;
class Text;

// Shows what a tap would do before it happens: while a ball is pressed (or, with a mouse,
// hovered) its whole cluster is ringed and the points it would score float above it. Releasing
// on the same ball pops it through the ball's own click; sliding off cancels. Only drawing:
// the rings are its own objects, so the balls, their colliders and the rules stay untouched.
class ClusterPreview : public Component {
    CP_COMPONENT(ClusterPreview)
  public:
    static ClusterPreview* Instance();

    Ref<GameObject> ring;  // inactive template of one ball's ring, copied per ball
    Ref<Text> points;      // "+n" above the previewed ball

    // The balls' pointer events.
    void Hover(Ball& b);
    void Press(Ball& b);
    void Leave(Ball& b);
    void Release();
    void Clear();

    // The cluster shown (first the ball pressed or hovered), empty when nothing is shown, and
    // the points it would score (0 for a lone ball).
    std::vector<Ball*> balls() const;
    int32_t shownPoints() const { return points_; }
    bool pressed() const { return pressed_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    void show(Ball& b, bool press);
    // Whether the ball may be previewed now: a tap on it would be taken.
    static bool previewable(const Ball& b);
    void refresh();
    void hideRings(size_t from);

    Ref<Ball> origin_;
    bool pressed_ = false;
    std::vector<Ref<Ball>> cluster_;
    std::vector<Ref<GameObject>> rings_;
    int32_t points_ = 0;
    static inline Ref<ClusterPreview> instance_;
};

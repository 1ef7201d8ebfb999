// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/InputState.h"

class Ball;
class GameObject;

// The keyboard and game-pad cursor of the board: a ring around one of the level's remaining
// balls. It appears with the first key, moves to the nearest ball in an arrow's direction,
// follows its ball, and when that ball is gone jumps to the remaining ball nearest where it
// was (so it carries on into the next level). Pressing it is a tap on its ball through the
// event system, exactly as a player's press goes; the pointer is also moved onto the cursor's
// ball, so whatever follows the pointer (an armed power-up's icon, a hover highlight) follows
// the cursor, and a power-up armed from the keyboard goes off where the cursor is.
class BallCursor : public Component {
    CP_COMPONENT(BallCursor)
  public:
    Ref<GameObject> ring;  // the picture around the ball; shown only with the cursor

    // World axes (+Y up). A hidden cursor only appears, on the ball nearest the board's
    // middle; a move with no ball that way leaves it where it is.
    void Move(Vec2 direction);
    // A tap on the cursor's ball: pointer down now, up on the next frame. A hidden cursor
    // only appears. False when there is no ball to be on.
    bool Press();
    void Hide();
    bool shown() const { return shown_; }
    Ball* ball() const;
    // Index of the cursor's ball among the level's remaining balls, -1 for none.
    int index() const;
    // The cursor of the level panel, none before the panel exists.
    static BallCursor* Find();

    // The point, among `points`, that an arrow from `from` in `direction` lands on: the
    // nearest one within about 60 degrees of the direction, sideways distance counting
    // double, so a row's neighbour beats a slightly closer diagonal one. -1 when none is.
    static int NextInDirection(const std::vector<Vec2>& points, Vec2 from, Vec2 direction);
    static int Nearest(const std::vector<Vec2>& points, Vec2 to);

    void Update() override;
    void OnDisable() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    // Keeps the cursor on a remaining ball; false when the board has none.
    bool settle();
    void placeRing();
    void pointAt(PointerEvent::Kind kind);
    Ref<Ball> ball_;
    Vec2 lastPos_{};
    bool shown_ = false;
    bool upPending_ = false;
    long pressFrame_ = 0;
    Vec2 pressAt_{};
};

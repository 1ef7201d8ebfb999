// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "game/BallType.h"
#include "game/TumblePile.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Ball;
class Prefab;

// Tumble's board: the jar object whose rectangle is the inside of the jar, the pile of rigid
// balls in it, and the scene balls that show them. Every frame it steps the pile at a fixed
// 1/60 s (so the headless game and replays are exact), makes a ball for each one dropped in
// and hands it to the level controller's list, moves and turns every ball to its body, lets
// the bodies of erased balls go, and plays a soft knock on hard impacts.
class TumbleJar : public Component {
    CP_COMPONENT(TumbleJar)
  public:
    std::shared_ptr<Prefab> ballPrefab;
    float knockGap = 0.06f;  // seconds between two knocks at the least

    // Throws when the ball template cannot make a ball (missing, broken, or without a Ball):
    // the jar deals its balls over the following seconds, and a jar that can deal none would
    // look playable and be won with no tap. Called while the level is set up.
    void CheckBallPrefab();
    // The colours of the balls to drop in, in drop order.
    void Deal(std::vector<BallType> colours);
    // Nothing left to drop, no ball waiting to be erased, and the pile at rest.
    bool Settled() const;
    // The pile, once the jar has its shape (first frame); null before.
    const TumblePile* pile() const { return pile_.get(); }
    // The body of a ball of this jar, or an invalid key.
    TumblePile::Key KeyOf(const Ball* ball) const;

    void Start() override;
    void Update() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    struct Entry {
        Ref<Ball> ball;
        TumblePile::Key key;
    };
    void makePile();
    void place(const Entry& e);
    void spawnDropped();
    void letGoOfErased();

    std::unique_ptr<TumblePile> pile_;
    Vec2 madeLo_{};        // the jar's bottom-left corner in world units when the pile was made
    float madeWidth_ = 0;  // and its width
    std::vector<BallType> deal_;
    size_t dealt_ = 0;
    std::vector<Entry> balls_;
    double stepTime_ = 0;
    float lastKnock_ = -1;
};

// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/BallsEffect.h"
#include "game/BallsLook.h"
#include "game/Levels.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Ball;
class Sound;
class Prefab;
class Material;
class GameObject;

// The scene's one game configuration: tuning values, tables, looks and tiers, the canvas and
// effect parents, the board switch `canPlay`, the background music handle and the ball under
// the pointer. Its first frame runs the start-up flow.
class GameManager : public Component {
    CP_COMPONENT(GameManager)
  public:
    static GameManager* Instance();
    // The configuration where play cannot go on without it; a set-up error when missing.
    static GameManager& Require();

    int32_t mRepeatLevel = 11;
    float mHitDistance = 0.35f;
    Vec2 largeRadius{60, 64};
    float largeDelta = 0.2f;
    float largeDelay = 0.4f;
    std::shared_ptr<Prefab> BallEraseEffect;
    std::shared_ptr<Levels> mLevels;
    std::shared_ptr<Material> freshMaterial;
    std::vector<BallsLook> mBallsLook;
    std::vector<std::shared_ptr<BallsEffect>> mBallsEffects;
    static constexpr int32_t BallsCount = 72;
    bool canPlay = false;
    Ref<GameObject> canvas;
    Ref<GameObject> canvasRect;
    Ref<GameObject> explosionParent;
    Ref<GameObject> ballEraseEffectParent;
    std::shared_ptr<Sound> bgm;
    Ref<Ball> propInBall;

    // The row for a zero-based level index; levels past the table repeat its later rows with a
    // target rising by 2200 per level and a shown number going on from the last row's. Null only
    // for an empty table (reported in the log).
    std::shared_ptr<LevelsData> GetLevel(int level);
    // The same lookup on any table with its own repeat row (Tumble has a table of its own).
    static std::shared_ptr<LevelsData> LevelFrom(const Levels* table, int& repeatLevel, int level);

    void Awake() override;
    void Start() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    static inline Ref<GameManager> instance_;
};

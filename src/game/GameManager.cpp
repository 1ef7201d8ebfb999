// SPDX-License-Identifier: MIT
#include "game/GameManager.h"

#include <climits>
#include <stdexcept>

#include "game/LevelEvents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SetupError.h"
#include "platform/core/World.h"
#include "platform/scene/Json.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Prefab.h"
#include "services/SimplePool.h"

// Holds the scene's game settings and turns a level index into a level row. Deserialize fills the
// tuning values, the level table, the ball looks and the erase tiers. Awake publishes the
// instance, finds the canvas and its two effect parents and fills the effect pools, and Start then
// announces the scene through LevelEvents. GetLevel hands this object's table and repeat row to
// the static LevelFrom, which other tables can use as well.
REGISTER_COMPONENT(GameManager);

GameManager* GameManager::Instance() {
    return instance_.get();
}

GameManager& GameManager::Require() {
    if (GameManager* g = instance_.get()) return *g;
    throw SetupError::Missing("GameManager");
}

void GameManager::Awake() {
    instance_ = Ref<GameManager>(this);
    // Gives a table without a row array an empty one, as LevelFrom dereferences dataArray once it
    // has counted rows.
    if (mLevels) mLevels->OnEnable();
    World& w = world();
    GameObject* c = w.Find("Canvas");
    if (!c) throw std::runtime_error("the scene has no active object named 'Canvas'");
    canvas = Ref<GameObject>(c);
    canvasRect = Ref<GameObject>(c);
    GameObject* erase = c->Find("ballEraseEffectParent");
    GameObject* expl = c->Find("explosionParent");
    if (!erase || !expl)
        throw std::runtime_error(
            "'Canvas' needs the children 'ballEraseEffectParent' and 'explosionParent'");
    ballEraseEffectParent = Ref<GameObject>(erase);
    explosionParent = Ref<GameObject>(expl);
    // Must come after the canvas lookup, since the pooled copies are handed their parent here.
    if (BallEraseEffect) SimplePool::Preload(BallEraseEffect, 20, erase);
    for (auto& look : mBallsLook)
        if (look.explosion) SimplePool::Preload(look.explosion, 1, expl);
    w.setTargetFrameRate(60);
}

void GameManager::Start() {
    LevelEvents::Get().sceneStarted.Invoke();
}

std::shared_ptr<LevelsData> GameManager::GetLevel(int level) {
    return LevelFrom(mLevels.get(), mRepeatLevel, level);
}

// An index inside the table returns the shared row itself, so changing the result changes the
// table. Past the end the result is a clone. repeatLevel is a reference, so a value corrected here
// stays corrected in the caller.
std::shared_ptr<LevelsData> GameManager::LevelFrom(const Levels* table, int& repeatLevel,
                                                   int level) {
    int L = table ? table->count() : 0;
    if (L == 0) {
        // Name the table that is wrong: Tumble has one of its own.
        Log::Error("the level table is empty: add rows to " +
                   (table ? table->FileName() : std::string("levels.csv")));
        return nullptr;
    }
    // A corrupted store can hold a negative index: play the first level rather than crash.
    if (level < 0) level = 0;
    auto& rows = *table->dataArray;
    if (level < L) return rows[level];
    if (repeatLevel > L) repeatLevel = L / 2;
    // A one-row table halves to 0; the cycle must start at a real row.
    if (repeatLevel < 1) repeatLevel = 1;
    // With 34 rows and repeatLevel 11, s is 10 and the cycle c is 24 rows long: level 34 takes row
    // 10, level 57 row 33, and level 58 row 10 again.
    int s = repeatLevel - 1;
    int c = L - s;
    if (c < 1) c = 1;
    int src = s + (level - L) % c;
    auto copy = rows[src]->Clone();
    // The shown number goes on from the table's last row (35, 36, ... after 34); the stored
    // index is the caller's and stays as it is.
    int64_t shown = static_cast<int64_t>(rows[L - 1]->Level()) + 1 + (level - L);
    copy->SetLevel(static_cast<int32_t>(std::min<int64_t>(shown, INT32_MAX)));
    // Far endless levels would overflow a 32-bit target: stop at the largest value.
    int64_t target = static_cast<int64_t>(rows[L - 1]->Target_Score()) + 2200LL * (level - L);
    // The rise counts from the first level past the table: with 34 rows, level 34 adds 0 to the
    // last row's target and level 35 adds 2200.
    copy->SetTarget_Score(static_cast<int32_t>(std::min<int64_t>(target, INT32_MAX)));
    return copy;
}

void GameManager::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "mRepeatLevel", mRepeatLevel);
    ctx.read(j, "mHitDistance", mHitDistance);
    ctx.read(j, "largeRadius", largeRadius);
    ctx.read(j, "largeDelta", largeDelta);
    ctx.read(j, "largeDelay", largeDelay);
    ctx.read(j, "BallEraseEffect", BallEraseEffect);
    ctx.read(j, "freshMaterial", freshMaterial);
    // Load reports a bad table in the log and returns an empty one, so the failure shows up later
    // as a null from GetLevel.
    if (j.contains("mLevels")) mLevels = Levels::Load(j["mLevels"].get<std::string>());
    ctx.readArray(j, "mBallsLook", mBallsLook, [&](const Json& e, BallsLook& look) {
        ctx.read(e, "sprite", look.sprite);
        ctx.read(e, "explosion", look.explosion);
    });
    if (j.contains("mBallsEffects")) {
        // The list in the scene data replaces the tiers already held instead of adding to them.
        mBallsEffects.clear();
        for (auto& e : j["mBallsEffects"]) {
            auto fx = std::make_shared<BallsEffect>();
            ctx.read(e, "name", fx->name);
            ctx.read(e, "countHit", fx->countHit);
            ctx.read(e, "clip", fx->clip);
            ctx.read(e, "effectClip", fx->effectClip);
            ctx.read(e, "effectUI", fx->effectUI);
            ctx.read(e, "animClip", fx->animClip);
            mBallsEffects.push_back(fx);
        }
    }
}

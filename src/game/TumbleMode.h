// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/BallsEffect.h"
#include "game/Levels.h"
#include "game/TumbleAttempt.h"
#include "game/TumbleProgress.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Ball;
class Button;
class GameObject;
class Image;
class Prefab;
class Text;
class TumbleJar;

// Tumble, the second way to play, as one part of the level panel: its own level table and
// saved progress, the jar board a level is dealt into, the running score of an attempt, and
// the power-ups that are earned (a Great pop gives one charge, an Excellent pop two, to each
// power-up in turn) and spent when they act. An attempt is a transaction against the bank of
// charges (TumbleAttempt): only a win is stored. The level controller asks it, while a Tumble
// run is on, where the level comes from, whether the pile has settled, whether a power-up may
// go, and keeps here the tap made while the pile was still moving.
class TumbleMode : public Component {
    CP_COMPONENT(TumbleMode)
  public:
    std::shared_ptr<Levels> mLevels;
    int32_t mRepeatLevel = 11;
    std::shared_ptr<Prefab> jarPrefab;
    // The badges of the tiers that earn charges, and how many.
    std::string greatBadge = "great";
    std::string excellentBadge = "excellent";
    // Shown when no group is left but a charge could still act: the player ends the level.
    Ref<Button> btnFinish;
    static constexpr float kPulseHz = 1.6f;
    static constexpr float kPulseScale = 0.12f;
    static constexpr float kCueFadeSeconds = 0.4f;

    bool active() const { return active_; }
    // The menu's choice: every level set up from now on is a Tumble level (or a classic one).
    // Turning it on plays the first level not yet won, unless a level is chosen.
    void SetActive(bool on);

    TumbleProgress& progress() { return progress_; }
    const TumbleProgress& progress() const { return progress_; }
    const TumbleAttempt& attempt() const { return attempt_; }
    // The level index the next attempt plays: any level won so far, or the first one not won.
    int playLevel() const { return playLevel_; }
    void SelectLevel(int level);
    int running() const { return running_; }
    void SetRunning(int score) { running_ = score; }
    // The score the attempt started from (a replay starts from the previous level's goal, as
    // if just reached), and once it is won, its total.
    int banked() const { return banked_; }

    std::shared_ptr<LevelsData> GetLevel(int level);
    // A new attempt at the chosen level from the charges in the bank.
    void BeginAttempt();
    // The jar under `root`, dealt the level's balls by its colour rates; returns the jar object.
    GameObject* MakeBoard(GameObject* root, const LevelsData& level);
    TumbleJar* jar() const;
    bool Settled() const;

    // Whether the power-up of this button may be armed or pressed now; false plays the refusal
    // sound (no charge, or the end is decided).
    bool MayUse(const std::string& button);
    // The power-up of this button has acted: one charge goes.
    void Spend(const std::string& button);
    // A power-up that finds nothing to act on: refused, and its charge kept.
    void Refuse();
    // A cluster popped with the tier given: Great and Excellent earn charges.
    void OnPopped(const BallsEffect& tier);
    // A ball of a group whose pop lets balls fall so that two groups of one colour join (the
    // first level's spotlight), found by popping each group on a copy of the settled pile;
    // the biggest group's ball when no pop joins any, null without a group. `hit` is the
    // cluster search's reach beyond a ball's radius.
    Ball* JoiningBall(const std::vector<Ref<Ball>>& balls, float hit) const;
    // Whether a charge in hand could act on `balls` balls (a refresh needs two).
    bool UsableCharge(int balls) const;

    // No group left with a usable charge in hand: the Finish button shows and the buttons with
    // charges pulse, until a power-up acts or the player finishes.
    void SetWaiting(bool on);
    bool waiting() const { return waiting_; }
    // From the end check's verdict on: the power-up buttons are disabled and look it.
    void EndDecided();
    // The result, stored when won (with the attempt's charges and the level's stars, in one
    // change); returns the stars.
    int Won(int running, int target);
    void Lost();

    // A tap while the pile still moves: kept (the latest one only) and shown at once, at this
    // canvas point and world point.
    void KeepTap(Vec2 canvasPoint, Vec3 worldPoint);
    bool hasKeptTap() const { return kept_; }
    Vec2 keptPoint() const { return keptCanvas_; }
    // The kept tap as it is taken on the settled pile: the ball under its point, or null.
    // Either way the kept tap is gone (its cue fades when it found no ball).
    Ball* TakeKeptTap(const std::vector<Ref<Ball>>& balls);
    // The kept tap dropped (its cue fades).
    void DropKeptTap();

    // Shows each button's count and a dimmed button without charges (and, out of Tumble,
    // hides the counts and brings the buttons back to their own look).
    void RefreshButtons();

    void Awake() override;
    void Update() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    struct Badge {
        Ref<Button> button;
        Ref<GameObject> badge;
        Ref<Text> count;
        std::vector<std::pair<Ref<Image>, Color>> looks;  // the button's own colours
        Vec3 iconRest{1, 1, 1};
    };
    void makeBadges();
    void pulse(bool on);
    void clearCue(bool fade);
    bool active_ = false;
    int running_ = 0;
    int banked_ = 0;
    int playLevel_ = 0;
    TumbleProgress progress_;
    TumbleAttempt attempt_;
    Ref<GameObject> jarObject_;
    Badge badges_[TumbleProgress::kPowerUpCount];
    bool waiting_ = false;
    float pulseTime_ = 0;
    bool kept_ = false;
    Vec2 keptCanvas_{};
    Vec3 keptWorld_{};
    Ref<GameObject> cue_;
    float cueTime_ = 0;
};

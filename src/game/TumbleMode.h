// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/BallsEffect.h"
#include "game/Levels.h"
#include "game/TumbleProgress.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Button;
class GameObject;
class Image;
class Prefab;
class Text;
class TumbleJar;

// Tumble, the second way to play, as one part of the level panel: its own level table and
// saved progress, the jar board a level is dealt into, the running score of a run, and the
// power-ups that are earned (a Great pop gives one charge, an Excellent pop two, to each
// power-up in turn) and used up. The level controller asks it, while a Tumble run is on,
// where the level comes from, whether the pile has settled and whether a power-up may go.
class TumbleMode : public Component {
    CP_COMPONENT(TumbleMode)
  public:
    std::shared_ptr<Levels> mLevels;
    int32_t mRepeatLevel = 11;
    std::shared_ptr<Prefab> jarPrefab;
    // The badges of the tiers that earn charges, and how many.
    std::string greatBadge = "great";
    std::string excellentBadge = "excellent";

    bool active() const { return active_; }
    // The menu's choice: every level set up from now on is a Tumble level (or a classic one).
    void SetActive(bool on);

    TumbleProgress& progress() { return progress_; }
    const TumbleProgress& progress() const { return progress_; }
    int running() const { return running_; }
    void SetRunning(int score) { running_ = score; }

    std::shared_ptr<LevelsData> GetLevel(int level);
    // The jar under `root`, dealt the level's balls by its colour rates; returns the jar object.
    GameObject* MakeBoard(GameObject* root, const LevelsData& level);
    TumbleJar* jar() const;
    bool Settled() const;

    // A power-up button was pressed: true uses one charge; false plays the refusal sound.
    bool TakeCharge(const std::string& button);
    // The charge taken for a power-up put back unused.
    void ReturnCharge(const std::string& button);
    // A cluster popped with the tier given: Great and Excellent earn charges.
    void OnPopped(const BallsEffect& tier);
    // Shows each button's count and a dimmed button without charges (and, out of Tumble,
    // hides the counts and brings the buttons back to their own look).
    void RefreshButtons();

    void Awake() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    struct Badge {
        Ref<Button> button;
        Ref<GameObject> badge;
        Ref<Text> count;
        std::vector<std::pair<Ref<Image>, Color>> looks;  // the button's own colours
    };
    void makeBadges();
    bool active_ = false;
    int running_ = 0;
    TumbleProgress progress_;
    Ref<GameObject> jarObject_;
    Badge badges_[TumbleProgress::kPowerUpCount];
};

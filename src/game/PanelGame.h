// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/BallType.h"
#include "game/LevelsData.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "services/LevelAttempt.h"
#include "services/Singleton.h"

class Ball;
class BallsEffect;
class GameManager;
class Sound;
class Button;
class GameObject;
class LightingHandle;
class Prefab;
class Text;
class Tween;
class TumbleMode;

// The level panel and the controller of one level run: sets a level up from the table and the
// player's progress, keeps the list of balls still on the board, flies score labels into the
// counter, flashes rating badges, checks for a move left every 2 s, sweeps the board at the
// end and decides won or lost. It also runs the four power-ups.
class PanelGame : public Singleton<PanelGame> {
    CP_COMPONENT(PanelGame)
  public:
    Ref<Text> mGoalAmount;
    Ref<Text> mNowAmount;
    Ref<Text> mLevelText;
    Ref<Button> mBtnBomb;
    Ref<Button> mBtnFresh;
    Ref<Button> mBtnSame;
    Ref<Button> mBtnAll;
    Ref<Button> mBtnPause;
    Ref<GameObject> mLevelRoot;
    std::shared_ptr<Prefab> mDefaultLevel;
    std::vector<Ref<Ball>> mLeftBalls;
    // Written directly by the balls and the power-ups.
    float nextCheckTime = 0;
    std::shared_ptr<LevelsData> curLvData;
    int32_t remainBallsCount = 0;
    int32_t remainBallsScore = 0;
    Ref<GameObject> propIcon;
    // The power-up whose button was pressed last: one of the kProp codes below, 0 for none.
    int32_t propType = 0;
    static constexpr int32_t kPropBomb = 1;
    static constexpr int32_t kPropFresh = 2;
    static constexpr int32_t kPropSame = 3;
    static constexpr float kArmedScale = 1.12f;
    static constexpr Color kArmedColor{1.0f, 0.86f, 0.35f, 1};
    static constexpr float kDropFadeSeconds = 0.35f;
    // The store's flag of Tumble's how-to cards: 0 due on the first Tumble level, 1 shown.
    static constexpr const char* kTumbleGuideKey = "tumbleGuideUn";
    // The button of the waiting aimed power-up, none when nothing waits.
    Button* armedButton() const;

    void StartGame();
    // Which way the next levels are played: Tumble's jar, or the classic board (the default).
    void SetTumble(bool on);
    // The Tumble part while a Tumble run is on, else null.
    TumbleMode* tumble() const;
    // Taps and the end check wait for this: always true on the classic board, and in Tumble
    // once the pile has settled.
    bool BoardSettled() const;
    // The board's scale against the canvas: 1 in portrait, less where the landscape layout
    // shrinks the board to the screen's height. World distances of the rules (the touch
    // distance, the bomb's reach, the lightning's speed) are tuned at 1 and follow it.
    float BoardScale() const;
    static float CurrentBoardScale();
    // The progress the current run plays on (the player record, or Tumble's own).
    int ProgressLevel() const;
    int BankedScore() const;
    int RunningScore() const;
    // The banked score the level was set up with: what the level itself scored is the running
    // score minus this (the win card).
    int32_t levelStartScore() const { return startScore_; }
    // Back to the first level with nothing banked (the classic fail panel's restart; in Tumble
    // only the simulator's fresh campaign).
    void StartOver();
    // The level attempt being played: steps scheduled for later through it are dropped once
    // the player leaves the level (restart, next level, main menu).
    LevelAttempt& attempt() { return attempt_; }
    const LevelAttempt& attempt() const { return attempt_; }
    // Tumble's Finish button: the player ends a level that still has charges to use.
    void Finish();
    // Tumble's first level: once the pile is settled, point at a group whose pop joins two
    // groups of one colour (announced as LevelEvents::joinSpotlight).
    void AskJoinSpotlight() { joinSpotlightDue_ = true; }
    // A tap on `under` while the Tumble pile still moves: kept for when it settles.
    void KeepTap(const Ball& under);
    // A tapped cluster of two or more popped with this tier.
    void OnClusterPopped(const BallsEffect& tier);
    void ShowScoreText(int32_t score, const GameObject& flyPoint);
    void ShowEraseEffectUI(const std::string& effName);
    void ResetNextCheckTime(float time);

    void OnClickBtnBomb();
    void OnClickBtnFresh();
    void OnClickBtnSame();
    void OnClickBtnAll();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

    // Read-only views for tests, tools and the state dump.
    GameObject* ballsRoot() const { return ballsParent.get(); }
    bool ended() const { return hasEnd; }
    bool freshing() const { return isFreshing; }
    float freshValue() const { return freshInterval; }
    bool chainRunning() const { return waitSameLighting; }
    int lineCount() const { return static_cast<int>(lines.size()); }
    int32_t countedScore() const { return tempScoreCurrent; }
    static int32_t getLevelBallCount(const LevelsData& lvData, int idx);
    // The end bonus for the number of balls left when no move is left.
    static int32_t BonusFor(int remaining);

  private:
    // Shared by both halves of the class (set-up and play here, power-ups in
    // PanelGamePowerUps.cpp).
    static std::shared_ptr<Sound> play(const std::string& name, bool loop = false);
    static float now();
    static GameManager& gm();
    static void dropDead(std::vector<Ref<Ball>>& balls);
    // A record that only plays a clip: the end sweep and the lightning chain pop balls with it.
    static std::shared_ptr<BallsEffect> bareEffect(const std::string& clipPath);
    // Gives count[c] balls of `pool`, picked at random, colour c, colour by colour; the rest
    // get `leftover`.
    static void deal(std::vector<Ball*> pool, const int (&count)[kBallTypeCount],
                     BallType leftover);
    // Puts a copy of the button's icon on the board to aim with and holds play input.
    void arm(const Ref<Button>& button, const char* name, int32_t prop);

    // The attempt is left: its pending steps are dropped and what it still had going stops
    // (an aimed power-up, a chain, a refresh, flying scores, badges, balls still popping).
    void leaveAttempt();
    void initLevel();
    // The level's layout, or the default one if it is refused or cannot be built; throws if
    // no board with balls can be built.
    GameObject* buildBoard(GameObject& root);
    void InitBalls();
    void CheckGameOver();
    // No move left (or the player finished): the end bonus, the sweep, then the result.
    void endLevel();
    void applyKeptTap();
    void LevelFinished();
    void aim();
    // The waiting aimed power-up put back (its icon removed, its button at rest), or dropped on
    // nothing (its icon fades).
    void disarm();
    // The waiting aimed power-up put back unused (a cancel, a panel over the board).
    void putBack();
    void fadeIcon();
    void restoreArmedButton();
    bool pressOnPowerUpButton() const;
    void UsingBomb();
    void UsingSame();
    void IsUsingFresh();
    void recolour();
    Sequence StartLightingSame();
    void stopChain();

    void setRunningScore(int score);
    // A power-up button was pressed: whether it may be armed or act (in Tumble, a charge in
    // hand and the end not yet decided). spendPowerUp takes the charge once it acts on
    // something; refuseEmpty refuses a Tumble power-up with nothing to act on, which keeps
    // its charge.
    bool mayUsePowerUp(const Ref<Button>& button);
    void spendPowerUp(const Ref<Button>& button);
    bool refuseEmpty();

    Ref<GameObject> ballsParent;
    Ref<TumbleMode> tumble_;
    bool isFreshing = false;
    float freshInterval = 0;
    std::vector<Ref<LightingHandle>> lines;
    int32_t tempScoreCurrent = 0;
    bool hasEnd = false;
    int32_t startScore_ = 0;
    // The button of the waiting aimed power-up looks armed: bigger and lit.
    Ref<Button> armedButton_;
    Vec3 armedRestScale_{1, 1, 1};
    Color armedRestColor_{1, 1, 1, 1};
    int panelShown_ = 0;  // subscription to the panels shown
    bool joinSpotlightDue_ = false;
    bool joinSpotlightUp_ = false;
    bool waitSameLighting = false;
    SequenceHandle chain_;
    LevelAttempt attempt_;
    std::vector<Ref<GameObject>> flying_;  // score labels on their way to the counter
    std::shared_ptr<Tween> counting_;
};

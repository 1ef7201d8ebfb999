// SPDX-License-Identifier: MIT
#include "game/PanelGame.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/Ball.h"
#include "game/GameManager.h"
#include "game/LevelEvents.h"
#include "game/LightingHandle.h"
#include "game/TumbleMode.h"
#include "localisation/i18n.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/TweenManager.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Prefab.h"
#include "platform/store/Settings.h"
#include "platform/store/SettingsBatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Material.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "player/PlayerData.h"
#include "services/AudioManager.h"
#include "services/ButtonBinding.h"
#include "services/PanelEvents.h"
#include "services/VibrateTool.h"

// Runs a level from set-up to result. StartGame ends what the previous attempt left going, then
// initLevel picks the level data, begins a new attempt and makes the board. Update replays a kept
// tap, points out a joining group, looks for a remaining move and serves the power-ups. Once play
// is over, endLevel launches the bonus label and sweeps the balls, and LevelFinished later
// compares the running score with the target. Progress and scores pass through accessors that pick
// TumbleMode or PlayerData, and delayed steps hang on attempt_, so leaving it cancels them.
REGISTER_COMPONENT(PanelGame);

std::shared_ptr<Sound> PanelGame::play(const std::string& name, bool loop) {
    return AudioManager::Main()->PlayNewSound(name, loop, false, nullptr);
}

float PanelGame::now() {
    return static_cast<float>(World::Get().time());
}

GameManager& PanelGame::gm() {
    return GameManager::Require();
}

// A Ref tests false once its ball is gone. CheckGameOver and Finish call this before endLevel,
// which counts the list and dereferences its entries without a check.
void PanelGame::dropDead(std::vector<Ref<Ball>>& balls) {
    std::erase_if(balls, [](const Ref<Ball>& r) { return !r; });
}

std::shared_ptr<BallsEffect> PanelGame::bareEffect(const std::string& clipPath) {
    auto fx = std::make_shared<BallsEffect>();
    fx->clip = AudioClip::Load(clipPath);
    return fx;
}

// The pool is taken by value, so drawing balls out of it leaves the caller's list alone. With 10
// balls and counts of 4 and 3 for two colours and 0 for the others, 7 are drawn and 3 get
// `leftover`. If the counts add up to more than the pool, the later colours go short.
void PanelGame::deal(std::vector<Ball*> pool, const int (&count)[kBallTypeCount],
                     BallType leftover) {
    for (int c = 0; c < kBallTypeCount; ++c)
        for (int i = 0; i < count[c] && !pool.empty(); ++i) {
            int idx = Random::Range(0, static_cast<int>(pool.size()));
            pool[idx]->Init(static_cast<BallType>(c));
            pool.erase(pool.begin() + idx);
        }
    for (Ball* b : pool) b->Init(leftover);
}

// ------------------------------------------------------------------ set-up

void PanelGame::Awake() {
    BindButton<PanelGame>(*this, mBtnPause, "mBtnPause", [](PanelGame&) {
        play("tap");
        LevelEvents::Get().pauseAsked.Invoke();
    });
    BindButton<PanelGame>(*this, mBtnBomb, "mBtnBomb", [](PanelGame& p) { p.OnClickBtnBomb(); });
    BindButton<PanelGame>(*this, mBtnFresh, "mBtnFresh", [](PanelGame& p) { p.OnClickBtnFresh(); });
    BindButton<PanelGame>(*this, mBtnSame, "mBtnSame", [](PanelGame& p) { p.OnClickBtnSame(); });
    BindButton<PanelGame>(*this, mBtnAll, "mBtnAll", [](PanelGame& p) { p.OnClickBtnAll(); });
    tumble_ = Ref<TumbleMode>(gameObject()->GetComponent<TumbleMode>());
    // Any panel over the board (pause, the how-to sheet, a result, a dialog) puts a waiting
    // power-up back: its icon would float over the panel and block the board's taps after.
    Ref<PanelGame> self(this);
    // The panel's own appearance is skipped by name. Input is handed back here because arming a
    // power-up holds it, and without this the board would stay deaf after the other panel closes.
    panelShown_ = PanelEvents::Get().shown.Add([self](const std::string& panel) {
        PanelGame* p = self.get();
        if (!p || panel == kTypeName || !(p->propIcon || p->armedButton_)) return;
        p->putBack();
        gm().canPlay = true;
    });
    if (TumbleMode* t = tumble_.get(); t && t->btnFinish)
        BindButton<PanelGame>(*this, t->btnFinish, "btnFinish", [](PanelGame& p) {
            play("tap");
            p.Finish();
        });
}

// The handler sits in the shared PanelEvents, not in this panel, so it has to be taken out by its
// id.
void PanelGame::OnDestroy() {
    PanelEvents::Get().shown.Remove(panelShown_);
}

// ------------------------------------------------------------------ way of play

void PanelGame::SetTumble(bool on) {
    if (TumbleMode* t = tumble_.get()) t->SetActive(on);
}

// Null both when the component is absent and when it is switched off, so callers use this one test
// to choose between Tumble and the classic rules.
TumbleMode* PanelGame::tumble() const {
    TumbleMode* t = tumble_.get();
    return t && t->active() ? t : nullptr;
}

bool PanelGame::BoardSettled() const {
    TumbleMode* t = tumble();
    return !t || t->Settled();
}

// Counts from 0: progress 0 is the first level, which is why StartGame adds one when it names a
// level in the log.
int PanelGame::ProgressLevel() const {
    if (TumbleMode* t = tumble()) return t->playLevel();
    return PlayerData::I().CurrLevel();
}

int PanelGame::BankedScore() const {
    if (TumbleMode* t = tumble()) return t->banked();
    return PlayerData::I().Score();
}

// Starts at the banked score and grows with each credited label, so it includes earlier levels.
// With 1000 banked and 500 earned it reads 1500; a classic win banks the 1500, while a loss leaves
// the 1000.
int PanelGame::RunningScore() const {
    if (TumbleMode* t = tumble()) return t->running();
    return PlayerData::I().ScoreTemp();
}

void PanelGame::setRunningScore(int score) {
    if (TumbleMode* t = tumble())
        t->SetRunning(score);
    else
        PlayerData::I().SetScoreTemp(score);
}

void PanelGame::StartOver() {
    if (TumbleMode* t = tumble()) {
        t->progress().StartOver();
        t->SelectLevel(0);
        return;
    }
    PlayerData::I().SetProgress(0, 0);
}

// A pop of some other group ends the spotlight too. The flag is cleared before the event goes out,
// so a handler that leads back here cannot announce the end twice.
void PanelGame::OnClusterPopped(const BallsEffect& tier) {
    if (joinSpotlightUp_) {
        joinSpotlightUp_ = false;
        LevelEvents::Get().joinSpotlightDone.Invoke();
    }
    if (TumbleMode* t = tumble()) t->OnPopped(tier);
}

// Classic play has no charges and always allows the press. In Tumble the charge is looked up by
// the button object's name, so renaming that object in the template breaks both this and
// spendPowerUp.
bool PanelGame::mayUsePowerUp(const Ref<Button>& button) {
    TumbleMode* t = tumble();
    if (!t) return true;
    Button* b = button.get();
    return b && !hasEnd && t->MayUse(b->gameObject()->name());
}

void PanelGame::spendPowerUp(const Ref<Button>& button) {
    if (TumbleMode* t = tumble())
        if (Button* b = button.get()) t->Spend(b->gameObject()->name());
}

// True means Tumble has dealt with the press; false leaves the classic caller to decide for
// itself.
bool PanelGame::refuseEmpty() {
    TumbleMode* t = tumble();
    if (!t) return false;
    t->Refuse();
    return true;
}

void PanelGame::StartGame() {
    // A start or a revival resets the running score and may advance the tutorial: one change.
    SettingsBatch batch;
    // Must come before initLevel, since it works on the old board and the old ball list, which the
    // set-up replaces.
    leaveAttempt();
    try {
        initLevel();
    } catch (const std::exception& e) {
        // initLevel can throw after it has begun the attempt, for instance when buildBoard finds
        // no layout with balls, so the attempt is closed again. The null level data and hasEnd set
        // below then keep CheckGameOver, Finish and LevelFinished from acting.
        attempt_.Leave();
        // No board, no level: an empty board would count as cleared and be stored as a win.
        int level = mathf::SaturatingAdd(ProgressLevel(), 1);
        curLvData = nullptr;
        mLeftBalls.clear();
        hasEnd = true;
        Log::Error("level " + std::to_string(level) + " cannot be set up: " + e.what() +
                   "; back to the menu");
        LevelEvents::Get().setUpFailed.Invoke();
        return;
    }
    // Tumble has how-to cards of its own, due when its first level first opens.
    if (tumble() && ProgressLevel() == 0 && Settings::Get().GetInt(kTumbleGuideKey, 0) == 0) {
        attempt_.Delay(2.0f, [] { LevelEvents::Get().tumbleGuideDue.Invoke(); });
        Settings::Get().SetInt(kTumbleGuideKey, 1);
    }
    // The how-to-play sheet is about the classic board.
    if (!tumble() && curLvData->Level() == 1 && PlayerData::I().Guide() == 1) {
        attempt_.Delay(2.0f, [] { LevelEvents::Get().guideDue.Invoke(); });
        PlayerData::I().SetGuide(2);
    }
}

void PanelGame::leaveAttempt() {
    // Goes first: ShowScoreText returns early once the attempt is not live, so balls stopped or
    // destroyed further down cannot add to a score.
    attempt_.Leave();
    joinSpotlightDue_ = false;
    if (joinSpotlightUp_) {
        joinSpotlightUp_ = false;
        LevelEvents::Get().joinSpotlightDone.Invoke();
    }
    // Uses tumble_ and not tumble(), so a Tumble part that has just been switched off still loses
    // its kept tap and its waiting state.
    if (TumbleMode* t = tumble_.get()) {
        t->DropKeptTap();
        t->SetWaiting(false);
    }
    if (propIcon || armedButton_) putBack();
    // The sequence is stopped before stopChain tidies up, so no later step of it runs on a chain
    // already cleared.
    if (chain_) world().StopSequence(chain_);
    chain_ = {};
    stopChain();
    if (isFreshing) {
        isFreshing = false;
        for (auto& r : mLeftBalls)
            if (Ball* b = r.get())
                if (Image* img = b->image.get()) img->material = nullptr;
    }
    // Score labels hang under the canvas, not under the board, so replacing the board would not
    // remove them.
    for (auto& l : flying_)
        if (GameObject* g = l.get()) world().Destroy(g);
    flying_.clear();
    // The step that hides a badge after a second was dropped with the attempt, so badges still
    // showing are hidden here.
    if (GameObject* badges = gameObject()->Find("assess"))
        for (int i = 0; i < badges->childCount(); ++i) badges->GetChild(i)->SetActive(false);
    // Walks the board and not mLeftBalls, because endLevel empties that list while the swept balls
    // are still waiting to go.
    if (GameObject* board = ballsParent.get())
        for (Ball* b : board->GetComponentsInChildren<Ball>(true)) b->Abandon();
}

// Throws when there is no level data, no level root or no usable layout; StartGame catches this
// and reports the failed set-up. hasEnd is cleared as the last step on both paths, so the end
// check stays off until the level is ready.
void PanelGame::initLevel() {
    TumbleMode* tm = tumble();
    curLvData = tm ? tm->GetLevel(ProgressLevel()) : gm().GetLevel(ProgressLevel());
    if (!curLvData) throw std::runtime_error("no level to set up: the level table is empty");
    if (Text* t = mLevelText.get())
        t->text = i18n::t("level_short", std::to_string(curLvData->Level()));
    if (Text* t = mGoalAmount.get()) t->text = std::to_string(curLvData->Target_Score());
    // A count still running from the previous run would overwrite the banked score shown.
    if (counting_) counting_->Kill();
    if (Text* t = mNowAmount.get()) t->text = std::to_string(BankedScore());

    GameObject* root = mLevelRoot.get();
    if (!root) throw std::runtime_error("PanelGame has no mLevelRoot");
    // The old board goes while no attempt is live: a cluster still popping on it scores
    // nothing on the new one.
    if (root->childCount() > 0) world().DestroyImmediate(root->GetChild(0));
    attempt_.Begin();

    if (tm) {
        // Tumble deals into its jar; the balls join the list as they drop in. Each set-up is a
        // new attempt from the charges in the bank.
        tm->BeginAttempt();
        setRunningScore(BankedScore());
        startScore_ = BankedScore();
        ballsParent = Ref<GameObject>(tm->MakeBoard(root, *curLvData));
        mLeftBalls.clear();
        tm->RefreshButtons();
        LevelEvents::Get().setUp.Invoke(curLvData->Level(), curLvData->Target_Score());
        // mLeftBalls is still empty at this point, and an end check on an empty list finds no
        // move. The ten seconds give balls time to drop in and join it.
        nextCheckTime = now() + 10.0f;
        hasEnd = false;
        return;
    }
    mLeftBalls.clear();
    ballsParent = Ref<GameObject>(buildBoard(*root));
    // Only once there is a board: a level that cannot be set up stores nothing.
    setRunningScore(BankedScore());
    startScore_ = BankedScore();

    InitBalls();
    nextCheckTime = now() + 10.0f;
    hasEnd = false;
}

// Tries the level's own layout, then the default one. The named layout is passed over when
// Random_Ball is 1, since the colours are then dealt by rate. `why` holds the latest failure and
// becomes the exception text if nothing could be built.
GameObject* PanelGame::buildBoard(GameObject& root) {
    const std::string where = "level " + std::to_string(curLvData->Level());
    std::vector<std::pair<std::string, std::shared_ptr<Prefab>>> layouts;
    const std::string& name = curLvData->Prefab_Name();
    if (curLvData->Random_Ball() != 1 && !name.empty()) {
        try {
            // A refused name (one that leaves the assets) is told with the level it belongs to.
            Resources::Resolve("Prefabs/UI/level/" + name, {".json"});
            if (auto p = Resources::LoadPrefab("Prefabs/UI/level/" + name))
                layouts.emplace_back("'" + name + "'", p);
        } catch (const std::exception& e) {
            Log::Error(where + ": layout '" + name + "' refused (" + e.what() +
                       "); the default layout is used");
        }
    }
    if (mDefaultLevel) layouts.emplace_back("the default layout", mDefaultLevel);
    std::string why = "PanelGame has no mDefaultLevel layout";
    for (auto& [label, layout] : layouts) {
        try {
            GameObject* board = world().Instantiate(*layout, &root);
            // A board without balls is rejected, because it would count as cleared and pay the
            // full bonus.
            if (!board->GetComponentsInChildren<Ball>(false).empty()) return board;
            world().DestroyImmediate(board);
            why = "layout " + label + " holds no balls";
        } catch (const std::exception& e) {
            why = "layout " + label + " cannot be built: " + e.what();
        }
        // Compares addresses to see whether another layout follows. The last failure is not logged
        // here but travels in the exception, which StartGame logs.
        if (&layout != &layouts.back().second)
            Log::Error(where + ": " + why + "; trying the default");
    }
    throw std::runtime_error(why);
}

void PanelGame::InitBalls() {
    mLeftBalls.clear();
    for (Ball* b : ballsParent->GetComponentsInChildren<Ball>(false)) mLeftBalls.emplace_back(b);

    // Rates are rounded down and may add up to less than 100, so some balls can be left without a
    // colour; those become RED. Without random dealing each ball keeps the colour its layout gave
    // it.
    if (curLvData->Random_Ball() == 1) {
        std::vector<Ball*> pool;
        for (auto& r : mLeftBalls) pool.push_back(r.get());
        int count[kBallTypeCount];
        for (int c = 0; c < kBallTypeCount; ++c) count[c] = getLevelBallCount(*curLvData, c);
        deal(std::move(pool), count, BallType::RED);
    } else {
        for (auto& r : mLeftBalls) r->Init(r->ballType);
    }
    for (auto& r : mLeftBalls)
        if (Image* img = r->image.get()) img->material = nullptr;

    LevelEvents::Get().setUp.Invoke(curLvData->Level(), curLvData->Target_Score());
}

// A rate is a percentage of GameManager::BallsCount, rounded down: were that 110, a rate of 33
// would give 3630 / 100 = 36 balls. The result is clamped, so a negative rate gives 0 and one
// above 100 gives BallsCount. An unknown index gives 0.
int32_t PanelGame::getLevelBallCount(const LevelsData& lvData, int idx) {
    int32_t rate = 0;
    switch (idx) {
        case 0:
            rate = lvData.Rate0();
            break;
        case 1:
            rate = lvData.Rate1();
            break;
        case 2:
            rate = lvData.Rate2();
            break;
        case 3:
            rate = lvData.Rate3();
            break;
        case 4:
            rate = lvData.Rate4();
            break;
        default:
            rate = 0;
    }
    // Wide arithmetic: a rate is checked when the table is read, but a count must never wrap.
    int64_t n = static_cast<int64_t>(rate) * GameManager::BallsCount / 100;
    return static_cast<int32_t>(std::clamp<int64_t>(n, 0, GameManager::BallsCount));
}

void PanelGame::ResetNextCheckTime(float time) {
    nextCheckTime = now() + time;
}

// ------------------------------------------------------------------ per frame

void PanelGame::Update() {
    // A kept tap goes before the end check: the settled pile it waited for may hold a move.
    applyKeptTap();
    if (TumbleMode* t = tumble();
        t && joinSpotlightDue_ && !hasEnd && !propIcon && gm().canPlay && BoardSettled()) {
        // The request is used up by a single try, even when no joining ball is found. Until then
        // it waits for a settled board with input free and no power-up being aimed.
        joinSpotlightDue_ = false;
        if (Ball* b = t->JoiningBall(mLeftBalls, gm().mHitDistance)) {
            joinSpotlightUp_ = true;
            LevelEvents::Get().joinSpotlight.Invoke(b->gameObject());
        }
    }
    CheckGameOver();
    aim();
    IsUsingFresh();
}

// The bonus falls faster the more balls remain: 0 left pays 1150, 1 pays 1110, 5 pays 850 and 10
// pays 300. The cap holds it at 160 from 11 balls up; uncapped, 13 balls would give -150.
int32_t PanelGame::BonusFor(int remaining) {
    int m = std::min(remaining, 11);
    return 1150 - 35 * m - 5 * m * m;
}

void PanelGame::CheckGameOver() {
    if (!curLvData || !(now() > nextCheckTime) || hasEnd || waitSameLighting || !gm().canPlay)
        return;
    // Tested before the timer is pushed on, so a moving pile is looked at again next frame and not
    // two seconds later.
    if (!BoardSettled()) return;
    nextCheckTime = now() + 2.0f;
    TumbleMode* t = tumble();
    for (auto& r : mLeftBalls) {
        Ball* b = r.get();
        if (!b) continue;
        std::vector<Ball*> cluster;
        b->getHitBalls(*b->gameObject(), cluster);
        // Two touching balls make a move, so the first such cluster ends the search. It also
        // withdraws the waiting state, as a pile that has shifted may offer a move again.
        if (cluster.size() >= 2) {
            if (t) t->SetWaiting(false);
            return;
        }
    }
    dropDead(mLeftBalls);
    // Tumble: charges still in hand that could act are the player's to use or to let go.
    if (t && t->UsableCharge(static_cast<int>(mLeftBalls.size()))) {
        t->SetWaiting(true);
        return;
    }
    endLevel();
}

// Ends the level without looking for moves or waiting for the timer. The hasEnd test makes a
// second press do nothing, so the bonus cannot be paid twice.
void PanelGame::Finish() {
    TumbleMode* t = tumble();
    if (!t || !curLvData || hasEnd) return;
    if (propIcon) {
        disarm();
        gm().canPlay = true;
    }
    dropDead(mLeftBalls);
    endLevel();
}

// Expects dead entries to have been dropped already. The bonus label starts from the last ball in
// the list, or from 'flyPoint' when the board is empty.
void PanelGame::endLevel() {
    if (TumbleMode* t = tumble()) t->EndDecided();
    remainBallsCount = static_cast<int32_t>(mLeftBalls.size());
    int32_t bonus = BonusFor(remainBallsCount);
    const GameObject* fly = nullptr;
    if (remainBallsCount == 0) {
        fly = gameObject()->Find("flyPoint");
        if (!fly) throw std::runtime_error("PanelGame has no child 'flyPoint'");
    } else {
        fly = mLeftBalls.back()->gameObject();
    }
    ShowScoreText(bonus, *fly);
    remainBallsScore = bonus;

    // Balls go one after another: three of them at 0.1, 0.15 and 0.2 s, leaving d at 0.25 and the
    // result at 1.85 s. That is at least 1.7 s even with no balls, longer than the bonus label's 1
    // s flight, so LevelFinished reads a score that includes the bonus. Keep this order when
    // changing either time.
    auto sweep = bareEffect("Sounds/bubble4");
    float d = 0.1f;
    for (auto& r : mLeftBalls) {
        r->effect = sweep;
        world().Destroy(r->gameObject(), d);
        d += 0.05f;
    }
    mLeftBalls.clear();
    hasEnd = true;

    Ref<PanelGame> self(this);
    attempt_.Delay(d + 1.6f, [self] {
        if (PanelGame* p = self.get()) p->LevelFinished();
    });
    play("end");
    if (auto fx = Resources::LoadPrefab("Prefabs/Particle/ParticleEnd"))
        world().Destroy(world().Instantiate(*fx, gameObject()), 2.0f);
}

void PanelGame::KeepTap(const Ball& under) {
    TumbleMode* t = tumble();
    if (!t || hasEnd || !gm().canPlay) return;
    // The pointer where it is over the ball, else (a key's or a tool's tap) the ball's centre.
    Vec3 at = under.gameObject()->position();
    Camera* cam = Camera::main();
    Vec2 screen = Input::mousePosition();
    Vec3 pointer = cam ? cam->ScreenToWorldPoint(screen) : Vec3{screen.x, screen.y, 0};
    // The limit is 64 canvas units turned into world units. The ball's own depth is kept, since
    // the pointer has none that matters here.
    if (Vec2::Distance(pointer.xy(), at.xy()) < 64 * Canvas::kWorldPerUnit)
        at = {pointer.x, pointer.y, at.z};
    // A plain rescale that serves when there is no canvas rect; otherwise the rect's own transform
    // gives the point. The tap is kept in both canvas and world coordinates.
    Vec2 canvasPoint = at.xy() * (1.0f / Canvas::kWorldPerUnit);
    if (GameObject* rect = gm().canvasRect.get()) {
        Vec3 local = rect->InverseTransformPoint(at);
        canvasPoint = local.xy();
    }
    t->KeepTap(canvasPoint, at);
}

void PanelGame::applyKeptTap() {
    TumbleMode* t = tumble();
    if (!t || !t->hasKeptTap()) return;
    if (hasEnd || !curLvData) return t->DropKeptTap();
    // An armed power-up took the pointer: the tap is not the player's choice any more.
    if (propIcon) return t->DropKeptTap();
    // Unlike the cases above, this keeps the tap for a later frame, because input or the pile may
    // yet become free.
    if (!gm().canPlay || !BoardSettled()) return;
    if (Ball* b = t->TakeKeptTap(mLeftBalls)) b->Tap();
}

void PanelGame::LevelFinished() {
    if (!curLvData) return;
    // Reaching the target exactly wins. The running score includes what was banked before, so the
    // target is measured against the total and not this level's share.
    if (RunningScore() >= curLvData->Target_Score()) {
        if (TumbleMode* t = tumble()) {
            t->Won(RunningScore(), curLvData->Target_Score());
        } else {
            auto& pd = PlayerData::I();
            // Progress is stored before the half-second wait, so leaving during that wait does not
            // lose the win. The saturating add keeps the level number from wrapping.
            pd.SetProgress(mathf::SaturatingAdd(pd.CurrLevel(), 1), pd.ScoreTemp());
        }
        attempt_.Delay(0.5f, [] { LevelEvents::Get().won.Invoke(); });
    } else {
        if (TumbleMode* t = tumble()) t->Lost();
        attempt_.Delay(0.5f, [] { LevelEvents::Get().lost.Invoke(); });
    }
}

// ------------------------------------------------------------------ score and badges

void PanelGame::ShowScoreText(int32_t score, const GameObject& flyPoint) {
    // A ball of a left attempt going (its board replaced, the level left) scores nothing.
    if (!attempt_.live()) return;
    auto prefab = Resources::LoadPrefab("UI/ScoreEffect");
    if (!prefab) throw std::runtime_error("score label template 'UI/ScoreEffect' not found");
    GameObject* canvas = gm().canvas.get();
    GameObject* label = world().Instantiate(*prefab, canvas);
    label->setPosition(flyPoint.position());
    // The label's text is on its root; a template with it on a child works as well.
    auto texts = label->GetComponentsInChildren<Text>(true);
    Text* text = texts.empty() ? nullptr : texts.front();
    if (text) text->text = "+" + std::to_string(score);

    Text* counter = mNowAmount.get();
    if (!counter || !counter->gameObject()->parent())
        throw std::runtime_error("PanelGame has no mNowAmount under a parent");
    Vec3 target = counter->gameObject()->parent()->position();
    Ref<PanelGame> self(this);
    Ref<GameObject> labelRef(label);
    std::erase_if(flying_, [](const Ref<GameObject>& r) { return !r; });
    flying_.push_back(labelRef);
    // The score is added when the label lands, not when it is launched. Being scoped to the
    // attempt, a label that outlives its level credits nothing to the next one.
    auto credit = attempt_.Scoped([self, score] {
        if (PanelGame* p = self.get()) {
            p->setRunningScore(mathf::SaturatingAdd(p->RunningScore(), score));
            int running = p->RunningScore();
            // tempScoreCurrent is the total the counter last set out for. If the score did not
            // change, as when the saturating add is at its ceiling, no count is started.
            if (p->tempScoreCurrent != running) {
                Ref<Text> shown = p->mNowAmount;
                p->counting_ = TweenManager::Int64(
                    p->tempScoreCurrent, running, 1.5f,
                    [shown](int64_t v) {
                        if (Text* t = shown.get()) t->text = std::to_string(v);
                    },
                    shown ? shown->gameObject() : nullptr);
                p->counting_->SetEase(Ease::Linear);
                p->tempScoreCurrent = running;
            }
        }
    });
    // Holds the label by Ref, since leaveAttempt may destroy it in mid-flight.
    TweenManager::Move(label, target, 1.0f)->SetEase(Ease::Flash).OnComplete([credit, labelRef] {
        credit();
        if (GameObject* g = labelRef.get()) World::Get().Destroy(g);
    });
}

// effName must match a child of 'assess', otherwise this throws. The hiding step belongs to the
// attempt, and leaveAttempt hides the badge if that step is dropped.
void PanelGame::ShowEraseEffectUI(const std::string& effName) {
    GameObject* badge = gameObject()->Find("assess/" + effName);
    if (!badge) throw std::runtime_error("PanelGame has no badge 'assess/" + effName + "'");
    badge->SetActive(true);
    // A small pop as it appears; the badge's own scale is where it settles.
    badge->setLocalScale({0.6f, 0.6f, 1});
    TweenManager::Scale(badge, {1, 1, 1}, 0.25f)->SetEase(Ease::OutCubic);
    Ref<GameObject> ref(badge);
    attempt_.Delay(1.0f, [ref] {
        if (GameObject* g = ref.get()) g->SetActive(false);
    });
}

// ------------------------------------------------------------------ template

void PanelGame::Deserialize(const Json& j, LoadContext& ctx) {
    // The keys must match the names in the panel's template. Run state such as scores, flags and
    // the ball list is not read here; set-up and play fill it.
    ctx.read(j, "mGoalAmount", mGoalAmount);
    ctx.read(j, "mNowAmount", mNowAmount);
    ctx.read(j, "mLevelText", mLevelText);
    ctx.read(j, "mBtnBomb", mBtnBomb);
    ctx.read(j, "mBtnFresh", mBtnFresh);
    ctx.read(j, "mBtnSame", mBtnSame);
    ctx.read(j, "mBtnAll", mBtnAll);
    ctx.read(j, "mBtnPause", mBtnPause);
    ctx.read(j, "mLevelRoot", mLevelRoot);
    ctx.read(j, "mDefaultLevel", mDefaultLevel);
}

// Dividing by the canvas factor leaves the board's own scale: a world scale of 0.75 *
// kWorldPerUnit gives 0.75. The sign is dropped, and a missing root or a scale near zero gives 1,
// so distances multiplied by it do not collapse to nothing.
float PanelGame::BoardScale() const {
    const GameObject* root = mLevelRoot.get();
    if (!root) return 1.0f;
    float s = std::fabs(root->lossyScale().x) / Canvas::kWorldPerUnit;
    return s > 1e-4f ? s : 1.0f;
}

float PanelGame::CurrentBoardScale() {
    PanelGame* pg = Instance();
    return pg ? pg->BoardScale() : 1.0f;
}

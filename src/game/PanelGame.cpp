#include "game/PanelGame.h"

#include <algorithm>
#include <stdexcept>

#include "game/Ball.h"
#include "game/GameManager.h"
#include "game/LevelEvents.h"
#include "game/LightingHandle.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/TweenManager.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Material.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "player/PlayerData.h"
#include "services/AudioManager.h"
#include "services/DelayedActions.h"
#include "services/VibrateTool.h"

REGISTER_COMPONENT(PanelGame);

namespace {
std::shared_ptr<Sound> play(const std::string& name, bool loop = false) {
    return AudioManager::Main()->PlayNewSound(name, loop, false, nullptr);
}
float now() {
    return static_cast<float>(World::Get().time());
}
GameManager& gm() {
    GameManager* g = GameManager::Instance();
    if (!g) throw std::runtime_error("PanelGame needs the scene's GameManager");
    return *g;
}
void dropDead(std::vector<Ref<Ball>>& balls) {
    std::erase_if(balls, [](const Ref<Ball>& r) { return !r; });
}
// A record that only plays a clip: the end sweep and the lightning chain pop balls with it.
std::shared_ptr<BallsEffect> bareEffect(const std::string& clipPath) {
    auto fx = std::make_shared<BallsEffect>();
    fx->clip = AudioClip::Load(clipPath);
    return fx;
}
}  // namespace

// ------------------------------------------------------------------ set-up

void PanelGame::Awake() {
    auto bind = [this](const Ref<Button>& b, void (PanelGame::*fn)()) {
        if (Button* btn = b.get()) {
            Ref<PanelGame> self(this);
            btn->AddListener([self, fn] {
                if (PanelGame* p = self.get()) (p->*fn)();
            });
        }
    };
    if (Button* pause = mBtnPause.get())
        pause->AddListener([] {
            play("tap");
            LevelEvents::Get().pauseAsked.Invoke();
        });
    bind(mBtnBomb, &PanelGame::OnClickBtnBomb);
    bind(mBtnFresh, &PanelGame::OnClickBtnFresh);
    bind(mBtnSame, &PanelGame::OnClickBtnSame);
    bind(mBtnAll, &PanelGame::OnClickBtnAll);
}

void PanelGame::StartGame() {
    initLevel();
    if (curLvData->Level() == 1 && PlayerData::I().Guide() == 1) {
        DelayedActions::Delay(2.0f, [] { LevelEvents::Get().guideDue.Invoke(); });
        PlayerData::I().SetGuide(2);
    }
}

void PanelGame::initLevel() {
    auto& pd = PlayerData::I();
    curLvData = gm().GetLevel(pd.CurrLevel());
    if (!curLvData) throw std::runtime_error("no level to set up: the level table is empty");
    if (Text* t = mLevelText.get()) t->text = "LV:" + std::to_string(curLvData->Level());
    if (Text* t = mGoalAmount.get()) t->text = std::to_string(curLvData->Target_Score());
    // A count still running from the previous run would overwrite the banked score shown.
    if (counting_) counting_->Kill();
    if (Text* t = mNowAmount.get()) t->text = std::to_string(pd.Score());
    pd.SetScoreTemp(pd.Score());

    GameObject* root = mLevelRoot.get();
    if (!root) throw std::runtime_error("PanelGame has no mLevelRoot");
    if (root->childCount() > 0) world().DestroyImmediate(root->GetChild(0));

    std::shared_ptr<Prefab> layout = mDefaultLevel;
    if (curLvData->Random_Ball() != 1 && !curLvData->Prefab_Name().empty())
        if (auto p = Resources::LoadPrefab("Prefabs/UI/level/" + curLvData->Prefab_Name()))
            layout = p;
    if (!layout) throw std::runtime_error("PanelGame has no mDefaultLevel layout");
    ballsParent = Ref<GameObject>(world().Instantiate(*layout, root));

    InitBalls();
    nextCheckTime = now() + 10.0f;
    hasEnd = false;
}

void PanelGame::InitBalls() {
    mLeftBalls.clear();
    for (Ball* b : ballsParent->GetComponentsInChildren<Ball>(false)) mLeftBalls.emplace_back(b);

    if (curLvData->Random_Ball() == 1) {
        std::vector<Ball*> pool;
        for (auto& r : mLeftBalls) pool.push_back(r.get());
        for (int c = 0; c < kBallTypeCount; ++c) {
            int k = getLevelBallCount(*curLvData, c);
            for (int i = 0; i < k && !pool.empty(); ++i) {
                int idx = Random::Range(0, static_cast<int>(pool.size()));
                pool[idx]->Init(static_cast<BallType>(c));
                pool.erase(pool.begin() + idx);
            }
        }
        for (Ball* b : pool) b->Init(BallType::RED);
    } else {
        for (auto& r : mLeftBalls) r->Init(r->ballType);
    }
    for (auto& r : mLeftBalls)
        if (Image* img = r->image.get()) img->material = nullptr;

    LevelEvents::Get().setUp.Invoke(curLvData->Level(), curLvData->Target_Score());
}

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
    return rate * GameManager::BallsCount / 100;
}

void PanelGame::ResetNextCheckTime(float time) {
    nextCheckTime = now() + time;
}

// ------------------------------------------------------------------ per frame

void PanelGame::Update() {
    CheckGameOver();
    aim();
    IsUsingFresh();
}

int32_t PanelGame::BonusFor(int remaining) {
    int m = std::min(remaining, 11);
    return 1150 - 35 * m - 5 * m * m;
}

void PanelGame::CheckGameOver() {
    if (!(now() > nextCheckTime) || hasEnd || waitSameLighting || !gm().canPlay) return;
    nextCheckTime = now() + 2.0f;
    for (auto& r : mLeftBalls) {
        Ball* b = r.get();
        if (!b) continue;
        std::vector<Ball*> cluster;
        b->getHitBalls(*b->gameObject(), cluster);
        if (cluster.size() >= 2) return;
    }

    dropDead(mLeftBalls);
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
    DelayedActions::Delay(d + 1.6f, [self] {
        if (PanelGame* p = self.get()) p->LevelFinished();
    });
    play("end");
    if (auto fx = Resources::LoadPrefab("Prefabs/Particle/ParticleEnd"))
        world().Destroy(world().Instantiate(*fx, gameObject()), 2.0f);
}

void PanelGame::LevelFinished() {
    auto& pd = PlayerData::I();
    if (pd.ScoreTemp() >= curLvData->Target_Score()) {
        pd.SetCurrLevel(pd.CurrLevel() + 1);
        pd.SetScore(pd.ScoreTemp());
        DelayedActions::Delay(0.5f, [] { LevelEvents::Get().won.Invoke(); });
    } else {
        DelayedActions::Delay(0.5f, [] { LevelEvents::Get().lost.Invoke(); });
    }
}

// ------------------------------------------------------------------ score and badges

void PanelGame::ShowScoreText(int32_t score, const GameObject& flyPoint) {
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
    TweenManager::Move(label, target, 1.0f)
        ->SetEase(Ease::Flash)
        .OnComplete([self, labelRef, score] {
            auto& pd = PlayerData::I();
            pd.SetScoreTemp(pd.ScoreTemp() + score);
            if (PanelGame* p = self.get()) {
                if (p->tempScoreCurrent != pd.ScoreTemp()) {
                    Ref<Text> shown = p->mNowAmount;
                    p->counting_ = TweenManager::Int64(
                        p->tempScoreCurrent, pd.ScoreTemp(), 1.5f,
                        [shown](int64_t v) {
                            if (Text* t = shown.get()) t->text = std::to_string(v);
                        },
                        shown ? shown->gameObject() : nullptr);
                    p->counting_->SetEase(Ease::Linear);
                    p->tempScoreCurrent = pd.ScoreTemp();
                }
            }
            if (GameObject* g = labelRef.get()) World::Get().Destroy(g);
        });
}

void PanelGame::ShowEraseEffectUI(const std::string& effName) {
    GameObject* badge = gameObject()->Find("assess/" + effName);
    if (!badge) throw std::runtime_error("PanelGame has no badge 'assess/" + effName + "'");
    badge->SetActive(true);
    // A small pop as it appears; the badge's own scale is where it settles.
    badge->setLocalScale({0.6f, 0.6f, 1});
    TweenManager::Scale(badge, {1, 1, 1}, 0.25f)->SetEase(Ease::OutCubic);
    Ref<GameObject> ref(badge);
    DelayedActions::Delay(1.0f, [ref] {
        if (GameObject* g = ref.get()) g->SetActive(false);
    });
}

// ------------------------------------------------------------------ power-ups

namespace {
// The icon copy must never hide the ball under it from the pointer.
void noPointerHits(GameObject* g) {
    for (Graphic* gr : g->GetComponentsInChildren<Graphic>(true)) gr->raycastTarget = false;
}
}  // namespace

void PanelGame::OnClickBtnBomb() {
    play("tap");
    GameObject* first = mBtnBomb ? mBtnBomb->gameObject()->GetChild(0) : nullptr;
    if (!first) throw std::runtime_error("mBtnBomb has no icon child");
    GameObject* icon = world().Instantiate(*first, gameObject());
    propIcon = Ref<GameObject>(icon);
    noPointerHits(icon);
    propType = 1;
    gm().canPlay = false;
}

void PanelGame::OnClickBtnSame() {
    play("tap");
    GameObject* first = mBtnSame ? mBtnSame->gameObject()->GetChild(0) : nullptr;
    if (!first) throw std::runtime_error("mBtnSame has no icon child");
    GameObject* icon = world().Instantiate(*first, gameObject());
    propIcon = Ref<GameObject>(icon);
    noPointerHits(icon);
    propType = 3;
    gm().canPlay = false;
}

void PanelGame::aim() {
    GameObject* icon = propIcon.get();
    if (!icon) return;
    Vec2 p;
    if (GameObject* rect = gm().canvasRect.get())
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, Input::mousePosition(),
                                                                     Camera::main(), p))
            icon->setAnchoredPosition(p);
    if (Input::GetMouseButtonDown(0)) {
        if (propType == 3)
            UsingSame();
        else if (propType == 1)
            UsingBomb();
    }
}

void PanelGame::UsingBomb() {
    GameManager& g = gm();
    GameObject* icon = propIcon.get();
    auto dropIcon = [&] {
        if (icon) world().Destroy(icon);
        propIcon.reset();
    };
    if (!g.propInBall) {
        g.canPlay = true;
        dropIcon();
        return;
    }
    Vec2 at = icon->position().xy();
    std::vector<Ball*> hits;
    auto copy = mLeftBalls;
    for (auto& r : copy) {
        Ball* b = r.get();
        if (!b) continue;
        if (Vec2::Distance(b->gameObject()->position().xy(), at) < 1.5f) {
            std::erase(mLeftBalls, r);
            hits.push_back(b);
            if (Image* img = b->image.get()) img->color = Color{0, 0, 0, 1};
        }
    }
    if (hits.empty()) {
        dropIcon();
        g.canPlay = true;
        return;
    }
    ShowScoreText(20 * static_cast<int32_t>(hits.size()), *hits.back()->gameObject());
    play("bubble5");
    for (Ball* b : hits) {
        b->eraseType = 1;
        world().Destroy(b->gameObject(), 0.1f);
    }
    VibrateTool::Vibrate(200);
    nextCheckTime = now() + 1.1f;
    DelayedActions::Delay(1.1f, [] {
        if (GameManager* m = GameManager::Instance()) m->canPlay = true;
    });
    play("bomb");
    dropIcon();
}

void PanelGame::UsingSame() {
    chain_ = StartCoroutine(StartLightingSame());
    if (GameObject* icon = propIcon.get()) world().Destroy(icon);
    propIcon.reset();
}

Sequence PanelGame::StartLightingSame() {
    GameManager& g = gm();
    Ball* start = g.propInBall.get();
    if (!start) {
        g.canPlay = true;
        co_return;
    }
    auto copy = mLeftBalls;
    std::vector<Ref<Ball>> chain{Ref<Ball>(start)};
    BallType colour = start->ballType;
    std::erase(copy, chain.front());
    std::erase(mLeftBalls, chain.front());
    for (auto& r : copy)
        if (Ball* b = r.get(); b && b->ballType == colour) {
            std::erase(mLeftBalls, r);
            chain.push_back(r);
        }

    auto record = bareEffect("Sounds/bubble4");
    play("lighting");
    waitSameLighting = true;
    auto linePrefab = Resources::LoadPrefab("Prefabs/Particle/sameLighting");
    for (size_t k = 0; k < chain.size(); ++k) {
        Ball* b = chain[k].get();
        if (b) b->effect = record;
        if (k + 1 == chain.size()) break;
        Ball* next = chain[k + 1].get();
        // A ball removed meanwhile (the level was set up again) draws no line.
        if (!linePrefab || !b || !next) continue;
        GameObject* lineObj = world().Instantiate(*linePrefab, gameObject());
        LightingHandle* line = lineObj->GetComponent<LightingHandle>();
        if (!line)
            throw std::runtime_error("'Prefabs/Particle/sameLighting' has no LightingHandle");
        for (GameObject* end : {line->point1.get(), line->point2.get()}) {
            if (!end)
                throw std::runtime_error("'Prefabs/Particle/sameLighting' needs point1 and point2");
            end->SetParent(gameObject(), true);
            end->setPosition(b->gameObject()->position());
        }
        line->nextPoint = next->gameObject()->position();
        Ref<LightingHandle> lineRef(line);
        lines.push_back(lineRef);
        while (lineRef && !lineRef->isDone) co_await NextFrame{};
    }
    co_await WaitSeconds{0.3f};

    Ball* last = chain.back().get();
    if (last) ShowScoreText(20 * static_cast<int32_t>(chain.size()), *last->gameObject());
    for (auto& r : chain)
        if (Ball* b = r.get()) {
            b->eraseType = 3;
            world().Destroy(b->gameObject());
        }
    VibrateTool::Vibrate(200);
    for (auto& l : lines)
        if (LightingHandle* h = l.get()) world().Destroy(h->gameObject());
    lines.clear();
    waitSameLighting = false;
    g.canPlay = true;
    nextCheckTime = now() + 2.0f;
}

void PanelGame::OnDisable() {
    // Hiding the panel stops a running chain halfway; without this the game-over check
    // would wait for it for ever and its lines would stay on the board.
    if (waitSameLighting) stopChain();
}

void PanelGame::stopChain() {
    for (auto& l : lines)
        if (LightingHandle* h = l.get()) world().Destroy(h->gameObject());
    lines.clear();
    waitSameLighting = false;
}

void PanelGame::OnClickBtnFresh() {
    play("tap");
    if (isFreshing) return;
    propType = 2;
    if (auto fx = Resources::LoadPrefab("Prefabs/Particle/ParticleRefresh"))
        world().Destroy(world().Instantiate(*fx, gameObject()), 2.0f);
    Ref<PanelGame> self(this);
    DelayedActions::Delay(0.1f, [self] {
        if (PanelGame* p = self.get()) p->recolour();
    });
    freshInterval = 1.0f;
    isFreshing = true;
    for (auto& r : mLeftBalls)
        if (Ball* b = r.get())
            if (Image* img = b->image.get()) img->material = gm().freshMaterial;
    DelayedActions::Delay(0.4f, [self] {
        PanelGame* p = self.get();
        if (!p) return;
        for (auto& r : p->mLeftBalls)
            if (Ball* b = r.get())
                if (Image* img = b->image.get()) img->material = nullptr;
        p->isFreshing = false;
    });
    play("change");
}

void PanelGame::recolour() {
    dropDead(mLeftBalls);
    int count[kBallTypeCount] = {};
    for (auto& r : mLeftBalls) ++count[static_cast<int>(r->ballType)];
    std::vector<Ball*> pool;
    for (auto& r : mLeftBalls) pool.push_back(r.get());
    for (int c = 0; c < kBallTypeCount; ++c)
        for (int i = 0; i < count[c] && !pool.empty(); ++i) {
            int idx = Random::Range(0, static_cast<int>(pool.size()));
            pool[idx]->Init(static_cast<BallType>(c));
            pool.erase(pool.begin() + idx);
        }
    for (Ball* b : pool) b->Init(BallType::YELLOW);
}

void PanelGame::IsUsingFresh() {
    if (!isFreshing) return;
    if (Material* m = gm().freshMaterial.get()) m->SetFloat("_Interval", freshInterval);
    freshInterval -= 0.03f;
}

void PanelGame::OnClickBtnAll() {
    play("tap");
    GameManager& g = gm();
    g.canPlay = false;
    dropDead(mLeftBalls);
    int n = static_cast<int>(mLeftBalls.size());
    if (n == 0) {
        g.canPlay = true;
        return;
    }
    ShowScoreText(20 * n, *mLeftBalls.back()->gameObject());
    auto loop = play("bubble5", true);
    DelayedActions::Delay(std::max(n * 0.02f, 0.1f), [loop] {
        if (!loop) return;
        loop->PlayOrPause(false, loop->interrupts);
        // Nothing plays the paused loop again: release its output, or every clear-all would
        // leave one more sound and output behind for the rest of the run.
        loop->Finish();
    });
    float delay = 0.02f;
    for (int i = n - 1; i >= 0; --i) {
        Ball* b = mLeftBalls[i].get();
        b->eraseType = 4;
        world().Destroy(b->gameObject(), delay);
        delay += 0.02f;
    }
    VibrateTool::Vibrate(800);
    mLeftBalls.clear();
    float T = delay + 1.0f;
    nextCheckTime = now() + T;
    DelayedActions::Delay(T, [] {
        if (GameManager* m = GameManager::Instance()) m->canPlay = true;
    });
    play("allClear");
}

// ------------------------------------------------------------------ template

void PanelGame::Deserialize(const Json& j, LoadContext& ctx) {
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

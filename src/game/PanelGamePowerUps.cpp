// SPDX-License-Identifier: MIT
// The four power-ups of the level panel: bomb, refresh, same-colour lightning and clear-all.
// The set-up, the end check and the score labels are in PanelGame.cpp.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/Ball.h"
#include "game/GameManager.h"
#include "game/LightingHandle.h"
#include "game/PanelGame.h"
#include "game/TumbleMode.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Tween.h"
#include "platform/core/TweenManager.h"
#include "platform/core/World.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Material.h"
#include "platform/ui/RectTransformUtility.h"
#include "services/AudioManager.h"
#include "services/DelayedActions.h"
#include "services/VibrateTool.h"

namespace {
// The icon copy must never hide the ball under it from the pointer.
void noPointerHits(GameObject* g) {
    for (Graphic* gr : g->GetComponentsInChildren<Graphic>(true)) gr->raycastTarget = false;
}
}  // namespace

void PanelGame::arm(const Ref<Button>& button, const char* name, int32_t prop) {
    // Pressed again while it waits: put it back, and taps count again.
    if (propIcon && propType == prop) {
        play("tap");
        putBack();
        gm().canPlay = true;
        return;
    }
    // Arming costs nothing: the charge goes when the power-up acts on a ball.
    if (!mayUsePowerUp(button)) return;
    play("tap");
    // Another one was waiting: this one takes its place.
    if (propIcon) putBack();
    // A tap kept while the pile moved is not what the player means now.
    if (TumbleMode* t = tumble()) t->DropKeptTap();
    GameObject* first = button ? button->gameObject()->GetChild(0) : nullptr;
    if (!first) throw std::runtime_error(std::string(name) + " has no icon child");
    GameObject* icon = world().Instantiate(*first, gameObject());
    // At the button at once: on a phone the pointer does not move before the next tap.
    icon->setPosition(first->position());
    propIcon = Ref<GameObject>(icon);
    noPointerHits(icon);
    propType = prop;
    gm().canPlay = false;
    armedButton_ = button;
    if (Button* b = button.get()) {
        GameObject* g = b->gameObject();
        armedRestScale_ = g->localScale();
        g->setLocalScale({armedRestScale_.x * kArmedScale, armedRestScale_.y * kArmedScale, 1});
        if (Image* img = g->GetComponent<Image>()) {
            armedRestColor_ = img->color;
            img->color = kArmedColor;
        }
    }
}

Button* PanelGame::armedButton() const {
    return armedButton_.get();
}

void PanelGame::disarm() {
    if (GameObject* icon = propIcon.get()) world().Destroy(icon);
    propIcon.reset();
    restoreArmedButton();
}

void PanelGame::putBack() {
    // Arming took nothing (a Tumble charge goes only when the power-up acts): nothing to return.
    disarm();
}

void PanelGame::restoreArmedButton() {
    if (Button* b = armedButton_.get()) {
        GameObject* g = b->gameObject();
        g->setLocalScale(armedRestScale_);
        if (Image* img = g->GetComponent<Image>()) img->color = armedRestColor_;
    }
    armedButton_.reset();
}

void PanelGame::fadeIcon() {
    // A drop on nothing: the icon fades where it fell instead of vanishing unexplained.
    GameObject* icon = propIcon.get();
    propIcon.reset();
    restoreArmedButton();
    if (!icon) return;
    for (Graphic* g : icon->GetComponentsInChildren<Graphic>(true))
        TweenManager::Fade(g, 0, kDropFadeSeconds);
    TweenManager::Scale(icon, icon->localScale() * 0.6f, kDropFadeSeconds);
    world().Destroy(icon, kDropFadeSeconds);
}

bool PanelGame::pressOnPowerUpButton() const {
    Vec2 screen = Input::mousePosition();
    Camera* cam = Camera::main();
    Vec2 at = cam ? cam->ScreenToWorldPoint(screen).xy() : screen * Canvas::kWorldPerUnit;
    for (const Ref<Button>* r : {&mBtnBomb, &mBtnFresh, &mBtnSame, &mBtnAll, &mBtnPause})
        if (Button* b = r->get();
            b && b->gameObject()->activeInHierarchy() && b->gameObject()->ContainsWorldPoint(at))
            return true;
    return false;
}

void PanelGame::OnClickBtnBomb() {
    arm(mBtnBomb, "mBtnBomb", kPropBomb);
}

void PanelGame::OnClickBtnSame() {
    arm(mBtnSame, "mBtnSame", kPropSame);
}

void PanelGame::aim() {
    GameObject* icon = propIcon.get();
    if (!icon) return;
    Vec2 p;
    if (GameObject* rect = gm().canvasRect.get())
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, Input::mousePosition(),
                                                                     Camera::main(), p))
            icon->setAnchoredPosition(p);
    // A press on a power-up button is the button's: its click disarms or switches.
    if (Input::GetMouseButtonDown(0) && !pressOnPowerUpButton()) {
        if (propType == kPropSame)
            UsingSame();
        else if (propType == kPropBomb)
            UsingBomb();
    }
}

void PanelGame::UsingBomb() {
    GameManager& g = gm();
    GameObject* icon = propIcon.get();
    auto dropIcon = [&] {
        if (icon) world().Destroy(icon);
        propIcon.reset();
        restoreArmedButton();
    };
    if (!g.propInBall) {
        g.canPlay = true;
        fadeIcon();
        return;
    }
    Vec2 at = icon->position().xy();
    const float reach = BoardScale();
    std::vector<Ball*> hits;
    // One pass over the level's list, like a tap's: a search per hit ball would grow with
    // the square of the board.
    std::erase_if(mLeftBalls, [&](const Ref<Ball>& r) {
        Ball* b = r.get();
        if (!b || !(Vec2::Distance(b->gameObject()->position().xy(), at) < 1.5f * reach))
            return false;
        hits.push_back(b);
        if (Image* img = b->image.get()) img->color = Color{0, 0, 0, 1};
        return true;
    });
    if (hits.empty()) {
        fadeIcon();
        g.canPlay = true;
        return;
    }
    spendPowerUp(mBtnBomb);
    ShowScoreText(20 * static_cast<int32_t>(hits.size()), *hits.back()->gameObject());
    play("bubble5");
    for (Ball* b : hits) {
        b->eraseType = Ball::kEraseBomb;
        world().Destroy(b->gameObject(), 0.1f);
    }
    VibrateTool::Vibrate(200);
    nextCheckTime = now() + 1.1f;
    attempt_.Delay(1.1f, [] {
        if (GameManager* m = GameManager::Instance()) m->canPlay = true;
    });
    play("bomb");
    dropIcon();
}

void PanelGame::UsingSame() {
    bool onBall = static_cast<bool>(gm().propInBall);
    if (onBall) spendPowerUp(mBtnSame);
    chain_ = StartCoroutine(StartLightingSame());
    if (onBall)
        disarm();
    else
        fadeIcon();
}

Sequence PanelGame::StartLightingSame() {
    GameManager& g = gm();
    Ball* start = g.propInBall.get();
    if (!start) {
        g.canPlay = true;
        co_return;
    }
    std::vector<Ref<Ball>> chain{Ref<Ball>(start)};
    BallType colour = start->ballType;
    // The start, then every other ball of its colour in the list's order, out of the list in
    // one pass.
    std::erase_if(mLeftBalls, [&](const Ref<Ball>& r) {
        if (r == chain.front()) return true;
        Ball* b = r.get();
        if (!b || b->ballType != colour) return false;
        chain.push_back(r);
        return true;
    });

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
        line->maxDistanceDelta *= BoardScale();
        Ref<LightingHandle> lineRef(line);
        lines.push_back(lineRef);
        while (lineRef && !lineRef->isDone) co_await NextFrame{};
    }
    co_await WaitSeconds{0.3f};

    Ball* last = chain.back().get();
    if (last) ShowScoreText(20 * static_cast<int32_t>(chain.size()), *last->gameObject());
    for (auto& r : chain)
        if (Ball* b = r.get()) {
            b->eraseType = Ball::kEraseSame;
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
    // Hidden (the main menu, a level that cannot be set up): the level is left, and what it
    // had scheduled or running stops with it; a chain stopped halfway would otherwise keep
    // the game-over check waiting and its lines on the board.
    leaveAttempt();
}

void PanelGame::stopChain() {
    for (auto& l : lines)
        if (LightingHandle* h = l.get()) world().Destroy(h->gameObject());
    lines.clear();
    waitSameLighting = false;
}

void PanelGame::OnClickBtnFresh() {
    // A press while a refresh runs changes nothing and costs nothing.
    if (!isFreshing && !mayUsePowerUp(mBtnFresh)) return;
    dropDead(mLeftBalls);
    // Tumble: an empty jar has nothing to deal anew.
    if (!isFreshing && mLeftBalls.empty() && refuseEmpty()) return;
    play("tap");
    if (isFreshing) return;
    spendPowerUp(mBtnFresh);
    propType = kPropFresh;
    if (auto fx = Resources::LoadPrefab("Prefabs/Particle/ParticleRefresh"))
        world().Destroy(world().Instantiate(*fx, gameObject()), 2.0f);
    Ref<PanelGame> self(this);
    attempt_.Delay(0.1f, [self] {
        if (PanelGame* p = self.get()) p->recolour();
    });
    freshInterval = 1.0f;
    isFreshing = true;
    for (auto& r : mLeftBalls)
        if (Ball* b = r.get())
            if (Image* img = b->image.get()) img->material = gm().freshMaterial;
    attempt_.Delay(0.4f, [self] {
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
    // The same colours, dealt anew over the same balls.
    int count[kBallTypeCount] = {};
    for (auto& r : mLeftBalls) ++count[static_cast<int>(r->ballType)];
    std::vector<Ball*> pool;
    for (auto& r : mLeftBalls) pool.push_back(r.get());
    deal(std::move(pool), count, BallType::YELLOW);
}

void PanelGame::IsUsingFresh() {
    if (!isFreshing) return;
    if (Material* m = gm().freshMaterial.get()) m->SetFloat("_Interval", freshInterval);
    freshInterval -= 0.03f;
}

void PanelGame::OnClickBtnAll() {
    if (!mayUsePowerUp(mBtnAll)) return;
    dropDead(mLeftBalls);
    // Tumble: a clear-all on no ball is refused and keeps its charge.
    if (mLeftBalls.empty() && refuseEmpty()) return;
    play("tap");
    GameManager& g = gm();
    g.canPlay = false;
    int n = static_cast<int>(mLeftBalls.size());
    if (n == 0) {
        g.canPlay = true;
        return;
    }
    spendPowerUp(mBtnAll);
    ShowScoreText(20 * n, *mLeftBalls.back()->gameObject());
    auto loop = play("bubble5", true);
    // Not the attempt's: a loop left playing would never stop.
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
        b->eraseType = Ball::kEraseAll;
        world().Destroy(b->gameObject(), delay);
        delay += 0.02f;
    }
    VibrateTool::Vibrate(800);
    mLeftBalls.clear();
    float T = delay + 1.0f;
    nextCheckTime = now() + T;
    attempt_.Delay(T, [] {
        if (GameManager* m = GameManager::Instance()) m->canPlay = true;
    });
    play("allClear");
}

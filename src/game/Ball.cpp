// SPDX-License-Identifier: MIT
#include "game/Ball.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "game/ClusterPreview.h"
#include "game/GameManager.h"
#include "game/PanelGame.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/PlayerData.h"
#include "services/AudioManager.h"
#include "services/DelayedActions.h"
#include "services/SimplePool.h"
#include "services/VibrateTool.h"

REGISTER_COMPONENT(Ball);

namespace {
void play(const std::string& name) {
    if (AudioManager* a = AudioManager::Main()) a->PlayNewSound(name, false, false, nullptr);
}
}  // namespace

void Ball::Init(BallType bType) {
    ballType = bType;
    GameManager* gm = GameManager::Instance();
    const BallsLook& look = gm->mBallsLook.at(static_cast<size_t>(bType));
    if (Image* img = image.get()) img->sprite = look.sprite;
    explosion = look.explosion;
}

void Ball::Awake() {
    image = Ref<Image>(gameObject()->GetComponent<Image>());
    if (GameManager* gm = GameManager::Instance()) radius = gm->largeRadius;
    Button* btn = gameObject()->GetComponent<Button>();
    if (!btn) btn = gameObject()->AddComponent<Button>();
    Ref<Ball> self(this);
    btn->AddListener([self] {
        if (Ball* b = self.get()) b->OnClicked();
    });
}

void Ball::Start() {
    circle = Ref<CircleCollider2D>(gameObject()->GetComponent<CircleCollider2D>());
    GameManager* gm = GameManager::Instance();
    startTime = static_cast<float>(world().time()) + (gm ? gm->largeDelay : 0.0f);
}

void Ball::Update() {
    if (shakeLeft > 0) {
        shakeLeft = std::max(0.0f, shakeLeft - static_cast<float>(world().deltaTime()));
        float t = kShakeSeconds - shakeLeft;
        // Three swings, dying away, ending upright.
        float angle = shakeLeft > 0 ? kShakeDegrees * (shakeLeft / kShakeSeconds) *
                                          std::sin(t / kShakeSeconds * 6.2831853f * 3)
                                    : 0.0f;
        gameObject()->setLocalRotation(angle);
    }
    if (static_cast<float>(world().time()) < startTime) return;
    // The collider grows from largeRadius.x to .y (60 to 64 canvas units), largeDelta a frame,
    // from largeDelay seconds after the ball appears. Only at full size does it reach into the
    // 0.35-unit cluster search of the ball beside it (0.667 world units apart; a diagonal one
    // never does), so a freshly dealt board has no clusters until it has grown, about 0.7 s.
    // The step is per frame, not per second: 20 frames, a third of a second at 60 a second.
    if (radius.x < radius.y) {
        GameManager* gm = GameManager::Instance();
        radius.x += gm ? gm->largeDelta : 0.0f;
        if (CircleCollider2D* c = circle.get()) c->SetRadius(radius.x);
    }
}

void Ball::getHitBalls(const GameObject& transform, std::vector<Ball*>& balls) {
    GameManager* gm = GameManager::Instance();
    float r = gm->mHitDistance * PanelGame::CurrentBoardScale();
    // Membership is a mark on the ball, stamped by this search: no set to hash into, and a
    // ball is touched only when the search reaches it anyway.
    if (++searchCount_ == 0) ++searchCount_;  // 0 is "never searched"
    const uint32_t mark = searchCount_;
    for (Ball* b : balls) b->searchMark_ = mark;
    // Every collider met is judged once per search (its object and colour do not change
    // meanwhile): a mark per collider, in an array by query index, so a ball met again from
    // each of its neighbours' queries is passed over without reaching its components.
    thread_local std::vector<uint32_t> met;
    if (met.size() < static_cast<size_t>(Physics2D::colliderCount()))
        met.resize(static_cast<size_t>(Physics2D::colliderCount()), 0);
    // An explicit stack of (query result, next index) gives the same order as recursing into
    // each new ball before the rest of its query, without deep native recursion. The results
    // of all open queries sit end to end in one buffer, each frame a range of it.
    struct Frame {
        size_t begin, end, next;
    };
    thread_local std::vector<CircleCollider2D*> hits, query;
    hits.clear();
    auto push = [&](std::vector<Frame>& stack, const GameObject& at) {
        Physics2D::OverlapCircleAll(at.position().xy(), r, query);
        size_t begin = hits.size();
        hits.insert(hits.end(), query.begin(), query.end());
        stack.push_back({begin, hits.size(), begin});
    };
    std::vector<Frame> stack;
    push(stack, transform);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.end) {
            hits.resize(top.begin);
            stack.pop_back();
            continue;
        }
        CircleCollider2D* col = hits[top.next++];
        int at = col->queryIndex();
        if (at >= 0 && static_cast<size_t>(at) < met.size()) {
            if (met[at] == mark) continue;
            met[at] = mark;
        }
        Ball* b = col->gameObject()->GetComponent<Ball>();
        if (!b || b->ballType != ballType || b->searchMark_ == mark) continue;
        b->searchMark_ = mark;
        balls.push_back(b);
        push(stack, *b->gameObject());  // `top` is not used after this
    }
}

void Ball::OnClicked() {
    GameManager* gm = GameManager::Instance();
    if (fHited || !gm || !gm->canPlay) return;
    // Tumble: the cluster is searched on the settled pile, never on balls still rolling; the
    // tap is kept and taken once the pile has settled.
    if (PanelGame* p = PanelGame::Instance(); p && !p->BoardSettled()) {
        p->KeepTap(*this);
        return;
    }
    std::vector<Ball*> list{this};
    getHitBalls(*gameObject(), list);
    int n = static_cast<int>(list.size());

    std::shared_ptr<BallsEffect> tier;
    for (auto it = gm->mBallsEffects.rbegin(); it != gm->mBallsEffects.rend(); ++it)
        if (*it && (*it)->countHit <= n) {
            tier = *it;
            break;
        }
    PanelGame* panel = PanelGame::Instance();
    if (tier) {
        if (!tier->effectUI.empty() && panel) panel->ShowEraseEffectUI(tier->effectUI);
        if (tier->effectClip) play(tier->effectClip->name());
        if (n < 2) {
            shakeLeft = kShakeSeconds;
            return;
        }
        if (panel) panel->OnClusterPopped(*tier);
        auto copy = tier->Clone();
        copy->score = 5 * n * n + 5;
        effect = copy;
    }

    float d = 0.04f;
    World& w = world();
    int lo = list.front()->instanceId(), hi = lo;
    for (Ball* b : list) {
        w.Destroy(b->gameObject(), d);
        d += 0.05f;
        lo = std::min(lo, b->instanceId());
        hi = std::max(hi, b->instanceId());
        b->fHited = true;
        b->effect = effect;
    }
    // One pass over the level's list by id: a search per popped ball made a big cluster's tap
    // grow with the square of its size. A level's balls are made together, so their ids span a
    // few times their number: a bitmap over that span, a hash set only when they are spread.
    if (panel) {
        auto& left = panel->mLeftBalls;
        size_t span = static_cast<size_t>(hi) - static_cast<size_t>(lo) + 1;
        if (span <= 64 * list.size() + 4096) {
            std::vector<bool> popped(span);
            for (Ball* b : list) popped[static_cast<size_t>(b->instanceId() - lo)] = true;
            std::erase_if(left, [&](const Ref<Ball>& r) {
                return r.id() >= lo && r.id() <= hi && popped[static_cast<size_t>(r.id() - lo)];
            });
        } else {
            std::unordered_set<int> popped;
            for (Ball* b : list) popped.insert(b->instanceId());
            std::erase_if(left, [&](const Ref<Ball>& r) { return popped.count(r.id()) != 0; });
        }
    }
    PlayerData::I().SetEliCount(mathf::SaturatingAdd(PlayerData::I().EliCount(), 1));
    list.back()->fEraseLastBall = true;
    if (panel) panel->nextCheckTime = ((d + 0.1f) + 2.0f) + static_cast<float>(w.time());
    fHited = true;
}

void Ball::Abandon() {
    effect.reset();
    explosion.reset();
    fHited = false;
    fEraseLastBall = false;
    eraseType = kEraseTap;
}

void Ball::OnDestroy() {
    if (!explosion) return;
    PanelGame* panel = PanelGame::Instance();
    if (fHited && fEraseLastBall && effect && panel)
        panel->ShowScoreText(effect->score, *gameObject());
    if (effect && effect->clip) play(effect->clip->name());
    if (effect || eraseType == kEraseBomb || eraseType == kEraseSame || eraseType == kEraseAll) {
        GameManager* gm = GameManager::Instance();
        Vec3 at = gameObject()->position();
        Ref<GameObject> erase, boom;
        if (gm && gm->BallEraseEffect)
            if (GameObject* g = SimplePool::Spawn(gm->BallEraseEffect, {}, 0)) {
                g->setPosition(at);
                erase = Ref<GameObject>(g);
            }
        if (GameObject* g = SimplePool::Spawn(explosion, {}, 0)) {
            g->setPosition(at);
            boom = Ref<GameObject>(g);
        }
        if (DelayedActions::HasHost())
            DelayedActions::Delay(1.0f, [erase, boom] {
                if (GameObject* g = erase.get()) SimplePool::Despawn(g);
                if (GameObject* g = boom.get()) SimplePool::Despawn(g);
            });
    }
    if (eraseType == kEraseTap && fHited) VibrateTool::Vibrate(25);
}

void Ball::OnPointerEnter(const PointerEventData&) {
    if (GameManager* gm = GameManager::Instance()) gm->propInBall = Ref<Ball>(this);
    if (ClusterPreview* p = ClusterPreview::Instance()) p->Hover(*this);
}

void Ball::OnPointerExit(const PointerEventData&) {
    if (GameManager* gm = GameManager::Instance()) gm->propInBall = Ref<Ball>();
    if (ClusterPreview* p = ClusterPreview::Instance()) p->Leave(*this);
}

void Ball::OnPointerDown(const PointerEventData&) {
    if (ClusterPreview* p = ClusterPreview::Instance()) p->Press(*this);
}

void Ball::OnPointerUp(const PointerEventData&) {
    if (ClusterPreview* p = ClusterPreview::Instance()) p->Release();
}

void Ball::Deserialize(const Json& j, LoadContext& ctx) {
    int t = static_cast<int>(ballType);
    ctx.read(j, "ballType", t);
    if (t < 0 || t >= kBallTypeCount) ctx.fail("Ball ballType must be 0 (BLUE) to 4 (YELLOW)");
    ballType = static_cast<BallType>(t);
    ctx.read(j, "eraseType", eraseType);
}

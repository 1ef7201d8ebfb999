// SPDX-License-Identifier: MIT
#include "game/ClusterPreview.h"

#include "game/Ball.h"
#include "game/GameManager.h"
#include "game/PanelGame.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"

REGISTER_COMPONENT(ClusterPreview);

ClusterPreview* ClusterPreview::Instance() {
    return instance_.get();
}

void ClusterPreview::Awake() {
    instance_ = Ref<ClusterPreview>(this);
    // Nothing of the preview may take the pointer from the ball under it.
    for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>(true))
        g->raycastTarget = false;
    if (GameObject* r = ring.get()) r->SetActive(false);
    if (Text* t = points.get()) t->gameObject()->SetActive(false);
}

bool ClusterPreview::previewable(const Ball& b) {
    GameManager* gm = GameManager::Instance();
    PanelGame* panel = PanelGame::Instance();
    if (!gm || !gm->canPlay || b.fHited || b.gameObject()->destroyed()) return false;
    if (!panel) return true;
    // An armed power-up waits for its target: the press is its, not a tap. A pile still
    // rolling (Tumble) has no clusters to speak of yet.
    return !panel->propIcon && panel->BoardSettled();
}

void ClusterPreview::Hover(Ball& b) {
    // With the button held the press decides; a ball slid onto would not pop on release.
    if (pressed_ || Input::GetMouseButton(0)) return;
    show(b, false);
}

void ClusterPreview::Press(Ball& b) {
    show(b, true);
}

void ClusterPreview::Leave(Ball& b) {
    if (origin_.get() == &b) Clear();
}

void ClusterPreview::Release() {
    // The click that follows pops the cluster; the hover comes back on the next move over a ball.
    Clear();
}

void ClusterPreview::Clear() {
    origin_.reset();
    pressed_ = false;
    cluster_.clear();
    points_ = 0;
    hideRings(0);
    if (Text* t = points.get()) t->gameObject()->SetActive(false);
}

void ClusterPreview::show(Ball& b, bool press) {
    if (!previewable(b)) {
        Clear();
        return;
    }
    origin_ = Ref<Ball>(&b);
    pressed_ = press;
    refresh();
}

std::vector<Ball*> ClusterPreview::balls() const {
    std::vector<Ball*> out;
    for (auto& r : cluster_)
        if (Ball* b = r.get()) out.push_back(b);
    return out;
}

void ClusterPreview::Update() {
    if (origin_) refresh();
}

void ClusterPreview::OnDisable() {
    Clear();
}

void ClusterPreview::refresh() {
    Ball* o = origin_.get();
    if (!o || !previewable(*o)) {
        Clear();
        return;
    }
    // Searched again every frame: a refresh may have dealt the colours anew meanwhile.
    std::vector<Ball*> list{o};
    o->getHitBalls(*o->gameObject(), list);
    cluster_.clear();
    for (Ball* b : list) cluster_.emplace_back(b);
    int n = static_cast<int>(list.size());
    points_ = n >= 2 ? 5 * n * n + 5 : 0;

    GameObject* tmpl = ring.get();
    for (size_t i = 0; tmpl && i < list.size(); ++i) {
        if (i >= rings_.size() || !rings_[i])
            rings_.resize(i + 1),
                rings_[i] = Ref<GameObject>(world().Instantiate(*tmpl, gameObject()));
        GameObject* r = rings_[i].get();
        GameObject* bo = list[i]->gameObject();
        r->SetActive(true);
        r->setPosition(bo->position());
        // A ring a little larger than the ball, whatever the layout's scale.
        float scale = bo->lossyScale().x / std::max(1e-6f, gameObject()->lossyScale().x);
        Vec2 size = bo->sizeDelta() * scale * 1.18f;
        r->setSizeDelta(size);
    }
    hideRings(tmpl ? list.size() : 0);

    if (Text* t = points.get()) {
        bool on = points_ > 0;
        t->gameObject()->SetActive(on);
        if (on) {
            t->text = "+" + std::to_string(points_);
            Vec3 at = o->gameObject()->position();
            // Above the ball, clear of the finger that presses it.
            at.y += 0.85f;
            t->gameObject()->setPosition(at);
        }
    }
}

void ClusterPreview::hideRings(size_t from) {
    for (size_t i = from; i < rings_.size(); ++i)
        if (GameObject* r = rings_[i].get()) r->SetActive(false);
}

void ClusterPreview::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "ring", ring);
    ctx.read(j, "points", points);
}

#include "platform/physics/Physics2D.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/CircleCollider2D.h"

namespace {
// The colliders of one world and their broad-phase tree.
struct Space {
    b2DynamicTree tree;
    std::vector<CircleCollider2D*> colliders;
    std::vector<CircleCollider2D*> dirty;
    long syncedFrame = -1;
    uint64_t syncedVersion = 0;
};

// Never destroyed: a collider freed late at exit must still find the map.
std::unordered_map<const World*, std::unique_ptr<Space>>& spaces() {
    static auto* s = new std::unordered_map<const World*, std::unique_ptr<Space>>();
    return *s;
}

Space* spaceOf(const World* w) {
    auto& all = spaces();
    auto it = all.find(w);
    return it == all.end() ? nullptr : it->second.get();
}

b2AABB boxOf(Vec2 c, float r) {
    b2AABB box;
    box.lowerBound.Set(c.x - r, c.y - r);
    box.upperBound.Set(c.x + r, c.y + r);
    return box;
}
}  // namespace

// A friend of CircleCollider2D: the bookkeeping lives in its private fields.
class Physics2DAccess {
  public:
    static void sync(Space& s, CircleCollider2D* c) {
        Vec2 centre = c->worldCentre();
        float r = c->worldRadius();
        c->dirty_ = false;
        if (centre == c->syncedCentre_ && r == c->syncedRadius_) return;
        b2Vec2 move(centre.x - c->syncedCentre_.x, centre.y - c->syncedCentre_.y);
        c->syncedCentre_ = centre;
        c->syncedRadius_ = r;
        // Keeps the proxy where it is while the fattened box still holds the shape.
        s.tree.MoveProxy(c->proxy_, boxOf(centre, r), move);
    }
    static Vec2 centre(const CircleCollider2D* c) { return c->syncedCentre_; }
    static float radius(const CircleCollider2D* c) { return c->syncedRadius_; }
};

void Physics2D::Add(CircleCollider2D* c) {
    GameObject* g = c->gameObject();
    if (!g || c->space_) return;
    World* w = &g->world();
    auto& slot = spaces()[w];
    if (!slot) slot = std::make_unique<Space>();
    Space& s = *slot;
    c->space_ = w;
    c->syncedCentre_ = c->worldCentre();
    c->syncedRadius_ = c->worldRadius();
    c->proxy_ = s.tree.CreateProxy(boxOf(c->syncedCentre_, c->syncedRadius_), c);
    c->slot_ = static_cast<int>(s.colliders.size());
    c->dirty_ = false;
    s.colliders.push_back(c);
}

void Physics2D::Remove(CircleCollider2D* c) {
    if (!c->space_) return;
    Space* s = spaceOf(c->space_);
    if (s) {
        s->tree.DestroyProxy(c->proxy_);
        // Swap-remove keeps removal O(1) with thousands of colliders.
        CircleCollider2D* last = s->colliders.back();
        s->colliders[c->slot_] = last;
        last->slot_ = c->slot_;
        s->colliders.pop_back();
        if (c->dirty_) std::erase(s->dirty, c);
        if (s->colliders.empty()) spaces().erase(c->space_);
    }
    c->space_ = nullptr;
    c->proxy_ = -1;
    c->slot_ = -1;
    c->dirty_ = false;
}

void Physics2D::MarkDirty(CircleCollider2D* c) {
    if (!c->space_ || c->dirty_) return;
    Space* s = spaceOf(c->space_);
    if (!s) return;
    c->dirty_ = true;
    s->dirty.push_back(c);
}

namespace {
void syncAll(Space& s, const World& w) {
    for (CircleCollider2D* c : s.colliders) Physics2DAccess::sync(s, c);
    s.dirty.clear();
    s.syncedFrame = w.frameCount();
    s.syncedVersion = GameObject::transformVersion();
}

Space* upToDate() {
    World* w = World::Current();
    if (!w) return nullptr;
    Space* s = spaceOf(w);
    if (!s) return nullptr;
    if (s->syncedFrame != w->frameCount() || s->syncedVersion != GameObject::transformVersion()) {
        syncAll(*s, *w);
    } else if (!s->dirty.empty()) {
        for (CircleCollider2D* c : s->dirty) Physics2DAccess::sync(*s, c);
        s->dirty.clear();
    }
    return s;
}

struct OverlapQuery {
    const b2DynamicTree* tree;
    b2CircleShape shape;
    b2Transform at;
    std::vector<CircleCollider2D*>* out;

    bool QueryCallback(int32 proxy) {
        auto* c = static_cast<CircleCollider2D*>(tree->GetUserData(proxy));
        b2CircleShape other;
        // Synced just before the query: the cached shape is the current one.
        other.m_radius = Physics2DAccess::radius(c);
        Vec2 p = Physics2DAccess::centre(c);
        b2Transform otherAt(b2Vec2(p.x, p.y), b2Rot(0));
        if (b2TestOverlap(&shape, 0, &other, 0, at, otherAt)) out->push_back(c);
        return true;
    }
};
}  // namespace

std::vector<CircleCollider2D*> Physics2D::OverlapCircleAll(Vec2 centre, float radius) {
    std::vector<CircleCollider2D*> out;
    Space* s = upToDate();
    if (!s) return out;
    radius = std::max(0.0f, radius);
    OverlapQuery q{&s->tree, {}, b2Transform(b2Vec2(centre.x, centre.y), b2Rot(0)), &out};
    q.shape.m_radius = radius;
    s->tree.Query(&q, boxOf(centre, radius));
    // The tree's order depends on its history; creation order is stable for the game.
    std::sort(out.begin(), out.end(), [](const CircleCollider2D* a, const CircleCollider2D* b) {
        return a->instanceId() < b->instanceId();
    });
    return out;
}

CircleCollider2D* Physics2D::OverlapCircle(Vec2 centre, float radius) {
    auto all = OverlapCircleAll(centre, radius);
    return all.empty() ? nullptr : all.front();
}

void Physics2D::SyncTransforms() {
    World* w = World::Current();
    if (!w) return;
    if (Space* s = spaceOf(w)) syncAll(*s, *w);
}

int Physics2D::colliderCount() {
    World* w = World::Current();
    Space* s = w ? spaceOf(w) : nullptr;
    return s ? static_cast<int>(s->colliders.size()) : 0;
}

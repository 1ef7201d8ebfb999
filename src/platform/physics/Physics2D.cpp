// SPDX-License-Identifier: MIT
#include "platform/physics/Physics2D.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/CircleCollider2D.h"

namespace {
// A uniform grid over the synced colliders, for a burst of queries while nothing moves (a
// cluster search asks around every ball it finds): built in one pass, each query looks at the
// 3 x 3 cells around its centre, so a search over N balls costs N, not N log N tree walks
// through a tree too big for the cache.
struct Grid {
    struct Item {
        Vec2 centre;
        float radius;
        int id;
        CircleCollider2D* collider;
    };
    uint64_t epoch = 0;  // of the space when built; 0: none
    float reach = -1;    // the largest query radius it answers
    float cell = 0;
    Vec2 origin{};
    int width = 0, height = 0;
    std::vector<int> cellStart;  // width * height + 1 offsets into items
    std::vector<Item> items;     // by cell
};

// The colliders of one world and their broad-phase tree.
struct Space {
    b2DynamicTree tree;
    std::vector<CircleCollider2D*> colliders;
    std::vector<CircleCollider2D*> dirty;
    long syncedFrame = -1;
    uint64_t syncedVersion = 0;
    // Counts every change of a synced shape and every collider added or removed.
    uint64_t epoch = 1;
    Grid grid;
};

// Below this many colliders the tree is as quick, and a grid is not worth its memory.
constexpr size_t kGridMinColliders = 32;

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
        ++s.epoch;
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
    ++s.epoch;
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
        ++s->epoch;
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

// The exact test of Box2D's shapes, the same for the tree and the grid.
bool overlaps(const b2CircleShape& shape, const b2Transform& at, Vec2 p, float r) {
    // Clearly apart (by far more than float rounding and Box2D's tolerance): no need for the
    // exact test, most of a grid query's neighbours.
    float dx = p.x - at.p.x, dy = p.y - at.p.y;
    float reach = (shape.m_radius + r) * 1.001f + 1e-4f;
    if (dx * dx + dy * dy > reach * reach) return false;
    b2CircleShape other;
    other.m_radius = r;
    b2Transform otherAt(b2Vec2(p.x, p.y), b2Rot(0));
    return b2TestOverlap(&shape, 0, &other, 0, at, otherAt);
}

struct OverlapQuery {
    const b2DynamicTree* tree;
    b2CircleShape shape;
    b2Transform at;
    std::vector<CircleCollider2D*>* out;

    bool QueryCallback(int32 proxy) {
        auto* c = static_cast<CircleCollider2D*>(tree->GetUserData(proxy));
        // Synced just before the query: the cached shape is the current one.
        if (overlaps(shape, at, Physics2DAccess::centre(c), Physics2DAccess::radius(c)))
            out->push_back(c);
        return true;
    }
};

// Builds the grid for queries up to `reach`; false when the colliders are spread too thinly
// for one (the tree answers then).
bool buildGrid(Space& s, float reach) {
    Grid& g = s.grid;
    g.epoch = 0;
    float maxRadius = 0;
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const CircleCollider2D* c : s.colliders) {
        Vec2 p = Physics2DAccess::centre(c);
        float r = Physics2DAccess::radius(c);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(r)) return false;
        maxRadius = std::max(maxRadius, r);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // A touching collider's centre is within reach + its radius (and Box2D's tolerance) of
    // the query's: never more than one cell away.
    float cell = (reach + maxRadius) * 1.001f + 1e-4f;
    if (!std::isfinite(cell) || !std::isfinite(lo.x) || !std::isfinite(hi.x) ||
        !std::isfinite(lo.y) || !std::isfinite(hi.y))
        return false;
    double w = std::floor((static_cast<double>(hi.x) - lo.x) / cell) + 1;
    double h = std::floor((static_cast<double>(hi.y) - lo.y) / cell) + 1;
    if (w * h > 4.0 * static_cast<double>(s.colliders.size()) + 64) return false;
    g.cell = cell;
    g.origin = lo;
    g.width = static_cast<int>(w);
    g.height = static_cast<int>(h);
    g.reach = reach;
    auto cellOf = [&](Vec2 p) {
        int x = std::clamp(static_cast<int>((p.x - lo.x) / cell), 0, g.width - 1);
        int y = std::clamp(static_cast<int>((p.y - lo.y) / cell), 0, g.height - 1);
        return y * g.width + x;
    };
    // A counting sort by cell.
    g.cellStart.assign(static_cast<size_t>(g.width) * g.height + 1, 0);
    for (const CircleCollider2D* c : s.colliders)
        ++g.cellStart[cellOf(Physics2DAccess::centre(c)) + 1];
    for (size_t i = 1; i < g.cellStart.size(); ++i) g.cellStart[i] += g.cellStart[i - 1];
    g.items.resize(s.colliders.size());
    std::vector<int> fill(g.cellStart.begin(), g.cellStart.end() - 1);
    for (CircleCollider2D* c : s.colliders) {
        Vec2 p = Physics2DAccess::centre(c);
        g.items[fill[cellOf(p)]++] = {p, Physics2DAccess::radius(c), c->instanceId(), c};
    }
    g.epoch = s.epoch;
    return true;
}

bool gridReady(Space& s, float reach) {
    if (s.colliders.size() < kGridMinColliders) return false;
    if (s.grid.epoch == s.epoch && reach <= s.grid.reach) return true;
    return buildGrid(s, reach);
}

void gridQuery(const Grid& g, Vec2 centre, const b2CircleShape& shape, const b2Transform& at,
               std::vector<CircleCollider2D*>& out) {
    thread_local std::vector<std::pair<int, CircleCollider2D*>> found;
    found.clear();
    // Clamped first: a centre far outside the grid must not overflow the cell number.
    auto cellAt = [&](float v, float origin, int cells) {
        double c = std::floor((static_cast<double>(v) - origin) / g.cell);
        return static_cast<int>(std::clamp(c, -2.0, static_cast<double>(cells) + 1));
    };
    int cx = cellAt(centre.x, g.origin.x, g.width);
    int cy = cellAt(centre.y, g.origin.y, g.height);
    for (int y = std::max(0, cy - 1); y <= std::min(g.height - 1, cy + 1); ++y)
        for (int x = std::max(0, cx - 1); x <= std::min(g.width - 1, cx + 1); ++x) {
            int k = y * g.width + x;
            for (int i = g.cellStart[k]; i < g.cellStart[k + 1]; ++i) {
                const Grid::Item& it = g.items[i];
                if (overlaps(shape, at, it.centre, it.radius))
                    found.emplace_back(it.id, it.collider);
            }
        }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& f : found) out.push_back(f.second);
}
}  // namespace

std::vector<CircleCollider2D*> Physics2D::OverlapCircleAll(Vec2 centre, float radius) {
    std::vector<CircleCollider2D*> out;
    OverlapCircleAll(centre, radius, out);
    return out;
}

void Physics2D::OverlapCircleAll(Vec2 centre, float radius, std::vector<CircleCollider2D*>& out) {
    out.clear();
    Space* s = upToDate();
    if (!s) return;
    radius = std::max(0.0f, radius);
    b2CircleShape shape;
    shape.m_radius = radius;
    b2Transform at(b2Vec2(centre.x, centre.y), b2Rot(0));
    if (std::isfinite(centre.x) && std::isfinite(centre.y) && gridReady(*s, radius))
        return gridQuery(s->grid, centre, shape, at, out);
    OverlapQuery q{&s->tree, shape, at, &out};
    s->tree.Query(&q, boxOf(centre, radius));
    // The tree's order depends on its history; creation order is stable for the game.
    std::sort(out.begin(), out.end(), [](const CircleCollider2D* a, const CircleCollider2D* b) {
        return a->instanceId() < b->instanceId();
    });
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

// SPDX-License-Identifier: MIT
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"

namespace {
// x' = a x + c y + tx ; y' = b x + d y + ty
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The right-hand map is applied first, so a parent's matrix goes on the left of its child's.
    Affine operator*(const Affine& o) const {
        Affine r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }
    Affine inverse() const {
        float det = a * d - b * c;
        Affine r;
        // A map flattened by a zero scale has no inverse. The identity returned here lets points
        // through unchanged instead of dividing by zero.
        if (std::fabs(det) < 1e-20f) return r;
        float inv = 1.0f / det;
        r.a = d * inv;
        r.b = -b * inv;
        r.c = -c * inv;
        r.d = a * inv;
        // Uses the inverted a to d set just above, so it must come after them: the old translation
        // is carried through them and negated.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
};

// Scales first, then rotates, then moves; the z of position and scale is not used. With 90 degrees
// and scale (2, 1), the point (1, 0) lands at (0, 2) from the position.
Affine localMatrix(Vec3 p, float rotDeg, Vec3 s) {
    float r = rotDeg * mathf::kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    Affine m;
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
    m.tx = p.x;
    m.ty = p.y;
    return m;
}

Affine worldMatrix(const GameObject* g) {
    Affine m = localMatrix(g->localPosition(), g->localRotation(), g->localScale());
    for (const GameObject* p = g->parent(); p; p = p->parent())
        m = localMatrix(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}

// Depth simply adds up along the parents; neither scale nor rotation touches it.
float worldZ(const GameObject* g) {
    float z = 0;
    for (; g; g = g->parent()) z += g->localPosition().z;
    return z;
}
}  // namespace

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before and after the flag changes, so a switch under an inactive ancestor tells the
    // world nothing.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (!was && now) world_->ActivateTree(this);
    if (was && !now) world_->DeactivateTree(this);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    ++transformVersion_;
    bool was = activeInHierarchy();
    // The world values must be read while the old parent is still linked.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        world_->DetachRoot(this);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        world_->AttachRoot(this);
    }
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // Divides out the new parent's scale: world 2 under a parent of 4 becomes 0.5. On an axis
        // where the parent's scale is zero, the world value is kept as the local one.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    // Moved keeping its local values: an anchored rect takes its place in the new parent.
    if (!worldPositionStays) LayoutTree();
    bool now = activeInHierarchy();
    // Comes after the relinking and placing, so the world walks the object in its new position in
    // the tree.
    if (!was && now) world_->ActivateTree(this);
    if (was && !now) world_->DeactivateTree(this);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    // Roots keep their order: the list changed here belongs to the parent.
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // The object is already out of the list, so the index counts only its siblings: moving A to 1
    // in A, B, C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void GameObject::SetAsLastSibling() {
    // An index far beyond the list, which the clamp turns into its end.
    SetSiblingIndex(1 << 30);
}

GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    // For "A/B" the first pass finds A and sets start to 2, the second finds B and stops. A
    // missing name makes `cur` null and ends the search with null.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        // Among children of the same name, the first in sibling order wins.
        for (auto* c : cur->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
    return p;
}

Vec3 GameObject::position() const {
    Affine m = worldMatrix(this);
    return {m.tx, m.ty, worldZ(this)};
}

void GameObject::setPosition(Vec3 world) {
    ++transformVersion_;
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    // Only the parent's matrix is inverted, so the object's own rotation and scale play no part
    // and may be set later.
    Vec2 l = worldMatrix(parent_).inverse().apply(world.xy());
    localPosition_ = {l.x, l.y, world.z - worldZ(parent_)};
}

float GameObject::rotation() const {
    float r = 0;
    for (const GameObject* g = this; g; g = g->parent_) r += g->localRotation_;
    return r;
}

void GameObject::setRotation(float worldDeg) {
    ++transformVersion_;
    localRotation_ = worldDeg - (parent_ ? parent_->rotation() : 0.0f);
}

Vec3 GameObject::lossyScale() const {
    Vec3 s{1, 1, 1};
    for (const GameObject* g = this; g; g = g->parent_)
        s = {s.x * g->localScale_.x, s.y * g->localScale_.y, s.z * g->localScale_.z};
    return s;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    Vec2 w = worldMatrix(this).apply(local.xy());
    return {w.x, w.y, worldZ(this) + local.z};
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    Vec2 l = worldMatrix(this).inverse().apply(world.xy());
    return {l.x, l.y, world.z - worldZ(this)};
}

void GameObject::GetWorldCorners(Vec3 out[4]) const {
    // A size of 100 by 100 with the pivot at 0.5 runs from (-50, -50) to (50, 50).
    Vec2 mn = rectMin();
    Vec2 mx = mn + sizeDelta_;
    Affine m = worldMatrix(this);
    float z = worldZ(this);
    Vec2 c[4] = {{mn.x, mn.y}, {mn.x, mx.y}, {mx.x, mx.y}, {mx.x, mn.y}};
    for (int i = 0; i < 4; ++i) {
        Vec2 w = m.apply(c[i]);
        out[i] = {w.x, w.y, z};
    }
}

bool GameObject::ContainsWorldPoint(Vec2 world, float margin) const {
    // Testing in local space keeps the rectangle axis-aligned however the object is turned; points
    // on the edge count as inside.
    Vec2 l = worldMatrix(this).inverse().apply(world);
    Vec2 mn = rectMin();
    return l.x >= mn.x - margin && l.y >= mn.y - margin && l.x <= mn.x + sizeDelta_.x + margin &&
           l.y <= mn.y + sizeDelta_.y + margin;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner and the list entry are set before the world is told, so the component can already
    // reach its object by then. The raw pointer stays valid because the move hands over ownership,
    // not the component.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    world_->OnComponentAdded(raw);
    return raw;
}

Component* GameObject::AddComponentByName(const std::string& typeName) {
    auto c = ComponentRegistry::Create(typeName);
    if (!c) return nullptr;
    return AddComponent(std::move(c));
}

void GameObject::SetAnchors(const Anchors& a) {
    hasAnchors_ = true;
    anchors_ = a;
    // Forgets the last layout, so the new anchors place the rectangle exactly, with no earlier
    // difference carried over.
    laidOut_ = false;
    applyAnchors();
}

void GameObject::applyAnchors() {
    if (!hasAnchors_ || !parent_) return;
    Vec2 lo = parent_->rectMin();
    Vec2 hi = lo + parent_->sizeDelta_;
    if (anchors_.safe) {
        const GameObject* root = this;
        while (root->parent_) root = root->parent_;
        Vec4 in = root->safeInsets_;
        // Without insets the parent's full rectangle stands and the conversions are spared.
        if (!(in == Vec4{})) {
            Vec2 rmin = root->rectMin(), rmax = rmin + root->sizeDelta_;
            // The inset corners go from the root's space through world space into the parent's.
            // The y axis points up, so the bottom inset (w) raises the minimum and the top one (y)
            // lowers the maximum.
            Vec3 a = parent_->InverseTransformPoint(
                root->TransformPoint({rmin.x + in.x, rmin.y + in.w, 0}));
            Vec3 b = parent_->InverseTransformPoint(
                root->TransformPoint({rmax.x - in.z, rmax.y - in.y, 0}));
            // A rotation or negative scale on the way can swap the corners, hence the inner min
            // and max. The outer ones cut the safe area to the parent's own rectangle.
            lo = {std::max(lo.x, std::min(a.x, b.x)), std::max(lo.y, std::min(a.y, b.y))};
            hi = {std::min(hi.x, std::max(a.x, b.x)), std::min(hi.y, std::max(a.y, b.y))};
            // When the two do not overlap, the span shrinks to zero instead of turning negative.
            hi = {std::max(hi.x, lo.x), std::max(hi.y, lo.y)};
        }
    }
    Vec2 span = hi - lo;
    // With a parent from -50 to 50, anchors 0 and 1, size -20 and pivot 0.5, the span is 100, the
    // width 80 and the pivot lands at 0.
    Vec2 amin{lo.x + span.x * anchors_.min.x, lo.y + span.y * anchors_.min.y};
    Vec2 amax{lo.x + span.x * anchors_.max.x, lo.y + span.y * anchors_.max.y};
    Vec2 inner = amax - amin;
    Vec2 size = inner + anchors_.size;
    Vec2 pos{amin.x + inner.x * pivot_.x + anchors_.offset.x,
             amin.y + inner.y * pivot_.y + anchors_.offset.y};
    Vec2 placePos = pos, placeSize = size;
    if (laidOut_) {
        // Moves by the change in the layout, not to its result: laid at 0, slid by the game to 300
        // and now laid at 10, the rectangle goes to 310.
        placePos = anchoredPosition() + (pos - laidPos_);
        placeSize = sizeDelta_ + (size - laidSize_);
    }
    // Stores the layout's own result, not the adjusted place, or the game's difference would be
    // lost at the next layout.
    laidPos_ = pos;
    laidSize_ = size;
    laidOut_ = true;
    setAnchoredPosition(placePos);
    sizeDelta_ = placeSize;
}

void GameObject::LayoutTree() {
    // Must come before the children, whose anchors read the size set here.
    applyAnchors();
    for (GameObject* c : children_) c->LayoutTree();
}

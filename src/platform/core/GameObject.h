// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

class World;

// A scene object: name, active flag, parent and ordered children (sibling order is drawing
// order), a 2D transform (position, rotation about Z, scale) and a UI rectangle. The World owns
// it; everyone else holds a Ref<GameObject>.
//
// A rectangle without anchors sits at the parent's pivot point: the anchored position is the
// local position's x and y, and the rectangle spans sizeDelta around the pivot. A rectangle
// with anchors (min and max, 0 to 1 of the parent's rectangle) is placed by the layout: its
// size is the span between the anchors plus `anchorSize`, its pivot lies at the pivot's share
// of that span plus `anchorOffset`. A safe rectangle anchors into the part of the parent that
// lies inside the root's safe area (clear of a notch or a home bar).
class GameObject : public Object {
  public:
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    World& world() const { return *world_; }

    // --- activation
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroyed() const { return destroying_; }

    // --- hierarchy
    GameObject* parent() const { return parent_; }
    // worldPositionStays keeps world position/rotation/scale; otherwise local values are kept.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    const std::vector<GameObject*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped; past the end places it last
    void SetAsLastSibling();
    // Child by name, or a path of child names separated by '/'. Inactive children are found.
    GameObject* Find(const std::string& path) const;
    bool IsChildOf(const GameObject* ancestor) const;  // true for itself too
    std::string path() const;                          // "Canvas/PanelsRoot/PanelMain"

    // --- transform
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p, ++transformVersion_; }
    float localRotation() const { return localRotation_; }  // degrees about Z
    void setLocalRotation(float deg) { localRotation_ = deg, ++transformVersion_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s, ++transformVersion_; }
    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;
    void setRotation(float worldDeg);
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Bumped by every change of any object's transform or parent: caches of world positions
    // (the physics broad phase) tell cheaply whether anything moved since they last looked.
    static uint64_t transformVersion() { return transformVersion_; }

    // --- UI rectangle
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s) { sizeDelta_ = s; }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { pivot_ = p; }
    Vec2 anchoredPosition() const { return localPosition_.xy(); }
    void setAnchoredPosition(Vec2 p) {
        localPosition_.x = p.x, localPosition_.y = p.y, ++transformVersion_;
    }
    // Local-space rectangle: min corner and size.
    Vec2 rectMin() const { return {-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y}; }
    // World corners in the order bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // Whether a world point lies inside the rectangle grown by `margin` local units on every
    // side (rotation and scale honoured).
    bool ContainsWorldPoint(Vec2 world, float margin = 0) const;

    // --- anchors
    struct Anchors {
        Vec2 min{0.5f, 0.5f}, max{0.5f, 0.5f};
        Vec2 offset{};  // pivot from its place in the anchors' span
        Vec2 size{};    // added to the anchors' span
        bool safe = false;
    };
    bool hasAnchors() const { return hasAnchors_; }
    const Anchors& anchors() const { return anchors_; }
    // Sets the anchors and places the rectangle by them at once.
    void SetAnchors(const Anchors& a);
    void ClearAnchors() { hasAnchors_ = false; }
    // On a root: the edges (left, top, right, bottom, in its own units) that safe rectangles
    // below it keep clear of.
    Vec4 safeInsets() const { return safeInsets_; }
    void setSafeInsets(Vec4 ltrb) { safeInsets_ = ltrb; }
    // Places this rectangle by its anchors in the parent's current rectangle, then every
    // descendant (inactive ones too), parents first. A position or size the game has moved
    // since the last layout keeps its difference from where the layout put it: a panel slid
    // off screen stays off screen when the window turns.
    void LayoutTree();

    // --- components
    template <class T>
    T* GetComponent() const {
        // dynamic_cast walks the class hierarchy of every component it passes, the cost of a
        // search over thousands of balls; a final class is only ever its exact type.
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            for (auto& c : components_) {
                const Component& held = *c;  // typeid of a named reference: no side effect
                if (typeid(held) == typeid(T)) return static_cast<T*>(c.get());
            }
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Pre-order walk: this object, then children in sibling order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    Component* AddComponent(std::unique_ptr<Component> c);
    Component* AddComponentByName(const std::string& typeName);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    friend class TemplateLoader;
    explicit GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}

    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* ch : children_) ch->collect<T>(out, includeInactive);
    }

    World* world_;
    std::string name_;
    bool activeSelf_ = true;
    bool destroying_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;

    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    Vec2 sizeDelta_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    bool hasAnchors_ = false;
    bool laidOut_ = false;
    Anchors anchors_;
    Vec2 laidPos_{}, laidSize_{};  // where the last layout put the pivot, and the size
    Vec4 safeInsets_{};
    void applyAnchors();
    static inline uint64_t transformVersion_ = 0;
};

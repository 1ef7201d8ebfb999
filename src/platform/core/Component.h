// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/JsonFwd.h"

class GameObject;
class LoadContext;
class World;

// Base of every component. The World alone calls the lifecycle:
//   Awake (creation) -> OnEnable (activation) -> Start (first frame, before the first Update)
//   -> Update every frame while active -> OnDisable (deactivation) -> OnDestroy (once).
// An exception escaping any of these is logged with the object's and component's names and
// the frame goes on.
class Component : public Object {
  public:
    Component() = default;
    Component(const Component& o) : Object(o) {}
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    World& world() const;
    virtual const char* typeName() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;
    // Fields from a template or scene; only the fields JSON names are changed.
    virtual void Deserialize(const Json&, LoadContext&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // An override must not call this one: reaching it tells the world that the class has no
    // tick of its own, and the world stops calling it for this component.
    virtual void Update() { ticks_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    bool isActiveAndEnabled() const;
    // Runs the sequence at once up to its first wait; it is stopped when this component's
    // object is deactivated or destroyed.
    SequenceHandle StartCoroutine(Sequence seq);
    void StopCoroutine(SequenceHandle h);
    void StopAllCoroutines();

  private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool awoken_ = false;
    bool enabledCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool ticks_ = true;  // false once the base Update ran: nothing to call each frame
};

// Put inside each concrete component class: names the type and gives it a copy for cloning.
#define CP_COMPONENT(T)                                 \
  public:                                               \
    static constexpr const char* kTypeName = #T;        \
    const char* typeName() const override {             \
        return kTypeName;                               \
    }                                                   \
    std::unique_ptr<Component> clone() const override { \
        return ::cloneComponent<T>(*this);              \
    }                                                   \
                                                        \
  private:

template <class T>
std::unique_ptr<Component> cloneComponent(const T& c) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(c);
    } else {
        throw std::logic_error(std::string("component ") + T::kTypeName + " cannot be copied");
    }
}

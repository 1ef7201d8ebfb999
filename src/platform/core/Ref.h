// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Assert.h"
#include "platform/core/Object.h"

// A weak handle to a scene object, component or asset. It holds only the instance id (ids are
// never reused) and looks the object up on every use, so it compares equal to none once the
// object is destroyed and never dangles. Two handles are equal when they name the same object,
// alive or not, and hash the same: they can be keys. Keep raw pointers for one call at most.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? p->instanceId() : 0) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& o) : id_(o.id()) {}

    T* get() const {
        if (id_ == 0) return nullptr;
        Object* o = Object::FindById(id_);
        if (!o) return nullptr;
        // Most handles name an object of exactly their type; a dynamic_cast costs a walk of
        // its class hierarchy on every use. (A typeid of a named reference: no side effect.)
        const Object& held = *o;
        if (typeid(held) == typeid(T)) return static_cast<T*>(o);
        return dynamic_cast<T*>(o);
    }
    // Dereferencing a dead handle is a programmer error: ask get() or bool first.
    T* operator->() const {
        T* p = get();
        CP_ASSERT(p, "dereferenced a handle whose object is destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    int id() const { return id_; }
    void reset() { id_ = 0; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    int id_ = 0;
};

template <class T>
struct std::hash<Ref<T>> {
    size_t operator()(const Ref<T>& r) const noexcept { return std::hash<int>()(r.id()); }
};

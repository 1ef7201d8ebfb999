// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"

class GameObject;

// Turns the five pointer events of its object into assignable callbacks, each called with the
// object itself. Added on demand by `Get`.
class EventListener : public Component,
                      public IPointerClickHandler,
                      public IPointerDownHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerUpHandler {
    CP_COMPONENT(EventListener)
  public:
    // A multicast callback: assigning replaces every subscriber, `+=` adds one.
    class VoidDelegate {
      public:
        using Fn = std::function<void(GameObject*)>;
        VoidDelegate() = default;
        VoidDelegate(Fn fn) { *this = std::move(fn); }
        VoidDelegate& operator=(Fn fn) {
            fns_.clear();
            if (fn) fns_.push_back(std::move(fn));
            return *this;
        }
        VoidDelegate& operator=(std::nullptr_t) {
            fns_.clear();
            return *this;
        }
        VoidDelegate& operator+=(Fn fn) {
            if (fn) fns_.push_back(std::move(fn));
            return *this;
        }
        explicit operator bool() const { return !fns_.empty(); }
        int count() const { return static_cast<int>(fns_.size()); }
        void operator()(GameObject* go) const {
            auto copy = fns_;  // a subscriber may reassign the delegate while it runs
            for (auto& fn : copy) fn(go);
        }

      private:
        std::vector<Fn> fns_;
    };

    VoidDelegate onClick;
    VoidDelegate onDown;
    VoidDelegate onEnter;
    VoidDelegate onExit;
    VoidDelegate onUp;

    // The listener of `go`, added first when it has none.
    static EventListener* Get(GameObject* go);

    void OnPointerClick(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
};

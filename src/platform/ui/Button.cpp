// SPDX-License-Identifier: MIT
#include "platform/ui/Button.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Json.h"
#include "platform/scene/LoadContext.h"

// Runs stored callbacks when a click arrives and the button is interactable and active.
// Deserialize turns each "onClick" entry into a persistent callback whose target is looked up in a
// deferred step; code adds its own under ids. Invoke itself does not test whether the button is
// enabled.
REGISTER_COMPONENT(Button);

int Button::AddListener(std::function<void()> fn) {
    // Ids are not reused, so removing by an old id cannot hit a later listener.
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void Button::RemoveListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

void Button::RemoveAllListeners() {
    listeners_.clear();
}

void Button::Invoke() {
    // Snapshots: a listener may add or remove listeners.
    auto persistent = persistent_;
    // A listener removed during this run is still called; one added waits for the next.
    auto listeners = listeners_;
    for (auto& fn : persistent) fn();
    for (auto& [id, fn] : listeners) fn();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable && isActiveAndEnabled()) Invoke();
}

void Button::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "interactable", interactable);
    if (!j.contains("onClick")) return;
    for (auto& call : j["onClick"]) {
        std::string target = call.value("target", std::string("@"));
        std::string action = call.value("action", std::string());
        if (action != "show" && action != "hide" && action != "toggle")
            ctx.fail("Button onClick action must be show, hide or toggle, not '" + action + "'");
        // Shared by the deferred lookup, which fills it, and the callback, which reads it on each
        // click.
        auto ref = std::make_shared<Ref<GameObject>>();
        ctx.defer([&ctx, ref, target] {
            GameObject* g = ctx.resolve(target);
            if (!g) ctx.fail("Button onClick target '" + target + "' not found");
            *ref = Ref<GameObject>(g);
        });
        persistent_.push_back([ref, action] {
            GameObject* g = ref->get();
            if (!g) return;
            if (action == "show")
                g->SetActive(true);
            else if (action == "hide")
                g->SetActive(false);
            else
                g->SetActive(!g->activeSelf());
        });
    }
}

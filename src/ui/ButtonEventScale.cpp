// SPDX-License-Identifier: MIT
#include "ui/ButtonEventScale.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/TweenManager.h"
#include "platform/scene/LoadContext.h"
#include "ui/EventListener.h"

REGISTER_COMPONENT(ButtonEventScale);

void ButtonEventScale::Awake() {
    // The callbacks hold a handle, not this pointer: the listener may outlive this component.
    Ref<ButtonEventScale> me(this);
    EventListener::Get(gameObject())->onDown = [me](GameObject* go) {
        if (auto* s = me.get()) s->OnDown(go);
    };
    EventListener::Get(gameObject())->onUp = [me](GameObject* go) {
        if (auto* s = me.get()) s->OnUp(go);
    };
}

// Running scale tweens are left alone: on a quick press and release the later tween wins.
void ButtonEventScale::OnDown(GameObject*) {
    TweenManager::Scale(gameObject(), pressScale, duration);
}

void ButtonEventScale::OnUp(GameObject*) {
    TweenManager::Scale(gameObject(), normalScale, duration);
}

void ButtonEventScale::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "pressScale", pressScale);
}

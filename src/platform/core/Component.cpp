// SPDX-License-Identifier: MIT
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

// Passes a component's requests on to the world of its owning object, so world() and the coroutine
// calls need the owner that GameObject::AddComponent sets.
World& Component::world() const {
    return owner_->world();
}

bool Component::isActiveAndEnabled() const {
    // The owner is tested first, so a component not yet added answers false.
    return owner_ && !destroyed_ && enabledCalled_ && owner_->activeInHierarchy();
}

SequenceHandle Component::StartCoroutine(Sequence seq) {
    return world().StartSequence(this, std::move(seq));
}
void Component::StopCoroutine(SequenceHandle h) {
    world().StopSequence(h);
}
void Component::StopAllCoroutines() {
    world().StopSequencesOf(this);
}

// SPDX-License-Identifier: MIT
#include "ui/AccessibleLabel.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/scene/LoadContext.h"

// Registers a component whose only state, the text key, is filled from its JSON.
REGISTER_COMPONENT(AccessibleLabel);

void AccessibleLabel::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "key", key);
}

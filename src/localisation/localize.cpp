// SPDX-License-Identifier: MIT
#include "localisation/localize.h"

#include "localisation/i18n.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Text.h"

// Writes the text of `key` into the Text of the same object, on Awake and again through
// i18n::updateLocalized; an empty key or a missing Text changes nothing.
REGISTER_COMPONENT(localize);

void localize::Awake() {
    // Rendered before registering: the first lookup may choose the language and re-render the
    // whole list, which would draw this label twice.
    _doLocalize();
    i18n::regUpdate(this);
}

void localize::_doLocalize() {
    if (key.empty()) return;
    Text* label = gameObject()->GetComponent<Text>();
    if (!label) return;
    label->text = i18n::t(key);
}

void localize::testLocalize(const std::string& language) {
    if (key.empty()) return;
    if (Text* label = gameObject()->GetComponent<Text>()) label->text = i18n::test(language, key);
}

void localize::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "key", key);
}

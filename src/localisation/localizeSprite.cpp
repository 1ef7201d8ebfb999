// SPDX-License-Identifier: MIT
#include "localisation/localizeSprite.h"

#include "localisation/i18n.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Image.h"

// Puts the sprite at the current language's index on the object's Image, on Awake and again
// through i18n::updateLocalized.
REGISTER_COMPONENT(localizeSprite);

void localizeSprite::Awake() {
    _doLocalize();
    i18n::regUpdate(this);
}

void localizeSprite::_doLocalize() {
    if (key.empty()) return;
    int idx = i18n::getLanguageIdx();
    // An index past the list, such as 4 with 3 sprites, becomes 0, which exists because the list
    // is not empty here.
    if (idx < 0 || idx >= static_cast<int>(key.size())) idx = 0;
    if (!key[idx]) return;
    if (Image* img = gameObject()->GetComponent<Image>()) img->sprite = key[idx];
}

// Leaves the current language alone; the next _doLocalize that finds a set entry replaces this
// sprite.
void localizeSprite::TestLocalize(std::shared_ptr<Sprite> sprite) {
    if (Image* img = gameObject()->GetComponent<Image>()) img->sprite = std::move(sprite);
}

void localizeSprite::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "TotalSprite", TotalSprite);
    ctx.read(j, "key", key);
}

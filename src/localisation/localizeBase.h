// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

// Base of the localised components: something that renders itself in the current language
// and is asked to again whenever the language is set.
class localizeBase : public Component {
  public:
    // Renders in the current language.
    virtual void _doLocalize() = 0;
    // The re-render entry called by i18n::updateLocalized.
    virtual void doLocalize() = 0;
};

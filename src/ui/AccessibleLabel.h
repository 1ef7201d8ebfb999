// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/core/Component.h"

// The spoken name of a control that shows no text of its own (a close cross, a power-up icon):
// the language table's text of `key`, in the current language. The screen reader's layer of the
// web page reads it; a control with text labels is named by them as well.
class AccessibleLabel : public Component {
    CP_COMPONENT(AccessibleLabel)
  public:
    std::string key;  // lower case, as the language table stores it

    void Deserialize(const Json& j, LoadContext& ctx) override;
};

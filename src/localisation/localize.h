// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "localisation/localizeBase.h"

// Shows the text of `key` in the current language on the text label of its object, from
// creation on, and follows every language change.
class localize : public localizeBase {
    CP_COMPONENT(localize)
  public:
    std::string key;  // lower case, as the table stores it

    void Awake() override;
    void _doLocalize() override;
    void doLocalize() override { _doLocalize(); }
    // Shows the text of the column `language`, whatever the current language (a preview).
    void testLocalize(const std::string& language);

    void Deserialize(const Json& j, LoadContext& ctx) override;
};

// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Dropdown;

// The language picker: fills the drop-down of its object with the display names of the
// table's languages, pre-selects the current one, and sets (and stores) the language the
// player picks.
class langSelect : public Component {
    CP_COMPONENT(langSelect)
  public:
    void Awake() override;

  private:
    Ref<Dropdown> dropdown;
};

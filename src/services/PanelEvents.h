// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/ui/Event.h"

// What the panels announce: every panel shown (by its class name; the modal dialog as
// "PopupModal"), so what lies under it can react, such as the level putting back a power-up
// that waits for its target.
struct PanelEvents {
    static PanelEvents& Get();

    Event<const std::string&> shown;
};

// SPDX-License-Identifier: MIT
#include "services/PanelEvents.h"

// Builds the shared events on the first call, then returns the same object.
PanelEvents& PanelEvents::Get() {
    static PanelEvents events;
    return events;
}

// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "platform/core/Ref.h"
#include "services/Singleton.h"

class Text;

// The short intro of every level: the level number and the goal for 1.5 s, with taps on the
// board blocked meanwhile. It destroys itself, and its going is what opens the board.
class PanelNewLevel : public Singleton<PanelNewLevel> {
    CP_COMPONENT(PanelNewLevel)
  public:
    Ref<Text> curLevel;
    Ref<Text> goalScore;

    using Singleton<PanelNewLevel>::Show;
    static void Show(int32_t level, int32_t score);

    void Start() override;
    void OnDestroy() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;
};

// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "services/Singleton.h"

class Image;

// The loading screen: a progress bar that runs over twenty frames and, alongside it, a
// network check that retries quietly four times a second apart and then asks the player
// through the modal dialog. When both are done the completion action runs, once.
//
// Where the host showed a loading bar of its own before the game drew (the web page), the
// bar carries on from where that one stopped instead of starting again from empty.
class PanelLoading : public Singleton<PanelLoading> {
    CP_COMPONENT(PanelLoading)
  public:
    Ref<Image> resSlider;

    // From now on the bar's twenty frames run from `shown` (what the host's bar last showed,
    // 0 to 1) to full on their last step; without it they run 0 .. 0.95, as on the desktop.
    static void ContinueBarFrom(float shown);
    static void StartBarEmpty();

    void StartLoading(std::function<void()> action);
    void StartInitSDK();

    void Update() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

    // Read-only views for tests and the state dump.
    bool barDone() const { return resLoaded; }
    bool networkDone() const { return sdkLoaded; }
    bool done() const { return loadOver; }
    int32_t retries() const { return retry; }

  private:
    Sequence ResLoad();
    static float barShown(float value);

    std::function<void()> loadedAction;
    bool resLoaded = false;
    bool sdkLoaded = false;
    bool loadOver = false;
    int32_t retry = 0;
};

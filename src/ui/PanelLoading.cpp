// SPDX-License-Identifier: MIT
#include "ui/PanelLoading.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "localisation/i18n.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/ProcessState.h"
#include "platform/device/Device.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Image.h"
#include "ui/GameUtil.h"

REGISTER_COMPONENT(PanelLoading);

namespace {
// The host's bar's last value, when the game's bar carries it on.
std::optional<float>& continuedFrom() {
    static std::optional<float> from;
    return from;
}
// The value of the bar's last shown step: a carried-on bar is full there.
constexpr float kLastStep = 0.95f;
}  // namespace

CP_REGISTER_RESET(PanelLoadingBar, &PanelLoading::StartBarEmpty);

void PanelLoading::ContinueBarFrom(float shown) {
    continuedFrom() = std::isfinite(shown) ? std::clamp(shown, 0.0f, 1.0f) : 0.0f;
}

void PanelLoading::StartBarEmpty() {
    continuedFrom().reset();
}

float PanelLoading::barShown(float value) {
    const std::optional<float>& from = continuedFrom();
    if (!from) return value;
    return std::min(1.0f, *from + (1.0f - *from) * value / kLastStep);
}

void PanelLoading::StartLoading(std::function<void()> action) {
    StartInitSDK();
    loadedAction = std::move(action);
    StartCoroutine(ResLoad());
}

void PanelLoading::StartInitSDK() {
    if (Device::reachability() != NetworkReachability::NotReachable) {
        sdkLoaded = true;
        return;
    }
    Ref<PanelLoading> me(this);
    auto again = [me] {
        if (PanelLoading* p = me.get()) p->StartInitSDK();
    };
    GameUtil* util = GameUtil::Instance();
    if (retry > 3) {
        // After the quiet retries only the player moves on: confirm checks once more.
        util->ShowModal(i18n::t("5", "", "", ""), again, false);
        return;
    }
    // Hosted on the utility component, so a retry still comes if this panel is hidden.
    util->StartCoroutine(util->IEDelay(1.0f, again));
    ++retry;
}

Sequence PanelLoading::ResLoad() {
    // Single-precision steps: the twentieth addition lands just above 1, so the bar shows
    // 0 .. 0.95 and is done on the twenty-first step.
    float value = 0;
    while (value <= 1.0f) {
        if (Image* bar = resSlider.get()) bar->fillAmount = barShown(value);
        co_await NextFrame{};
        value += 0.05f;
    }
    resLoaded = true;
}

void PanelLoading::Update() {
    if (loadOver || !resLoaded || !sdkLoaded) return;
    loadOver = true;
    if (loadedAction) loadedAction();
}

void PanelLoading::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "resSlider", resSlider);
}

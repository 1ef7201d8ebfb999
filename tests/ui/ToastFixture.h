// SPDX-License-Identifier: MIT
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/scene/Json.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "services/SimplePool.h"
#include "services/Timer.h"
#include "support/WorldFixture.h"
#include "ui/Toast.h"
#include "ui/ToastModule.h"

class ToastTimerHost : public Component {
    CP_COMPONENT(ToastTimerHost)
};

// A world with a timer host, a parent for the toasts, empty pools and no channels; the
// shipped assets as the resource root.
class ToastFixture : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        const char* env = std::getenv("CLUSTERPOP_ASSETS");
        Resources::SetRoot(env && *env ? std::filesystem::path(env)
                                       : std::filesystem::path(CLUSTERPOP_SOURCE_DIR) / "assets");
        parent = world().CreateObject("GameUtil");
        Timer::Init(parent->AddComponent<ToastTimerHost>());
    }
    void TearDown() override {
        WorldFixture::TearDown();
        Resources::SetRoot(Resources::DefaultRoot());
    }

    // A message-toast template of the usual layout, `height` units tall.
    static std::shared_ptr<Prefab> messageTemplate(const std::string& path, float height = 110) {
        Json node = {{"name", "T"},
                     {"rect", {{"size", {800, height}}}},
                     {"children",
                      {{{"name", "bg"},
                        {"components", {{{"type", "Image"}}}},
                        {"children", {{{"name", "msg"}, {"components", {{{"type", "Text"}}}}}}}}}}};
        return std::make_shared<Prefab>(path, node);
    }
    // A fly-up template: a text label on the root.
    static std::shared_ptr<Prefab> flyTemplate(const std::string& path) {
        return std::make_shared<Prefab>(
            path, Json{{"name", "Fly"}, {"components", {{{"type", "Text"}, {"text", "+5"}}}}});
    }
    static Image* bgOf(GameObject* t) { return t->GetChild(0)->GetComponent<Image>(); }
    static Text* textOf(GameObject* t) { return t->GetChild(0)->GetChild(0)->GetComponent<Text>(); }
    // Runs frames until `pred` holds (at most `limit` seconds); returns the game time then.
    template <class F>
    double until(F pred, double limit = 10) {
        double end = world().time() + limit;
        while (!pred() && world().time() < end) step();
        return world().time();
    }

    GameObject* parent = nullptr;
};

constexpr double kToastFrame = 1.0 / 60.0;

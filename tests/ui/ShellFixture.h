// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/GameManager.h"
#include "localisation/i18n.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Resources.h"
#include "platform/device/Device.h"
#include "platform/device/Haptics.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputState.h"
#include "platform/ui/Text.h"
#include "player/PlayerData.h"
#include "services/AudioManager.h"
#include "services/SimplePool.h"
#include "services/Timer.h"
#include "support/WorldFixture.h"
#include "ui/GameSettings.h"
#include "ui/GameUtil.h"
#include "ui/Toast.h"

// The game configuration without its start-up flow, so a test decides what runs.
class ShellGameManager : public GameManager {
    CP_COMPONENT(ShellGameManager)
  public:
    void Start() override {}
};

// The shell's own pieces on the headless clock with the shipped templates and sounds: a main
// camera with the sound registry, the canvas with its panel root and effect parents, the
// utility object from its template, and a game configuration that runs no start-up flow.
// Class-level state (player record, language, timers, toasts, pools, reachability) starts
// fresh in every test.
class ShellFixture : public WorldFixture {
  protected:
    GameObject* canvas = nullptr;
    GameObject* panelsRoot = nullptr;
    GameUtil* util = nullptr;
    GameManager* gm = nullptr;

    static std::filesystem::path shippedAssets() {
        const char* env = std::getenv("CLUSTERPOP_ASSETS");
        return env && *env ? std::filesystem::path(env)
                           : std::filesystem::path(CLUSTERPOP_SOURCE_DIR) / "assets";
    }

    void SetUp() override {
        WorldFixture::SetUp();
        Resources::SetRoot(shippedAssets());
        Resources::ClearCache();
        resetClassState();
        AudioSystem::InitHeadless(world());
        // Pinned, so the device's locale cannot change what the labels read.
        store().SetString("lang", "english");
        Device::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void TearDown() override {
        AudioSystem::Shutdown();
        Device::SetReachabilityOverride(std::nullopt);
        resetClassState();
        WorldFixture::TearDown();
        Resources::SetRoot(Resources::DefaultRoot());
    }
    static void resetClassState() { ProcessState::ResetAll(); }

    // The scene; `quiet` leaves the start-up flow out.
    void buildScene() {
        GameObject* cam = world().CreateObject("Main Camera");
        cam->AddComponent<Camera>();
        cam->AddComponent<AudioManager>();
        canvas = world().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        panelsRoot = world().CreateObject("PanelsRoot", canvas);
        panelsRoot->setSizeDelta({1080, 1920});
        world().CreateObject("ballEraseEffectParent", canvas);
        world().CreateObject("explosionParent", canvas);
        auto prefab = Resources::LoadPrefab("Prefabs/GameUtil");
        ASSERT_TRUE(prefab) << "Prefabs/GameUtil is missing";
        util = world().Instantiate(*prefab, canvas)->GetComponent<GameUtil>();
        ASSERT_TRUE(util);
        gm = world().CreateObject("GameManager")->AddComponent<ShellGameManager>();
        AudioSystem::TakeStartedNames();
    }

    // The shipped main scene with its real configuration and start-up flow.
    void loadMainScene() {
        world().LoadScene("Scenes/Main");
        canvas = world().Find("Canvas");
        panelsRoot = world().Find("Canvas/PanelsRoot");
        util = GameUtil::Instance();
        gm = GameManager::Instance();
        ASSERT_TRUE(canvas && panelsRoot && util && gm);
    }
    // Frames until `pred` holds, at most `limit` seconds; false if it never did.
    template <class F>
    bool until(F pred, double limit) {
        double end = world().time() + limit;
        while (!pred()) {
            if (world().time() > end) return false;
            step();
        }
        return true;
    }

    // Presses like a player: down, then up one frame later, at a canvas point.
    void tap(Vec2 p) {
        world().input().Queue({PointerEvent::Kind::Down, p});
        step();
        world().input().Queue({PointerEvent::Kind::Up, p});
        step();
    }
    // The centre of an object's rectangle in canvas units.
    static Vec2 centreOf(const GameObject* g) {
        Vec3 c[4];
        g->GetWorldCorners(c);
        return Vec2{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f} *
               (1.0f / Canvas::kWorldPerUnit);
    }
    void click(GameObject* g) {
        ASSERT_TRUE(g);
        ASSERT_TRUE(g->activeInHierarchy()) << g->path() << " is not shown";
        tap(centreOf(g));
    }
    void click(const std::string& path) {
        GameObject* g = world().Find(path);
        ASSERT_TRUE(g) << "no active object " << path;
        click(g);
    }
    static bool shown(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static std::vector<std::string> sounds() { return AudioSystem::TakeStartedNames(); }
};

// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputState.h"
#include "support/WorldFixture.h"

// A world with a "Canvas" and helpers to put controls on it and press them like a player.
class UiFixture : public WorldFixture {
  protected:
    // Created in SetUp, so the helpers below work only after it has run.
    GameObject* canvas = nullptr;

    void SetUp() override {
        // The base set-up comes first because the next line already uses world().
        WorldFixture::SetUp();
        canvas = world().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    // A null parent means the canvas, so a control lands at the top level unless a test nests it.
    GameObject* box(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        auto* g = world().CreateObject(name, parent ? parent : canvas);
        g->setAnchoredPosition(pos);
        g->setSizeDelta(size);
        g->AddComponent<Image>();
        return g;
    }
    // A button that counts its clicks.
    GameObject* button(const std::string& name, Vec2 pos, Vec2 size, int* clicks,
                       GameObject* parent = nullptr) {
        auto* g = box(name, pos, size, parent);
        // The listener keeps the raw pointer, so the caller's counter must outlive any click on
        // this button.
        g->AddComponent<Button>()->AddListener([clicks] { ++*clicks; });
        return g;
    }
    // Queues one event and steps the world at once, so its effects can be checked on return. A tap
    // therefore takes two steps, one for each event.
    void send(PointerEvent::Kind k, Vec2 p) {
        world().input().Queue({k, p});
        step();
    }
    void down(Vec2 p) { send(PointerEvent::Kind::Down, p); }
    void up(Vec2 p) { send(PointerEvent::Kind::Up, p); }
    void move(Vec2 p) { send(PointerEvent::Kind::Move, p); }
    void tap(Vec2 p) {
        down(p);
        up(p);
    }
};

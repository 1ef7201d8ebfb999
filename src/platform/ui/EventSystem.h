// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"

class GameObject;
class World;
struct PointerEvent;

// Casts the pointer against every active UI graphic whose pointer-hit switch is on and
// delivers enter, exit, down, up and click to handler components. Down, up and click go to
// the nearest object from the hit upwards that handles them; a click needs the press and the
// release on the same object. Enter and exit go to every object of the hovered chain that is
// entered or left.
class EventSystem {
  public:
    explicit EventSystem(World& world) : world_(world) {}

    void Process(const PointerEvent& e);
    // Every UI object under the point, front-most first.
    std::vector<GameObject*> RaycastAll(Vec2 screenPoint) const;
    // Delivers one kind of event to the handlers on `target`'s own components. Returns whether
    // any handler took it.
    static bool Execute(GameObject* target, PointerEventKind kind, const PointerEventData& data);
    // Nearest object from `start` upwards with a handler of that kind.
    static GameObject* FindHandler(GameObject* start, PointerEventKind kind);
    GameObject* hovered() const { return hovered_.get(); }

  private:
    void updateHover(GameObject* hit, PointerEventData& data);
    World& world_;
    Ref<GameObject> hovered_;
    std::vector<Ref<GameObject>> hoverChain_;
    Ref<GameObject> pressTarget_;
    Ref<GameObject> clickTarget_;
};

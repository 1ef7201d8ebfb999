// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"

class GameObject;

// Lets an overlay hand the pointer events it receives to one object underneath it and to no
// other: the tutorial spotlight uses it so that only the highlighted control can be pressed.
class EventPermeate : public Component,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
    CP_COMPONENT(EventPermeate)
  public:
    Ref<GameObject> target;

    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    // Delivers the event to `target`'s own handlers when `target` is under the pointer.
    void PassEvent(const PointerEventData& data, PointerEventKind kind);
    void Deserialize(const Json& j, LoadContext& ctx) override;
};

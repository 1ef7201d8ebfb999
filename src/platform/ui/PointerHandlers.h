// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class GameObject;

// What the event system passes with every pointer event.
struct PointerEventData {
    Vec2 position;                 // canvas units, origin at the centre
    Ref<GameObject> pointerPress;  // object that received the press, if any
    Ref<GameObject> hovered;       // front-most object under the pointer
};

enum class PointerEventKind { Enter, Exit, Down, Up, Click };

// Handler interfaces a component implements to receive pointer events of its object.
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Root of a UI tree drawn by the renderer. The canvas fills the window: its reference is
// 1080 x 1920 canvas units in a portrait window and 1920 x 1080 in a landscape one, scaled so
// that the reference fits and extended along the other axis to the window's shape (see
// CanvasFit::Shape). The object carrying it is scaled so that one canvas unit is always
// kWorldPerUnit world units, centred on the origin, so world sizes (balls, the bomb's reach)
// never change with the window.
//
// The window's size and safe-area insets are one state of the process, set by the backend
// (or a script's `window` and `insets`); every canvas follows it at once.
class Canvas : public Component {
    CP_COMPONENT(Canvas)
  public:
    // The portrait reference.
    static constexpr float kWidth = 1080.0f;
    static constexpr float kHeight = 1920.0f;
    static constexpr float kWorldPerUnit = 10.0f / 1920.0f;
    int sortingOrder = 0;
    void Awake() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

    // --- the screen (points: the window's own units, CSS px in a browser)
    // The window's size; every canvas of the current world is laid out again when it changes.
    static void SetWindow(float widthPoints, float heightPoints);
    // Safe-area insets reported by the device (left, top, right, bottom, in points).
    static void SetDeviceInsets(Vec4 ltrb);
    // Insets a script pretends; they win over the device's until the process resets.
    static void SetInsetsOverride(Vec4 ltrb);
    static Vec2 window();
    static Vec4 insets();  // in points
    // The canvas's size in canvas units and the points one canvas unit covers.
    static Vec2 size();
    static float scale();
    static bool landscape();
    static const char* orientation() { return landscape() ? "landscape" : "portrait"; }
    // Bumped by every change of the canvas's size or insets: layouts that are not anchors
    // (the level panel's landscape arrangement) compare it to redo their work.
    static unsigned layoutVersion();
    // Canvas point (origin at the centre, +Y up) to window point (origin top-left, +Y down).
    static Vec2 ToWindow(Vec2 canvas);
    static Vec2 FromWindow(Vec2 window);
    // An object's rectangle in window points: x, y (top-left), width and height of the box
    // around its four corners, seen through the main camera as the renderer draws it; grown
    // by `margin` of the object's own units on every side (a graphic's hit margin).
    static Vec4 WindowRect(const GameObject& g, float margin = 0);
    // Lays every canvas of the current world out for the current screen.
    static void LayoutAll();
};

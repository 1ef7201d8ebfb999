// SPDX-License-Identifier: MIT
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <optional>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasFit.h"
#include "platform/ui/LandscapeLayout.h"

// Keeps one process-wide record of the window size and insets, and sizes each root canvas from it.
// A setter stores its value first and then calls LayoutAll, because the layout reads the record
// back through size(), scale() and insets(). ToWindow and FromWindow convert between canvas units,
// centred with y up, and window units, from the top left with y down.
REGISTER_COMPONENT(Canvas);

namespace {
struct Screen {
    // The desktop's default window: exactly the portrait reference at half size.
    Vec2 window{540, 960};
    Vec4 device{};
    // While set, it takes the place of the device insets.
    std::optional<Vec4> pretend;
    unsigned version = 1;
};
Screen& screen() {
    static Screen s;
    return s;
}
CP_REGISTER_RESET(CanvasScreen, [] { screen() = Screen{}; });

void applyTo(GameObject& g) {
    Vec2 s = Canvas::size();
    g.setSizeDelta(s);
    float k = 1.0f / Canvas::scale();
    Vec4 in = Canvas::insets();
    // The insets are in window units; dividing by the scale turns them into canvas units.
    g.setSafeInsets({in.x * k, in.y * k, in.z * k, in.w * k});
    g.LayoutTree();
}
}  // namespace

void Canvas::Awake() {
    GameObject* g = gameObject();
    g->setLocalPosition({0, 0, 0});
    g->setLocalRotation(0);
    g->setLocalScale({kWorldPerUnit, kWorldPerUnit, 1});
    applyTo(*g);
}

void Canvas::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "sortingOrder", sortingOrder);
}

void Canvas::SetWindow(float w, float h) {
    // At least 1 each way, so a minimised window cannot bring a zero into the scale divisions.
    Vec2 next{std::max(w, 1.0f), std::max(h, 1.0f)};
    if (next.x == screen().window.x && next.y == screen().window.y) return;
    screen().window = next;
    LayoutAll();
}

void Canvas::SetDeviceInsets(Vec4 ltrb) {
    if (ltrb == screen().device) return;
    screen().device = ltrb;
    // Under an override the new device insets are only remembered, as they change nothing on show.
    if (!screen().pretend) LayoutAll();
}

void Canvas::SetInsetsOverride(Vec4 ltrb) {
    screen().pretend = ltrb;
    LayoutAll();
}

Vec2 Canvas::window() {
    return screen().window;
}

Vec4 Canvas::insets() {
    Vec4 in = screen().pretend ? *screen().pretend : screen().device;
    // At most 45% of the side each, so opposite insets leave at least a tenth: in a window 1000
    // wide, 600 becomes 450.
    auto clampTo = [](float v, float most) { return std::clamp(v, 0.0f, most * 0.45f); };
    Vec2 w = screen().window;
    return {clampTo(in.x, w.x), clampTo(in.y, w.y), clampTo(in.z, w.x), clampTo(in.w, w.y)};
}

Vec2 Canvas::size() {
    return CanvasFit::Shape(screen().window.x, screen().window.y);
}

float Canvas::scale() {
    return screen().window.y / size().y;
}

bool Canvas::landscape() {
    return screen().window.x > screen().window.y;
}

unsigned Canvas::layoutVersion() {
    return screen().version;
}

Vec2 Canvas::ToWindow(Vec2 c) {
    Vec2 s = size();
    float k = scale();
    // With a canvas of 1080 by 1920 at scale 0.5, the centre (0, 0) gives (270, 480) and the top
    // right (540, 960) gives (540, 0).
    return {(c.x + s.x * 0.5f) * k, (s.y * 0.5f - c.y) * k};
}

Vec4 Canvas::WindowRect(const GameObject& g, float margin) {
    Vec2 mn = g.rectMin() - Vec2{margin, margin};
    Vec2 mx = g.rectMin() + g.sizeDelta() + Vec2{margin, margin};
    // All four corners are needed: under rotation, two opposite ones no longer bound the
    // rectangle.
    Vec3 c[4] = {g.TransformPoint({mn.x, mn.y, 0}), g.TransformPoint({mn.x, mx.y, 0}),
                 g.TransformPoint({mx.x, mx.y, 0}), g.TransformPoint({mx.x, mn.y, 0})};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    Camera* cam = Camera::main();
    for (const Vec3& w : c) {
        // Without a main camera, the view is taken as centred on the world origin.
        Vec2 s = cam ? cam->WorldToScreenPoint(w) : w.xy() * (1.0f / kWorldPerUnit);
        Vec2 p = ToWindow(s);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 Canvas::FromWindow(Vec2 w) {
    Vec2 s = size();
    float k = scale();
    return {w.x / k - s.x * 0.5f, s.y * 0.5f - w.y / k};
}

void Canvas::LayoutAll() {
    // Counted up even when there is no world to lay out.
    ++screen().version;
    World* w = World::Current();
    if (!w) return;
    for (GameObject* root : w->roots()) {
        if (!root->GetComponent<Canvas>() || root->destroyed()) continue;
        applyTo(*root);
        // Arrangements that change with the orientation go after the anchors, which give
        // them their parents' new sizes.
        for (LandscapeLayout* l : root->GetComponentsInChildren<LandscapeLayout>(true)) l->Apply();
    }
}

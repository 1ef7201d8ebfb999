// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/scene/Json.h"

// A second arrangement of a panel for a window wider than tall: for objects below this one
// (by path), the rect they take in landscape, in the template's own "rect" form, plus
// "fit": [w, h] to scale the object down so a w x h box fits its parent (the board as tall as
// the screen allows). In portrait the template's own rects come back. The canvas applies it
// whenever the window turns or is resized, before laying the canvas out; a panel made or
// first shown later applies it when it wakes.
class LandscapeLayout : public Component {
    CP_COMPONENT(LandscapeLayout)
  public:
    void Awake() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;
    // Puts every named object in the arrangement of the current orientation.
    void Apply();
    bool landscapeApplied() const { return applied_ == 1; }

  private:
    struct Saved {
        bool hasAnchors = false;
        GameObject::Anchors anchors;
        Vec3 position{};
        Vec2 size{}, pivot{};
        Vec3 scale{1, 1, 1};
    };
    struct Entry {
        std::string path;
        Json rect;
        Saved portrait;
        bool saved = false;
    };
    void capture();
    std::vector<Entry> entries_;
    int applied_ = -1;  // -1 none yet, 0 portrait, 1 landscape
};

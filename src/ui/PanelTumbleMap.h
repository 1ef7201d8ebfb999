// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "services/Singleton.h"

class Button;
class GameObject;
class Text;

// Tumble's level map, opened from the menu's Tumble button: every level reached so far as a
// tile (`level0`, `level1`, ...) with its number and best stars, the first level not yet won
// open, a few later ones locked. The open level is in view when the map opens; the tiles
// scroll by drag, mouse wheel, the Up and Down keys and a pad's D-pad. A tap on a reached
// level, or Play (the open level; Return or a pad's A), plays it.
class PanelTumbleMap : public Singleton<PanelTumbleMap> {
    CP_COMPONENT(PanelTumbleMap)
  public:
    Ref<GameObject> viewport;  // the area the tiles scroll in (tiles wholly inside are shown)
    Ref<GameObject> content;   // the tiles' parent, moved to scroll
    Ref<Text> starsText;
    Ref<Button> btnPlay;
    Ref<Button> close;
    static constexpr int kColumns = 3;
    static constexpr int kLockedShown = 3;
    static constexpr float kTile = 250;
    static constexpr float kPitch = 310;  // tile and gap
    static constexpr float kDragSlop = 24;

    // Plays a reached level (a locked one only refuses).
    void Play(int level);
    float scroll() const { return scroll_; }
    float maxScroll() const { return maxScroll_; }
    int tileCount() const { return static_cast<int>(tiles_.size()); }

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    void build();
    void place();
    void scrollBy(float dy);
    bool front() const;
    std::vector<Ref<GameObject>> tiles_;
    int reached_ = 0;  // levels 0 .. reached_ are open
    float scroll_ = 0;
    float maxScroll_ = 0;
    bool dragging_ = false;
    bool dragged_ = false;
    Vec2 dragFrom_{};
    float scrollFrom_ = 0;
};

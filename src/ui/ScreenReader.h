// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class GameObject;

// What assistive technology is given of the drawn game: the controls of the front-most surface
// (the open language list, else the dialog, else the spotlit control, else the front panel),
// each with its spoken name in the current language, and the announcements of what a sighted
// player sees change (a level's goal, the score after a pop, won or lost, toasts, the dialog).
// The game decides all of it here; a platform only renders it (the web page's layer of buttons
// and its live region, the state dump).
class ScreenReader : public Component {
    CP_COMPONENT(ScreenReader)
  public:
    struct Control {
        std::string path;     // for a press through the event system, as `click PATH` does
        std::string label;    // spoken name; empty only for a control nobody labelled
        bool toggle = false;  // a switch: its state is `on`
        bool on = false;
        bool enabled = true;
        // Where it is drawn: x, y (top-left), width, height in window points (CSS px on the
        // web), the dump's widget rectangles.
        Vec4 rect;
    };
    struct Surface {
        std::string name;   // the panel's or overlay's object name, empty when nothing is shown
        std::string title;  // its title text, when it shows one
        std::vector<Control> controls;
    };
    struct Said {
        uint64_t seq;
        std::string text;
    };

    static ScreenReader* Instance() { return instance_.get(); }

    // The front-most surface and its controls as they are now.
    static Surface Collect();
    // The label of the canvas itself, in the current language.
    static std::string CanvasLabel();
    // The current language as a page's language tag ("en", "ms", "fil").
    static std::string LanguageTag();
    // Announcements after `seq` (0: all kept), oldest first; `seq` moves to the newest.
    std::vector<Said> Since(uint64_t& seq) const;
    // Queues one announcement (also for other parts of the game that want something said).
    void Say(const std::string& text);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void watchScore();
    void watchToasts();
    void watchModal();

    static inline Ref<ScreenReader> instance_;
    // Enough for any consumer polling each frame or each dump; older ones are dropped.
    static constexpr size_t kKept = 64;
    std::deque<Said> said_;
    uint64_t nextSeq_ = 1;
    int setUp_ = 0, won_ = 0, lost_ = 0;
    // The running score already told, none before a level is set up.
    std::optional<int> score_;
    std::vector<int> toastsTold_;  // instance ids of the toasts on screen already read out
    std::string modalTold_;        // the dialog text read out while it is shown
};

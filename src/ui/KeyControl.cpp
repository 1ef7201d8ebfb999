// SPDX-License-Identifier: MIT
#include "ui/KeyControl.h"

#include <array>
#include <cstring>

#include "game/BallCursor.h"
#include "game/PanelGame.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputState.h"
#include "ui/GameUtil.h"
#include "ui/GuideMask.h"
#include "ui/PanelMain.h"
#include "ui/PanelPause.h"

// Turns each key pressed this frame into the button press or call a click would make. Update feeds
// the keys to Handle, which sends Escape to back, P to pause and the rest to board; board passes
// Return and Space on to confirm unless a level is in front with no dialog over it. The handlers
// check for a modal dialog and an open dropdown list before acting on a panel, so a key does not
// reach through them. No state is kept here: what is on screen is looked up again for each key.
REGISTER_COMPONENT(KeyControl);

namespace {
// Panels that Escape closes, by pressing their close button (so it does what a click does).
constexpr std::array<const char*, 6> kClosable{"PanelGuide", "PanelSet",       "PanelRecords",
                                               "PanelPause", "PanelTumbleMap", "PanelTumbleGuide"};

// The button that Return (a pad's A) presses on each panel, so a pad alone can play on.
constexpr std::array<std::pair<const char*, const char*>, 11> kDefault{{
    {"PanelTumbleMap", "btnPlay"},
    {"PanelTumbleGuide", "next"},
    {"PanelTumbleGuide", "done"},
    {"PanelMain", "BtnStart"},
    {"PanelPause", "btnContinue"},
    {"PanelGuide", "close"},
    {"PanelEnd", "btnNextLevel"},
    {"PanelRevival", "btnAds"},
    {"PanelAgain", "restart"},
    {"PanelAgain", "btnRetry"},
    {"PanelSet", "btnClose"},
}};

// Null counts as not active, so the result of a failed lookup can be passed straight in. A key
// thus cannot press a button that a player would find hidden or disabled.
bool activeButton(Button* b) {
    return b && b->interactable && b->gameObject()->activeInHierarchy();
}

// A button of the right name that cannot be pressed is passed over and the search goes on, so null
// means that nothing by that name can be pressed now.
Button* buttonOf(GameObject* panel, const char* name) {
    for (Button* b : panel->GetComponentsInChildren<Button>(false))
        if (b->gameObject()->name() == name && activeButton(b)) return b;
    return nullptr;
}

// Panels use either of two names for their close button; "btnClose" wins where both can be
// pressed.
Button* closeButtonOf(GameObject* panel) {
    if (Button* b = buttonOf(panel, "btnClose")) return b;
    return buttonOf(panel, "close");
}

// A dialog object that exists but is hidden counts as none, so callers need only test for null.
GameObject* shownModal() {
    GameUtil* u = GameUtil::Instance();
    GameObject* m = u ? u->modalObject() : nullptr;
    return m && m->activeInHierarchy() ? m : nullptr;
}

Dropdown* openList() {
    for (Dropdown* d : World::Get().FindObjectsOfType<Dropdown>())
        if (d->expanded()) return d;
    return nullptr;
}

bool spotlightUp() {
    GameUtil* u = GameUtil::Instance();
    GuideMask* g = u ? u->guideMask.get() : nullptr;
    return g && g->gameObject()->activeInHierarchy();
}

bool named(GameObject* g, const char* name) {
    return g && g->name() == name;
}
}  // namespace

GameObject* KeyControl::FrontPanel() {
    GameObject* root = World::Get().Find("Canvas/PanelsRoot");
    if (!root) return nullptr;
    // Runs from the last child down, because later siblings are drawn over earlier ones. A
    // destroyed child can still be in the list, hence the second test.
    for (int i = root->childCount() - 1; i >= 0; --i)
        if (GameObject* c = root->GetChild(i); c->activeSelf() && !c->destroyed()) return c;
    return nullptr;
}

void KeyControl::Update() {
    // A copy: a key's action may queue input of its own (the cursor's tap).
    auto keys = world().input().keysDown();
    for (Key k : keys) Handle(k);
}

bool KeyControl::Handle(Key key) {
    switch (key) {
        case Key::Escape:
            return back();
        case Key::P:
            return pause();
        default:
            return board(key);
    }
}

bool KeyControl::back() {
    // The list goes first and returns at once, so one Escape takes away one layer and the panel
    // under the list stays open.
    if (Dropdown* d = openList()) {
        d->Hide();
        return true;
    }
    if (GameObject* m = shownModal()) {
        // Only a dialog that offers cancel can be backed out of; the others want an answer.
        GameObject* cancel = m->Find("buttonClose");
        Button* b = cancel ? cancel->GetComponent<Button>() : nullptr;
        // Returns instead of falling through: otherwise Escape would close the panel behind a
        // dialog that still wants its answer.
        if (!activeButton(b)) return false;
        b->Invoke();
        return true;
    }
    GameObject* front = FrontPanel();
    if (!front) return false;
    // A listed panel whose close button cannot be pressed matches nothing further down either, so
    // the key ends up reported as unused.
    for (const char* name : kClosable)
        if (named(front, name))
            if (Button* close = closeButtonOf(front)) {
                close->Invoke();
                return true;
            }
    // The spotlight test comes first and short-circuits, so a level under the tutorial overlay is
    // not paused.
    if (named(front, "PanelGame")) return !spotlightUp() && PanelPause::OnEscapeKey();
    // AskToQuit tests for the desktop itself; testing here as well keeps the tap sound and the
    // "handled" result from happening where no question would appear.
    if (named(front, "PanelMain") && Device::IsDesktop()) {
        GameUtil::PlayTap();
        PanelMain::AskToQuit();
        return true;
    }
    return false;
}

bool KeyControl::pause() {
    if (shownModal() || openList() || spotlightUp()) return false;
    GameObject* front = FrontPanel();
    // Both panels go through the same call, which lets one key open and close pause. Any other
    // front panel leaves P without effect.
    if (!named(front, "PanelGame") && !named(front, "PanelPause")) return false;
    return PanelPause::OnEscapeKey();
}

bool KeyControl::confirm() {
    if (GameObject* m = shownModal()) {
        GameObject* ok = m->Find("btnConfirm");
        Button* b = ok ? ok->GetComponent<Button>() : nullptr;
        // With a dialog up, Return is for its OK button alone; if that cannot be pressed, the
        // panel behind must not react in its place.
        if (!activeButton(b)) return false;
        b->Invoke();
        return true;
    }
    if (openList()) return false;
    GameObject* front = FrontPanel();
    if (!front) return false;
    // Rows are tried in table order and a panel may have several. On a lost Tumble level
    // PanelAgain hides "restart", so the search moves on to "btnRetry".
    for (auto& [panel, button] : kDefault)
        if (named(front, panel))
            if (Button* b = buttonOf(front, button)) {
                b->Invoke();
                return true;
            }
    return false;
}

bool KeyControl::board(Key key) {
    bool pressKey = key == Key::Return || key == Key::Space;
    if (pressKey && !named(FrontPanel(), "PanelGame")) return confirm();
    // A level is in front here, with a dialog over it. Without this line the next check would drop
    // the key and the dialog could not be confirmed from the keyboard.
    if (pressKey && shownModal()) return confirm();
    if (shownModal() || openList() || spotlightUp()) return false;
    if (!named(FrontPanel(), "PanelGame")) return false;
    PanelGame* pg = PanelGame::Instance();
    BallCursor* cursor = BallCursor::Find();
    // Only the game panel is required. With no cursor the arrows and the press report false, while
    // 1 to 4 still work.
    if (!pg) return false;
    // Reports true whenever there is a cursor, whatever Move makes of the step. Up is positive y.
    auto move = [cursor](Vec2 d) {
        if (!cursor) return false;
        cursor->Move(d);
        return true;
    };
    auto press = [](const Ref<Button>& r) {
        Button* b = r.get();
        if (!activeButton(b)) return false;
        b->Invoke();
        return true;
    };
    switch (key) {
        case Key::Left:
            return move({-1, 0});
        case Key::Right:
            return move({1, 0});
        case Key::Up:
            return move({0, 1});
        case Key::Down:
            return move({0, -1});
        case Key::Return:
        case Key::Space:
            return cursor && cursor->Press();
        case Key::Num1:
            return press(pg->mBtnBomb);
        case Key::Num2:
            return press(pg->mBtnFresh);
        case Key::Num3:
            return press(pg->mBtnSame);
        case Key::Num4:
            return press(pg->mBtnAll);
        default:
            return false;
    }
}

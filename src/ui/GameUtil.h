// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

class GameObject;
class GuideMask;
class ScreenFlow;
class Sound;

// The scene's one UI utility component and the host of delayed actions (a step run once, so
// many seconds of game time from now, even if whatever scheduled it is gone by then) and of
// the named timers. It owns the tutorial spotlight (child 0), the loading overlay (child 1),
// the toasts and the modal dialog, which is placed beside it under its parent.
class GameUtil : public Component {
    CP_COMPONENT(GameUtil)
  public:
    static GameUtil* Instance() { return instance_.get(); }
    // The utility where the caller cannot go on without it; a set-up error when missing.
    static GameUtil& Require();

    Ref<GuideMask> guideMask;
    Ref<GameObject> loading;

    void Delay(float duration, std::function<void()> action);
    Sequence IEDelay(float duration, std::function<void()> action);

    // Points the spotlight at `target` after `delay` seconds; play input is blocked from now.
    void ShowGuideMask(GameObject* target, const std::string& name, float delay);
    void HideGuideMask();
    bool HasShowGuideMask(const std::string& name) const;
    // The guide on screen now, none when no guide is up.
    const std::optional<std::string>& GetCurGuide() const { return curGuide; }

    // True when the overlay was already up (and nothing else happens).
    bool ShowLoading();
    void HideLoading();

    // Runs `action` once the resource group has arrived: at once where it has (always on the
    // desktop); else the loading overlay stays up until it arrives, a failed group is asked for
    // again, and when it still fails the player is told and may try again. One wait at a time:
    // a second ask while one is up is dropped (the overlay covers the buttons anyway).
    static void WhenArrived(const std::string& group, std::function<void()> action);
    // The same without the overlay or the dialog, for what may start whenever its files come
    // (the music); it waits through failures for a later try to bring them.
    static void WhenArrivedQuietly(const std::string& group, std::function<void()> action);
    bool waitingForResources() const { return waiting_; }

    void ShowToast(const std::string& text);

    void ShowModal(const std::string& content, std::function<void()> confim, bool showCancel);
    // The dialog instance, none before the first ShowModal.
    GameObject* modalObject() const { return modal.get(); }

    // Every button of the UI shell plays "tap" first; silent while the music switch is off.
    static std::shared_ptr<Sound> PlayTap();

    GameUtil();
    ~GameUtil() override;
    void Awake() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    Sequence DelayShowGuide(float delay);
    Sequence WaitHideLoading();
    void waitFor(const std::string& group, std::function<void()> action);
    Sequence WaitForGroup(std::string group, std::function<void()> action);
    Sequence WaitForGroupQuietly(std::string group, std::function<void()> action);
    // Drawn above the panels: after all its siblings.
    void BringToFront();

    static inline Ref<GameUtil> instance_;
    std::map<std::string, bool> guides;
    std::optional<std::string> curGuide;
    bool waiting_ = false;
    Ref<GameObject> modal;
    // Lives as long as the scene, as this utility does.
    std::unique_ptr<ScreenFlow> flow_;
};

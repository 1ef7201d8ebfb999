// SPDX-License-Identifier: MIT
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class GameObject;
class Image;
class Prefab;
class Text;

// One toast channel: a template, its pooled toast objects and the queue of message toasts on
// screen. A message toast slides up (except on channel "toast2") and fades in, pushes the older
// ones up by their own height, stays for its time and fades out; a fly-up toast rises in two
// stages while its text fades in and out. Every step runs on tweens and on the named timers
// "squash_", "hide_" and "end_" + the toast object's instance id.
//
// Message-toast template: root with a rectangle (its height is the stacking step), child 0 with
// the background image, child 0 of that with the text label.
class ToastModule : public std::enable_shared_from_this<ToastModule> {
  public:
    static constexpr float bgAlpha = 0.75f;
    static constexpr float tsFadeIn = 0.5f;
    static constexpr float tsOut = 0.4f;
    static constexpr float OffsetY = 100;

    // Preloads one toast of `pPref` into the pool under `pParentTrans`.
    ToastModule(std::string pName, std::shared_ptr<Prefab> pPref, GameObject* pParentTrans);

    // A message toast shown for `time` seconds, plus 0.3 s per toast already shown (at most
    // 0.9 s more).
    ToastModule* ShowToast(const std::string& msg, float time);
    // A fly-up toast at `localPos`: rises to local Y `offsetY` in `tsUp` seconds (if `moveUp`),
    // then to 1.5 x `offsetY` in half that time and goes back to the pool.
    ToastModule* ShowToast(Vec3 localPos, bool moveUp, float tsUp, float offsetY);
    // Removes every message toast of the channel at once; their pending steps never run.
    void Clear();

    GameObject* getToast();
    void ToastAnim(GameObject* trans, Text* txt, Image* img);
    void SquashToast(GameObject* go);
    void Hide(GameObject* go, Image* img, Text* txt);
    void ToastEnd(GameObject* go);

    const std::string& Name() const { return name; }
    const std::shared_ptr<Prefab>& Pref() const { return pref; }
    // The message toasts on screen, oldest first.
    std::vector<GameObject*> Queued() const;
    int SiblingIndex() const { return siblingIndex; }

  private:
    static std::string timerName(const char* step, const GameObject* go);

    std::string name;
    std::shared_ptr<Prefab> pref;
    int siblingIndex = 10;
    std::deque<Ref<GameObject>> queue;
    float tsIn = 0.2f;
};

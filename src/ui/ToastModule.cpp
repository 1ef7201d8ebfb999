// SPDX-License-Identifier: MIT
#include "ui/ToastModule.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TweenManager.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/SimplePool.h"
#include "services/Timer.h"
#include "util/PluginExtension.h"

// Runs toasts of one channel from pool to screen and back. A message toast is spawned, faded in
// and queued, then timers lead it through SquashToast, Hide and ToastEnd, which returns it to the
// pool. The queue, oldest first, decides which toasts are pushed up and how much longer a new one
// stays. Fly-up toasts stay out of the queue, so neither the pushing nor Clear touches them.
// Message timers hold a weak reference to the channel and a Ref to the object, and do nothing once
// either is gone.
ToastModule::ToastModule(std::string pName, std::shared_ptr<Prefab> pPref, GameObject* pParentTrans)
    : name(std::move(pName)), pref(std::move(pPref)) {
    SimplePool::Preload(pref, 1, pParentTrans);
}

// The instance id keeps the timers of different toasts apart: "hide_" and id 42 give "hide_42".
// Scheduling and stopping must both build the name here, or Clear would miss its timers.
std::string ToastModule::timerName(const char* step, const GameObject* go) {
    return step + std::to_string(go->instanceId());
}

std::vector<GameObject*> ToastModule::Queued() const {
    std::vector<GameObject*> out;
    for (auto& r : queue)
        if (GameObject* g = r.get()) out.push_back(g);
    return out;
}

GameObject* ToastModule::getToast() {
    GameObject* go = SimplePool::Spawn(pref, {0, 0, 0}, 0);
    if (!go) return nullptr;
    go->SetActive(true);
    // A pooled object still has the position its last use left it with, so scale and position are
    // reset here; the callers set the transparency.
    go->setLocalScale({1, 1, 1});
    go->setLocalPosition({0, 0, 0});
    // The index starts at 10 and grows with each toast, so a newer one is placed after the older
    // ones.
    go->SetSiblingIndex(siblingIndex);
    ++siblingIndex;
    return go;
}

ToastModule* ToastModule::ShowToast(const std::string& msg, float time) {
    int n = static_cast<int>(queue.size());
    // The count is taken before the new toast is queued. With a time of 1.3 s, the first toast
    // stays 1.3 s, one with two before it 1.9 s, and one with five before it 2.2 s, as the count
    // is capped at 3.
    if (n >= 1) time += 0.3f * static_cast<float>(std::min(n, 3));

    GameObject* go = getToast();
    if (!go) {
        Log::Error("toast channel '" + name + "' has no template to show \"" + msg + "\"");
        return this;
    }
    GameObject* bg = go->childCount() > 0 ? go->GetChild(0) : nullptr;
    Image* img = bg ? bg->GetComponent<Image>() : nullptr;
    Text* txt = bg && bg->childCount() > 0 ? bg->GetChild(0)->GetComponent<Text>() : nullptr;
    if (!img || !txt) {
        Log::Error("toast template '" + (pref ? pref->path() : std::string("?")) +
                   "' needs an image on child 0 and a text label on its child 0");
        // The object is already active at this point and not yet queued, so it has to go back to
        // the pool here; no later step would do it.
        SimplePool::Despawn(go);
        return this;
    }
    txt->text = msg;
    ToastAnim(go, txt, img);
    queue.push_back(Ref<GameObject>(go));

    std::weak_ptr<ToastModule> self = weak_from_this();
    Ref<GameObject> goRef(go);
    Ref<Image> imgRef(img);
    Ref<Text> txtRef(txt);
    // With tsIn at 0.2 s the push starts after 0.1 s and lasts 0.1 s, so the older toasts reach
    // their new places just as the new one ends its slide.
    Timer::Schedule(timerName("squash_", go), tsIn - 0.1f, [self, goRef] {
        auto m = self.lock();
        if (m && goRef) m->SquashToast(goRef.get());
    });
    Timer::Schedule(timerName("hide_", go), time, [self, goRef, imgRef, txtRef] {
        auto m = self.lock();
        if (m && goRef) m->Hide(goRef.get(), imgRef.get(), txtRef.get());
    });
    return this;
}

void ToastModule::ToastAnim(GameObject* trans, Text* txt, Image* img) {
    if (name != "toast2") TweenManager::LocalMoveY(trans, OffsetY, tsIn)->SetEase(Ease::OutCubic);
    // The image and the text start from zero because a reused object may come back at another
    // transparency, for example after Clear took it off the screen in full view.
    PluginExtension::SetColorAlpha(img, 0);
    TweenManager::Fade(img, bgAlpha, tsFadeIn)->SetEase(Ease::OutCubic);
    PluginExtension::SetColorAlpha(txt, 0);
    TweenManager::Fade(txt, 1, 0.5f)->SetEase(Ease::OutCubic);
}

void ToastModule::SquashToast(GameObject* go) {
    for (auto& r : queue) {
        GameObject* older = r.get();
        // The queue runs from oldest to newest, so stopping at `go` moves only toasts shown before
        // it.
        if (older == go) break;
        if (!older) continue;
        // The step is the older toast's own height: one at y 100 that is 60 high goes to 160.
        float target = older->localPosition().y + older->sizeDelta().y;
        TweenManager::LocalMoveY(older, target, 0.1f)->SetEase(Ease::OutCubic);
    }
}

void ToastModule::Hide(GameObject* go, Image* img, Text* txt) {
    if (img) TweenManager::Fade(img, 0, tsOut)->SetEase(Ease::OutCubic);
    if (txt) TweenManager::Fade(txt, 0, 0.4f)->SetEase(Ease::OutCubic);
    std::weak_ptr<ToastModule> self = weak_from_this();
    Ref<GameObject> goRef(go);
    // The delay equals the length of both fades. If tsOut or the text fade is made longer, this
    // has to grow too, or the toast returns to the pool before it has faded out.
    Timer::Schedule(timerName("end_", go), 0.4f, [self, goRef] {
        auto m = self.lock();
        if (m && goRef) m->ToastEnd(goRef.get());
    });
}

void ToastModule::ToastEnd(GameObject* go) {
    SimplePool::Despawn(go);
    // The toast's own entry leaves the queue. Toasts shown with different times can end out of
    // order; taking the oldest entry then would keep a finished toast queued (to be pushed up
    // and cleared again) and forget one still on screen.
    auto it = std::find_if(queue.begin(), queue.end(),
                           [go](const Ref<GameObject>& r) { return r.get() == go; });
    if (it != queue.end()) queue.erase(it);
    // Entries of toasts destroyed meanwhile are dropped too.
    std::erase_if(queue, [](const Ref<GameObject>& r) { return !r; });
}

void ToastModule::Clear() {
    while (!queue.empty()) {
        Ref<GameObject> r = queue.front();
        // The entry is removed before its object is tested, so the loop also gets past toasts
        // destroyed meanwhile.
        queue.pop_front();
        GameObject* go = r.get();
        if (!go) continue;
        // The timers must stop before the object is pooled. Its Ref stays valid there, so a
        // leftover "hide_" step would cut short the next toast that reuses the object.
        Timer::StopSchedule(timerName("squash_", go));
        Timer::StopSchedule(timerName("hide_", go));
        Timer::StopSchedule(timerName("end_", go));
        SimplePool::Despawn(go);
    }
}

ToastModule* ToastModule::ShowToast(Vec3 localPos, bool moveUp, float tsUp, float offsetY) {
    GameObject* go = getToast();
    if (!go) {
        Log::Error("toast channel '" + name + "' has no template to show");
        return this;
    }
    // Has to follow getToast, which sets the position to zero.
    go->setLocalPosition(localPos);
    if (moveUp) TweenManager::LocalMoveY(go, offsetY, tsUp)->SetEase(Ease::OutCubic);
    Text* txt = go->GetComponent<Text>();
    if (txt) {
        PluginExtension::SetColorAlpha(txt, 0);
        TweenManager::Fade(txt, 1, tsUp)->SetEase(Ease::OutCubic);
    }
    Ref<GameObject> goRef(go);
    Ref<Text> txtRef(txt);
    // Only the object and its text are captured, so this step runs even if the channel has been
    // forgotten. With `offsetY` 60 and `tsUp` 0.4, a rising toast is at y 60 after 0.4 s, then
    // climbs to 90 in 0.2 s and is pooled on arrival.
    Timer::Schedule(tsUp, [goRef, txtRef, moveUp, tsUp, offsetY] {
        float d = tsUp * 0.5f;
        GameObject* g = goRef.get();
        if (!g) return;
        if (moveUp) {
            TweenManager::LocalMoveY(g, offsetY * 1.5f, d)
                ->SetEase(Ease::OutCubic)
                .OnComplete([goRef] {
                    if (GameObject* done = goRef.get()) SimplePool::Despawn(done);
                });
        } else {
            SimplePool::Despawn(g);
        }
        if (Text* t = txtRef.get()) TweenManager::Fade(t, 0, d)->SetEase(Ease::OutCubic);
    });
    return this;
}

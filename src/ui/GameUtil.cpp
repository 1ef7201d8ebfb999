// SPDX-License-Identifier: MIT
#include "ui/GameUtil.h"

#include <stdexcept>

#include "game/GameManager.h"
#include "localisation/i18n.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ResourceGroups.h"
#include "platform/core/Resources.h"
#include "platform/core/SetupError.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"
#include "services/DelayedActions.h"
#include "services/PanelEvents.h"
#include "services/Timer.h"
#include "ui/GuideMask.h"
#include "ui/ScreenFlow.h"
#include "ui/Toast.h"

// Runs the shared UI services of a scene: delayed actions, guide spotlight, loading overlay,
// toasts and the modal dialog. Awake publishes the instance that the static calls look up, so it
// must run before Require can succeed. Work that takes time runs as coroutines on this component,
// which fetch their objects again after waiting. WhenArrived links the pieces: it shows the
// overlay, polls the resource group, then runs the action or opens a dialog whose confirm button
// starts the same wait again.
REGISTER_COMPONENT(GameUtil);

namespace {
// Past the last sibling: SetSiblingIndex clamps it to the end.
constexpr int kFront = 1000;

void setCanPlay(bool on) {
    if (GameManager* gm = GameManager::Instance()) gm->canPlay = on;
}
}  // namespace

GameUtil& GameUtil::Require() {
    if (GameUtil* u = instance_.get()) return *u;
    throw SetupError::Missing("GameUtil");
}

// Defined here because unique_ptr needs the full ScreenFlow type to destroy it, and the header
// only declares it.
GameUtil::GameUtil() = default;
GameUtil::~GameUtil() = default;

void GameUtil::Awake() {
    instance_ = Ref<GameUtil>(this);
    DelayedActions::SetHost(this);
    flow_ = std::make_unique<ScreenFlow>();
    // A broken toast template must not take the timers and the overlays down with it.
    World::Guard(this, "Toast.Init", [&] { Toast::Init(nullptr, gameObject(), "toast"); });
    Timer::Init(this);
    GameObject* g = gameObject();
    // A mask or overlay given by the scene data wins; children 0 and 1 are only the fallback, so
    // their order matters when those fields are left out.
    if (!guideMask && g->childCount() > 0)
        guideMask = Ref<GuideMask>(g->GetChild(0)->GetComponent<GuideMask>());
    if (!loading && g->childCount() > 1) loading = Ref<GameObject>(g->GetChild(1));
}

void GameUtil::Delay(float duration, std::function<void()> action) {
    StartCoroutine(IEDelay(duration, std::move(action)));
}

Sequence GameUtil::IEDelay(float duration, std::function<void()> action) {
    return DelayedActions::IEDelay(duration, std::move(action));
}

void GameUtil::BringToFront() {
    gameObject()->SetSiblingIndex(kFront);
}

void GameUtil::ShowGuideMask(GameObject* target, const std::string& name, float delay) {
    // A missing or inactive target leaves no trace: the name is not recorded, so this call does
    // not make HasShowGuideMask true and the guide can be tried later.
    if (!target || !target->activeSelf()) return;
    BringToFront();
    guides[name] = true;
    curGuide = name;
    GuideMask* mask = guideMask.get();
    if (!mask)
        throw std::runtime_error("GameUtil.ShowGuideMask: no GuideMask (first child of '" +
                                 gameObject()->path() + "')");
    mask->target = Ref<Image>(target->GetComponent<Image>());
    // Blocked at once, not after the delay, so no move can slip in before the spotlight appears.
    setCanPlay(false);
    StartCoroutine(DelayShowGuide(delay));
}

Sequence GameUtil::DelayShowGuide(float delay) {
    co_await WaitSeconds{delay};
    GuideMask* mask = guideMask.get();
    if (!mask) co_return;
    mask->gameObject()->SetActive(true);
    mask->Restart();
}

// Clears only the current guide; the name stays in `guides`, so HasShowGuideMask still answers
// true.
void GameUtil::HideGuideMask() {
    setCanPlay(true);
    if (GuideMask* mask = guideMask.get()) mask->gameObject()->SetActive(false);
    curGuide.reset();
}

bool GameUtil::HasShowGuideMask(const std::string& name) const {
    return guides.count(name) != 0;
}

bool GameUtil::ShowLoading() {
    GameObject* l = loading.get();
    if (!l)
        throw std::runtime_error("GameUtil.ShowLoading: no loading overlay (second child of '" +
                                 gameObject()->path() + "')");
    // Returning here starts no further timer, so repeated calls do not extend the three seconds.
    if (l->activeSelf()) return true;
    BringToFront();
    l->SetActive(true);
    StartCoroutine(WaitHideLoading());
    return false;
}

Sequence GameUtil::WaitHideLoading() {
    co_await WaitSeconds{3.0f};
    if (GameUtil* u = Instance()) u->HideLoading();
}

void GameUtil::HideLoading() {
    if (GameObject* l = loading.get()) l->SetActive(false);
}

void GameUtil::WhenArrived(const std::string& group, std::function<void()> action) {
    // Here the action runs before WhenArrived returns, and no GameUtil is needed; otherwise
    // Require throws when there is none.
    if (ResourceGroups::Arrived(group)) {
        action();
        return;
    }
    Require().waitFor(group, std::move(action));
}

void GameUtil::waitFor(const std::string& group, std::function<void()> action) {
    if (waiting_) return;
    waiting_ = true;
    // Asked before the coroutine starts, because its loop only waits while the state is `coming`:
    // a group still marked as failed would go straight to the failure dialog.
    ResourceGroups::Retry(group);
    StartCoroutine(WaitForGroup(group, std::move(action)));
}

// Both arguments are taken by value because the coroutine keeps using them after the caller's own
// have gone.
Sequence GameUtil::WaitForGroup(std::string group, std::function<void()> action) {
    using State = ResourceGroups::State;
    while (ResourceGroups::Of(group) == State::coming) {
        // Up for the whole wait: the overlay's own three-second timer may have hidden it.
        if (GameObject* l = loading.get(); l && !l->activeSelf()) {
            BringToFront();
            l->SetActive(true);
        }
        co_await NextFrame{};
    }
    HideLoading();
    // Cleared before the action runs, so the action may itself wait for another group; were it
    // still set, waitFor would drop that request.
    waiting_ = false;
    if (ResourceGroups::Arrived(group)) {
        action();
        co_return;
    }
    // Still failing after the platform's own tries: the player decides when to try again.
    ShowModal(
        i18n::t("download_failed"), [group, action] { WhenArrived(group, action); }, true);
}

void GameUtil::WhenArrivedQuietly(const std::string& group, std::function<void()> action) {
    if (ResourceGroups::Arrived(group)) {
        action();
        return;
    }
    // This path leaves `waiting_` alone, so quiet waits can overlap each other and a wait with the
    // overlay.
    Require().StartCoroutine(Require().WaitForGroupQuietly(group, std::move(action)));
}

Sequence GameUtil::WaitForGroupQuietly(std::string group, std::function<void()> action) {
    // Frame by frame: GCC 12 destroys a lambda made inside a co_await expression twice.
    while (!ResourceGroups::Arrived(group)) co_await NextFrame{};
    action();
}

void GameUtil::ShowToast(const std::string& text) {
    BringToFront();
    Toast::ShowToast(text, 1.3f);
}

void GameUtil::ShowModal(const std::string& content, std::function<void()> confim,
                         bool showCancel) {
    // Built on the first call and then reused; later calls change the text, the cancel button and
    // the confirm handler.
    if (!modal) {
        auto prefab = Resources::LoadPrefab("PopupModal");
        if (!prefab) throw std::runtime_error("the modal dialog template 'PopupModal' is missing");
        GameObject* m = world().Instantiate(*prefab);
        modal = Ref<GameObject>(m);
        m->SetParent(gameObject()->parent(), false);
        m->setLocalScale({1, 1, 1});
        m->setLocalPosition({0, 0, 0});
    }
    GameObject* m = modal.get();
    GameObject* desc = m->Find("desc");
    Text* label = desc ? desc->GetComponent<Text>() : nullptr;
    if (!label) throw std::runtime_error("'PopupModal' needs a child 'desc' with a Text");
    label->text = content;
    GameObject* cancel = m->Find("buttonClose");
    if (!cancel) throw std::runtime_error("'PopupModal' needs a child 'buttonClose'");
    cancel->SetActive(showCancel);
    GameObject* confirm = m->Find("btnConfirm");
    Button* btn = confirm ? confirm->GetComponent<Button>() : nullptr;
    if (!btn) throw std::runtime_error("'PopupModal' needs a child 'btnConfirm' with a Button");
    // Exactly one code-added handler: the latest dialog's. The template's own stay.
    btn->RemoveAllListeners();
    Ref<GameObject> dialog(m);
    // The dialog is hidden before `confim` runs, because `confim` may call ShowModal again; hiding
    // afterwards would close the new dialog.
    btn->AddListener([dialog, confim] {
        if (GameObject* d = dialog.get()) d->SetActive(false);
        if (confim) confim();
    });
    m->SetActive(true);
    m->SetSiblingIndex(kFront);
    PanelEvents::Get().shown.Invoke("PopupModal");
}

std::shared_ptr<Sound> GameUtil::PlayTap() {
    // A missing clip or audio set-up is reported, but must not leave a button half done.
    try {
        return AudioManager::Main()->PlayNewSound("tap", false, false, nullptr);
    } catch (const std::exception& e) {
        Log::Error(std::string("\"tap\" not played: ") + e.what());
        // Callers get null here, so the result needs a check before use.
        return nullptr;
    }
}

void GameUtil::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "guideMask", guideMask);
    ctx.read(j, "loading", loading);
}

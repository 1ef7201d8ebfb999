// SPDX-License-Identifier: MIT
#include "ui/Toast.h"

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Resources.h"
#include "ui/ToastModule.h"

// Keeps the toast channels by name and passes each request to the right one. The map owns the
// channels, while moduleDef only observes the one named "toast", so clearing the map is enough to
// let that channel go. ShowToast needs an earlier Init for the default channel; ShowToast2 goes
// through Init itself and creates its channel on first use.
CP_REGISTER_RESET(Toast, &Toast::ResetForTests);

std::map<std::string, std::shared_ptr<ToastModule>> Toast::toastModules;
std::weak_ptr<ToastModule> Toast::moduleDef;

ToastModule* Toast::Init(std::shared_ptr<Prefab> pPref, GameObject* pParentTrans,
                         const std::string& name) {
    if (auto it = toastModules.find(name); it != toastModules.end()) return it->second.get();
    // The default channel replaces whatever template the caller passed. If the load fails the
    // channel is registered all the same, and later calls return it without trying the load again.
    if (name == "toast") {
        pPref = Resources::LoadPrefab("Prefabs/Toast");
        if (!pPref) Log::Error("toast template 'Prefabs/Toast' not found");
    }
    // The channel must be owned by a shared_ptr, because its timer steps reach it through
    // weak_from_this.
    auto module = std::make_shared<ToastModule>(name, std::move(pPref), pParentTrans);
    toastModules[name] = module;
    if (name == "toast") moduleDef = module;
    return module.get();
}

ToastModule* Toast::ShowToast(const std::string& msg, float time) {
    auto def = moduleDef.lock();
    if (!def) {
        Log::Error("no default toast channel to show \"" + msg + "\" (Toast::Init not called)");
        return nullptr;
    }
    return def->ShowToast(msg, time);
}

ToastModule* Toast::ShowToast2(const std::string& name, std::shared_ptr<Prefab> pPref,
                               GameObject* pParentTrans, const std::string& msg, float time) {
    // Init returns a channel on both of its paths, so the result is used without a test.
    return Init(std::move(pPref), pParentTrans, name)->ShowToast(msg, time);
}

ToastModule* Toast::ShowToast2(const std::string& name, std::shared_ptr<Prefab> pPref,
                               GameObject* pParentTrans, Vec3 localPos, bool moveUp, float tsUp,
                               float offsetY) {
    return Init(std::move(pPref), pParentTrans, name)->ShowToast(localPos, moveUp, tsUp, offsetY);
}

void Toast::ClearToast(const std::string& name) {
    // Empties the channel but leaves it registered, so it can show toasts again without another
    // Init.
    if (auto it = toastModules.find(name); it != toastModules.end()) it->second->Clear();
}

ToastModule* Toast::Find(const std::string& name) {
    auto it = toastModules.find(name);
    return it == toastModules.end() ? nullptr : it->second.get();
}

void Toast::ResetForTests() {
    toastModules.clear();
    moduleDef.reset();
}

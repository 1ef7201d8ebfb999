// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/core/Math.h"

class GameObject;
class Prefab;
class ToastModule;

// The toast channels by name. The default channel "toast" always uses the template
// "Prefabs/Toast"; the UI utility component registers it with its own object as the parent.
class Toast {
  public:
    // Registers the channel `name`, or returns it if it exists (the arguments are then ignored).
    static ToastModule* Init(std::shared_ptr<Prefab> pPref, GameObject* pParentTrans,
                             const std::string& name = "toast");
    // A message on the default channel; logged as an error (and nothing shown) before the
    // channel is registered.
    static ToastModule* ShowToast(const std::string& msg, float time = 1.3f);
    // A message on channel `name`, registering it first if needed.
    static ToastModule* ShowToast2(const std::string& name, std::shared_ptr<Prefab> pPref,
                                   GameObject* pParentTrans, const std::string& msg,
                                   float time = 1.3f);
    // A fly-up toast on channel `name`, registering it first if needed.
    static ToastModule* ShowToast2(const std::string& name, std::shared_ptr<Prefab> pPref,
                                   GameObject* pParentTrans, Vec3 localPos = {0, 0, 0},
                                   bool moveUp = true, float tsUp = 0.4f, float offsetY = 60);
    static void ClearToast(const std::string& name);
    // The channel `name`, or null.
    static ToastModule* Find(const std::string& name);

    // Forgets every channel. Channels are class-level and live for the run; their toast objects
    // belong to one world, so a new world (or the next test) must register them again. Pending
    // steps of forgotten channels do nothing.
    static void ResetForTests();

  private:
    static std::map<std::string, std::shared_ptr<ToastModule>> toastModules;
    static std::weak_ptr<ToastModule> moduleDef;
};

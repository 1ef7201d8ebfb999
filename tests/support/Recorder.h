// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PointerHandlers.h"

// A component that writes every lifecycle and pointer call into a shared list.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
    CP_COMPONENT(Recorder)
  public:
    // Not owned. Several recorders may share one list to show the order of calls between them; it
    // must outlive them, as OnDestroy still writes to it. Null turns recording off.
    std::vector<std::string>* calls = nullptr;
    // Goes before each entry, as in "R.Awake", to tell recorders apart.
    std::string tag = "R";
    // Both hooks run after their own call is recorded, so whatever a hook sets off appears later
    // in the list.
    std::function<void()> onUpdate;
    std::function<void()> onAwake;

    void put(const std::string& what) {
        if (calls) calls->push_back(tag + "." + what);
    }
    void Awake() override {
        put("Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { put("OnEnable"); }
    void Start() override { put("Start"); }
    void Update() override {
        put("Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { put("OnDisable"); }
    void OnDestroy() override { put("OnDestroy"); }
    // Pointer entries use short lower-case names, such as "R.enter", unlike the lifecycle entries.
    void OnPointerEnter(const PointerEventData&) override { put("enter"); }
    void OnPointerExit(const PointerEventData&) override { put("exit"); }
    void OnPointerDown(const PointerEventData&) override { put("down"); }
    void OnPointerUp(const PointerEventData&) override { put("up"); }
    void OnPointerClick(const PointerEventData&) override { put("click"); }
};

// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"

// A clickable control. Listeners set up by the template (persistent) and listeners added by
// code are kept apart: RemoveAllListeners removes only what code added.
class Button : public Component, public IPointerClickHandler {
    CP_COMPONENT(Button)
  public:
    bool interactable = true;

    int AddListener(std::function<void()> fn);
    void RemoveListener(int id);
    void RemoveAllListeners();
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    int persistentCount() const { return static_cast<int>(persistent_.size()); }
    void AddPersistentListener(std::function<void()> fn) { persistent_.push_back(std::move(fn)); }
    // Runs the template's listeners, then the code-added ones, in the order they were added.
    void Invoke();

    void OnPointerClick(const PointerEventData&) override;
    // Template field "onClick": a list of { "target": "@path", "action": "hide" | "show" }.
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    std::vector<std::function<void()>> persistent_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
};

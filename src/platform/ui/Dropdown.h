// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"

class Sprite;
class Text;

// A drop-down: a caption showing the chosen option; a click opens a list of the options
// (built as child objects below the control), a click on an option picks it, closes the
// list and raises value-changed. Setting `value` from code also raises value-changed when
// the value changes, like the engine's widget; `SetValueWithoutNotify` does not.
class Dropdown : public Component, public IPointerClickHandler {
    CP_COMPONENT(Dropdown)
  public:
    Ref<Text> captionText;  // template field "caption": "@path"
    float itemHeight = 110;
    // The look of the open list: a card behind the options and each option drawn like a
    // button, the chosen one in its own sprite; nine-sliced by the borders. Without sprites
    // the list is drawn in flat colours.
    std::shared_ptr<Sprite> listSprite, itemSprite, chosenSprite;
    float listBorder = 0, listSpriteBorder = 0, itemBorder = 0, itemSpriteBorder = 0;

    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    const std::vector<std::string>& options() const { return options_; }
    int value() const { return value_; }
    void setValue(int v);
    void SetValueWithoutNotify(int v);
    int AddValueChangedListener(std::function<void(int)> fn);
    void RemoveAllListeners() { listeners_.clear(); }
    bool expanded() const;
    // The open list (its blocker with the options inside), none while closed.
    GameObject* listObject() const;
    void Show();  // opens the list
    void Hide();  // closes it
    void RefreshShownValue();

    void OnPointerClick(const PointerEventData&) override;
    // An open list closes with its control.
    void OnDisable() override;
    void OnDestroy() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    void pick(int index);
    std::vector<std::string> options_;
    int value_ = 0;
    std::vector<std::pair<int, std::function<void(int)>>> listeners_;
    int nextId_ = 1;
    Ref<GameObject> list_;
};

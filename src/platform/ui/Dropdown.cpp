// SPDX-License-Identifier: MIT
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/Json.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

// Shows the chosen option in a caption and builds a temporary list of buttons when clicked. Show
// creates a full-canvas blocker with a panel of rows inside it, and list_ refers to that blocker
// while the list is open. A row's click goes to pick, which stores the index, closes the list and
// then notifies; a click on the blocker only calls Hide. The index and caption change together in
// setValue, SetValueWithoutNotify and pick, while Deserialize defers the caption.
REGISTER_COMPONENT(Dropdown);

namespace {
const Color kListColor{0.09f, 0.11f, 0.24f, 0.97f};
const Color kItemColor{0.18f, 0.22f, 0.44f, 1.0f};
const Color kChosenColor{1.0f, 0.55f, 0.16f, 1.0f};
constexpr float kPadding = 8.0f;

// The outermost canvas above `g`: the list goes there so nothing of the canvas covers it.
GameObject* canvasRoot(GameObject* g) {
    GameObject* found = nullptr;
    // The walk does not stop at the first canvas, so with nested ones the topmost wins.
    for (GameObject* p = g; p; p = p->parent())
        if (p->GetComponent<Canvas>()) found = p;
    // With no canvas above, the topmost ancestor takes its place.
    if (found) return found;
    while (g->parent()) g = g->parent();
    return g;
}
}  // namespace

void Dropdown::ClearOptions() {
    options_.clear();
    // The index returns to 0 without notifying listeners.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    options_.insert(options_.end(), texts.begin(), texts.end());
    RefreshShownValue();
}

void Dropdown::setValue(int v) {
    if (options_.empty()) return;
    // Out-of-range values are pulled in before the comparison: with 3 options, 7 becomes 2, and
    // nothing is raised if 2 was already chosen.
    v = std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    // Iterates over a copy because a listener may add or remove listeners, which would invalidate
    // iterators into listeners_.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) fn(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
    if (options_.empty()) return;
    value_ = std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    RefreshShownValue();
}

int Dropdown::AddValueChangedListener(std::function<void(int)> fn) {
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

GameObject* Dropdown::listObject() const {
    return expanded() ? list_.get() : nullptr;
}

bool Dropdown::expanded() const {
    GameObject* l = list_.get();
    // Hide deactivates the list before destroying it, so a list awaiting destruction no longer
    // counts as open.
    return l && l->activeSelf() && !l->destroyed();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    // With no options the index 0 is out of range and the caption becomes empty.
    bool has = value_ >= 0 && value_ < static_cast<int>(options_.size());
    caption->text = has ? options_[value_] : std::string();
}

void Dropdown::Show() {
    if (expanded() || options_.empty() || !gameObject()->activeInHierarchy()) return;
    GameObject* self = gameObject();
    GameObject* canvas = canvasRoot(self);
    World& w = world();

    // The control's rectangle in the canvas's units.
    Vec3 corners[4];
    self->GetWorldCorners(corners);
    // The bounds start inverted so that the first corner replaces them. Taking the extremes of all
    // four corners gives an upright box even if the control is rotated.
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (auto& c : corners) {
        Vec3 l = canvas->InverseTransformPoint(c);
        minX = std::min(minX, l.x), maxX = std::max(maxX, l.x);
        minY = std::min(minY, l.y), maxY = std::max(maxY, l.y);
    }
    float width = std::max(maxX - minX, 1.0f);
    // Three options at the default itemHeight of 110 give 3 * 110 + 2 * 8 = 346.
    float height = itemHeight * static_cast<float>(options_.size()) + 2 * kPadding;
    // Below the control, or above it when the canvas ends first.
    float top = minY;
    const Vec2 canvasSize = canvas->sizeDelta();
    // Canvas Y is 0 at the centre, so the bottom edge is at minus half the height. On a 1920-high
    // canvas, a 346-high list under a control spanning -800 to -700 would reach -1146, past -960,
    // so its top moves to -354. If it fits neither way, it stays below.
    if (top - height < -canvasSize.y * 0.5f && maxY + height <= canvasSize.y * 0.5f)
        top = maxY + height;
    float fontSize = captionText ? captionText->fontSize : itemHeight * 0.45f;

    // A transparent blocker over the whole canvas closes the list on a click elsewhere.
    GameObject* root = w.CreateObject("Dropdown List", canvas);
    root->SetAsLastSibling();
    root->SetAnchors({{0, 0}, {1, 1}, {}, {}, false});
    auto* blockerImage = root->AddComponent<Image>();
    // Zero alpha hides the image, but raycastTarget keeps its default of true, so it still takes
    // clicks.
    blockerImage->color = {0, 0, 0, 0};
    // The button listeners hold a Ref and check it on each click instead of relying on a raw
    // pointer to the dropdown.
    Ref<Dropdown> me(this);
    root->AddComponent<Button>()->AddListener([me] {
        if (Dropdown* d = me.get()) d->Hide();
    });

    GameObject* panel = w.CreateObject("Items", root);
    // With the pivot on the middle of the top edge, the position names the list's top and the
    // height extends downwards.
    panel->setPivot({0.5f, 1.0f});
    panel->setAnchoredPosition({(minX + maxX) * 0.5f, top});
    panel->setSizeDelta({width, height});
    auto* back = panel->AddComponent<Image>();
    back->color = kListColor;
    if (listSprite) {
        back->sprite = listSprite, back->color = {1, 1, 1, 1};
        back->sliceBorder = listBorder, back->spriteBorder = listSpriteBorder;
    }

    for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
        GameObject* item = w.CreateObject("Item " + std::to_string(i) + ": " + options_[i], panel);
        item->setPivot({0.5f, 1.0f});
        // Rows are one itemHeight apart below the padding: at 110, row 2 starts at -8 - 220 =
        // -228. Each is 4 units shorter than that step, which leaves a gap.
        item->setAnchoredPosition({0, -kPadding - itemHeight * static_cast<float>(i)});
        item->setSizeDelta({width - 2 * kPadding, itemHeight - 4});
        auto* look = item->AddComponent<Image>();
        look->color = i == value_ ? kChosenColor : kItemColor;
        // The chosen row falls back to itemSprite when there is no chosenSprite. White replaces
        // the flat colour so that it does not tint the sprite.
        if (const auto& sprite = i == value_ && chosenSprite ? chosenSprite : itemSprite) {
            look->sprite = sprite, look->color = {1, 1, 1, 1};
            look->sliceBorder = itemBorder, look->spriteBorder = itemSpriteBorder;
        }
        auto* label = item->AddComponent<Text>();
        label->text = options_[i];
        label->fontSize = fontSize;
        label->color = {1, 1, 1, 1};
        if (Text* caption = captionText.get()) {
            label->bold = caption->bold;
            label->outlineColor = caption->outlineColor;
            label->outlineWidth = caption->outlineWidth;
        }
        item->AddComponent<Button>()->AddListener([me, i] {
            if (Dropdown* d = me.get()) d->pick(i);
        });
    }
    list_ = root;
}

void Dropdown::Hide() {
    GameObject* l = list_.get();
    // Cleared before the object is deactivated, so a nested call to Hide finds nothing left to
    // close.
    list_.reset();
    if (!l || l->destroyed()) return;
    // Inactive at once so it is neither drawn nor hit; freed at the end of the frame because
    // the click that closes it may be running on one of its own buttons.
    l->SetActive(false);
    l->world().Destroy(l);
}

void Dropdown::pick(int index) {
    // Rows of an open list remain after ClearOptions, so an index can lie beyond the current
    // options.
    if (index < 0 || index >= static_cast<int>(options_.size())) return;
    // Compared before value_ is overwritten; picking the current option again closes the list
    // without notifying.
    bool changed = index != value_;
    value_ = index;
    RefreshShownValue();
    // Closing comes before the listeners run, so they already see the dropdown as collapsed.
    Hide();
    if (!changed) return;
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) fn(value_);
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (expanded())
        Hide();
    else
        Show();
}

// The list hangs under the canvas, not under this control, so disabling the control would not hide
// it by itself.
void Dropdown::OnDisable() {
    Hide();
}
void Dropdown::OnDestroy() {
    Hide();
}

void Dropdown::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "caption", captionText);
    ctx.read(j, "itemHeight", itemHeight);
    ctx.read(j, "listSprite", listSprite);
    ctx.read(j, "itemSprite", itemSprite);
    ctx.read(j, "chosenSprite", chosenSprite);
    ctx.read(j, "listBorder", listBorder);
    ctx.read(j, "listSpriteBorder", listSpriteBorder);
    ctx.read(j, "itemBorder", itemBorder);
    ctx.read(j, "itemSpriteBorder", itemSpriteBorder);
    if (j.contains("options")) {
        std::vector<std::string> texts;
        ctx.read(j, "options", texts);
        // Options from the template replace the existing ones, and they are read before the value
        // because the clamp below needs their count.
        options_ = std::move(texts);
    }
    ctx.read(j, "value", value_);
    if (!options_.empty()) value_ = std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
    // The caption is resolved after the whole tree exists.
    Ref<Dropdown> me(this);
    ctx.defer([me] {
        if (Dropdown* d = me.get()) d->RefreshShownValue();
    });
}

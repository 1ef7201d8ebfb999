// SPDX-License-Identifier: MIT
#include "ui/PanelTumbleMap.h"

#include <algorithm>
#include <string>

#include "game/PanelGame.h"
#include "game/TumbleMode.h"
#include "game/TumbleProgress.h"
#include "localisation/i18n.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"
#include "ui/AccessibleLabel.h"
#include "ui/AccessibleLabel.h"
#include "ui/ButtonEventScale.h"
#include "ui/GameUtil.h"
#include "ui/KeyControl.h"
#include "ui/PanelMain.h"

// Lays out the Tumble levels as a scrolling grid and starts the one chosen. OnEnable calls build,
// which loads the progress, adds missing tiles, refreshes them all and sets the scroll range;
// place then turns scroll_ into tile positions and visibility. Update feeds keys, wheel and drag
// to scrollBy, which places the tiles again only when the offset changes. Tile taps and the play
// button both end in Play, which checks the level against reached_.
REGISTER_COMPONENT(PanelTumbleMap);

namespace {
const Color kLit{1.0f, 0.76f, 0.15f, 1};
const Color kOpen{1, 1, 1, 1};
const Color kLocked{0.45f, 0.48f, 0.6f, 0.75f};
const Color kNumber{0.23f, 0.26f, 0.45f, 1};

// Filled and hollow stars: the best result reads without relying on colour alone.
std::string starsOf(int n) {
    std::string out;
    for (int s = 0; s < TumbleProgress::kMaxStars; ++s) out += s < n ? "\u2605" : "\u2606";
    return out;
}
}  // namespace

void PanelTumbleMap::Start() {
    if (Button* b = close.get())
        b->AddListener([] {
            GameUtil::PlayTap();
            PanelTumbleMap::Hide();
            PanelMain::Show();
        });
    Ref<PanelTumbleMap> me(this);
    if (Button* b = btnPlay.get())
        b->AddListener([me] {
            // reached_ is read at the tap, not captured in Start, so the button follows the
            // progress of the latest build.
            if (PanelTumbleMap* m = me.get()) m->Play(m->reached_);
        });
}

void PanelTumbleMap::OnEnable() {
    // A drag left over from the last opening must neither go on nor swallow the first tap.
    dragging_ = dragged_ = false;
    build();
}

// The tiles for the levels reached and a few locked ones after them, their stars from the
// store, and the open level brought into the middle of the view.
void PanelTumbleMap::build() {
    TumbleProgress progress;
    progress.Load();
    reached_ = progress.level();
    GameObject* parent = content.get();
    if (!parent) return;
    // Levels count from 0, so reached_ 4 means five open tiles and three locked ones, 8 in all.
    int count = reached_ + 1 + kLockedShown;
    auto sprite = Resources::LoadSprite("Sprites/gen/btn_secondary");
    // Tiles outlive a closing of the map, so only the missing ones are created. The next index is
    // the current size, which keeps level i at tiles_[i].
    while (static_cast<int>(tiles_.size()) < count) {
        int i = static_cast<int>(tiles_.size());
        GameObject* tile = world().CreateObject("level" + std::to_string(i), parent);
        tile->setSizeDelta({kTile, kTile});
        auto* img = tile->AddComponent<Image>();
        img->sprite = sprite;
        img->sliceBorder = 48;
        img->spriteBorder = 48;
        tile->AddComponent<Button>();
        tile->AddComponent<ButtonEventScale>();
        // Spoken as "Level, 3" rather than a bare number.
        tile->AddComponent<AccessibleLabel>()->key = "level";
        GameObject* number = world().CreateObject("number", tile);
        number->setAnchoredPosition({0, 30});
        number->setSizeDelta({kTile - 30, 120});
        auto* t = number->AddComponent<Text>();
        t->fontSize = 88;
        t->bold = true;
        t->color = kNumber;
        // The number and the stars lie over the tile, so neither may take the tap meant for its
        // button.
        t->raycastTarget = false;
        GameObject* stars = world().CreateObject("stars", tile);
        stars->setAnchoredPosition({0, -62});
        stars->setSizeDelta({kTile - 30, 80});
        auto* st = stars->AddComponent<Text>();
        st->fontSize = 58;
        st->color = kLit;
        st->outlineColor = Color{0.55f, 0.35f, 0, 0.8f};
        st->outlineWidth = 2;
        st->raycastTarget = false;
        Ref<PanelTumbleMap> me(this);
        tile->GetComponent<Button>()->AddListener([me, i] {
            // The release of a drag is no tap.
            if (PanelTumbleMap* m = me.get(); m && !m->dragged_) m->Play(i);
        });
        tiles_.emplace_back(tile);
    }
    // Older tiles are refreshed too: one that was locked at the last opening may be open now, or
    // have more stars.
    for (int i = 0; i < static_cast<int>(tiles_.size()); ++i) {
        GameObject* tile = tiles_[static_cast<size_t>(i)].get();
        if (!tile) continue;
        bool open = i <= reached_;
        if (Image* img = tile->GetComponent<Image>()) img->color = open ? kOpen : kLocked;
        if (GameObject* n = tile->Find("number"))
            if (Text* t = n->GetComponent<Text>()) {
                t->text = std::to_string(i + 1);
                t->color = open ? kNumber : Color{0.9f, 0.92f, 1, 0.8f};
            }
        if (GameObject* g = tile->Find("stars"))
            if (Text* t = g->GetComponent<Text>()) t->text = open ? starsOf(progress.stars(i)) : "";
        tile->SetActive(i < count);
    }
    int total = 0;
    for (auto [level, n] : progress.allStars()) total += n;
    if (Text* t = starsText.get()) t->text = i18n::t("tumble_stars", std::to_string(total));
    if (Button* b = btnPlay.get())
        if (GameObject* label = b->gameObject()->Find("label"))
            if (Text* t = label->GetComponent<Text>())
                t->text = i18n::t("tumble_play_level", std::to_string(reached_ + 1));
    // Without a viewport, the height of four rows stands in. place() must use the same height, or
    // the range and the positions disagree.
    float viewH = viewport ? viewport->sizeDelta().y : 4 * kPitch;
    // Rounds up, so a part-filled row counts: 8 tiles in 3 columns make 3 rows.
    int rows = (count + kColumns - 1) / kColumns;
    // The 40 allows for a margin of 20 at top and bottom. With a view 1240 high, 3 rows give 930 -
    // 1200, which is raised to 0: nothing to scroll.
    maxScroll_ = std::max(0.0f, rows * kPitch - (viewH - 40));
    // The open level in the middle of the view.
    int row = reached_ / kColumns;
    // With a view 1240 high and reached_ 12, the row is 4 and the wanted offset 1240 + 155 - 620 +
    // 20 = 795. The 16 tiles fill 6 rows, so maxScroll_ is 660 and the clamp settles on that.
    scroll_ = std::clamp(row * kPitch + kPitch / 2 - viewH / 2 + 20, 0.0f, maxScroll_);
    place();
}

void PanelTumbleMap::place() {
    float viewH = viewport ? viewport->sizeDelta().y : 4 * kPitch;
    float top = viewH / 2 - 20;
    for (int i = 0; i < static_cast<int>(tiles_.size()); ++i) {
        GameObject* tile = tiles_[static_cast<size_t>(i)].get();
        if (!tile) continue;
        int r = i / kColumns, c = i % kColumns;
        // Heights are measured from the middle of the view and grow upwards, so a larger scroll_
        // lifts the tiles and brings later levels in.
        float y = top - kTile / 2 - r * kPitch + scroll_;
        // Puts the columns at -310, 0 and 310. The 1 is the middle column, so this is centred only
        // while kColumns is 3.
        tile->setAnchoredPosition({(c - 1) * kPitch, y});
        // Nothing clips a picture here: a tile shows only while it lies wholly in the view.
        bool inside = y + kTile / 2 <= viewH / 2 && y - kTile / 2 >= -viewH / 2;
        bool used = i <= reached_ + kLockedShown;
        tile->SetActive(used && inside);
    }
}

void PanelTumbleMap::scrollBy(float dy) {
    float s = std::clamp(scroll_ + dy, 0.0f, maxScroll_);
    if (s == scroll_) return;
    scroll_ = s;
    place();
}

// Update polls the input directly, so without this test the map would scroll beneath a panel or
// dialog in front of it.
bool PanelTumbleMap::front() const {
    if (KeyControl::FrontPanel() != gameObject()) return false;
    GameUtil* u = GameUtil::Instance();
    GameObject* m = u ? u->modalObject() : nullptr;
    return !(m && m->activeInHierarchy());
}

void PanelTumbleMap::Update() {
    if (!front()) {
        dragging_ = false;
        return;
    }
    for (Key k : world().input().keysDown()) {
        if (k == Key::Down) scrollBy(kPitch);
        if (k == Key::Up) scrollBy(-kPitch);
    }
    // A notch away from the player scrolls towards the first levels, as a page does.
    if (float w = world().input().wheel(); w != 0) scrollBy(-w * kPitch / 2);
    Vec2 p = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        // Cleared on the press and not on the release, so that a tile's listener can still see
        // that the pointer was dragged.
        dragged_ = false;
        Camera* cam = Camera::main();
        // The viewport is tested in world coordinates, while the drag itself is measured in those
        // of the pointer.
        Vec3 at = cam ? cam->ScreenToWorldPoint(p) : Vec3{p.x, p.y, 0};
        dragging_ = viewport && viewport->ContainsWorldPoint(at.xy());
        dragFrom_ = p;
        scrollFrom_ = scroll_;
    }
    if (dragging_ && Input::GetMouseButton(0)) {
        float dy = p.y - dragFrom_.y;
        // Once past the slop the drag stays a drag, even if the pointer comes back to where it
        // started.
        if (std::abs(dy) > kDragSlop) dragged_ = true;
        // The target is the offset at the press plus the whole movement since; taking scroll_ away
        // leaves the step still to go. Pressed at 100, moved by 50 and now at 130, the step is 20.
        if (dragged_) scrollBy(scrollFrom_ + dy - scroll_);
    }
    if (!Input::GetMouseButton(0)) dragging_ = false;
}

void PanelTumbleMap::Play(int level) {
    if (level < 0 || level > reached_) {
        if (AudioManager* a = AudioManager::Main())
            a->PlayNewSound("refuse", false, false, nullptr);
        return;
    }
    GameUtil::PlayTap();
    Hide();
    PanelMain::Hide();
    PanelGame::Show();
    PanelGame& game = PanelGame::Require();
    game.SetTumble(true);
    // The level is chosen after Tumble is switched on and before StartGame, so that the game
    // starts with the choice in place.
    if (TumbleMode* t = game.tumble()) t->SelectLevel(level);
    game.StartGame();
}

void PanelTumbleMap::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "viewport", viewport);
    ctx.read(j, "content", content);
    ctx.read(j, "starsText", starsText);
    ctx.read(j, "btnPlay", btnPlay);
    ctx.read(j, "close", close);
}

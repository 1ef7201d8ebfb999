// SPDX-License-Identifier: MIT
#include "ui/ScreenReader.h"

#include <algorithm>
#include <utility>

#include "game/Ball.h"
#include "game/LevelEvents.h"
#include "game/PanelGame.h"
#include "localisation/i18n.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "ui/AccessibleLabel.h"
#include "ui/EventPermeate.h"
#include "ui/GameUtil.h"
#include "ui/GuideMask.h"
#include "ui/KeyControl.h"
#include "ui/Toast.h"
#include "ui/ToastModule.h"

// Gives a platform two things to render: a snapshot of the front-most surface and a queue of
// announcements. Collect is static and keeps nothing; it picks one surface, walks its objects and
// describes the controls it meets. Announcements all end in Say, and come from the handlers Awake
// subscribes to LevelEvents and from the watch methods Update runs, which compare the present
// state with what was last told. Consumers read the queue through Since, each with a cursor of its
// own, so reading removes nothing.
REGISTER_COMPONENT(ScreenReader);

namespace {
// Objects the engine builds in code, where no template can carry a label.
constexpr std::pair<const char*, const char*> kBuiltLabels[] = {
    {"Dropdown List", "close"},  // the open list's backdrop: a press outside closes it
};

bool isControl(const GameObject* g) {
    return g->GetComponent<Button>() || g->GetComponent<Dropdown>();
}

// The texts a control shows, in drawing order; a control inside it speaks for itself.
void ownTexts(const GameObject* g, std::vector<std::string>& out, bool root) {
    // An inactive object silences its whole subtree. The control that is being named has to pass
    // `root`, because it is itself a control and would otherwise return here with no text.
    if (!g->activeSelf() || (!root && isControl(g))) return;
    if (auto* t = g->GetComponent<Text>()) {
        std::string s = t->text;
        // For a text of blanks alone the first search finds nothing and the erase empties the
        // string; the second search then gives npos, and npos + 1 wraps to 0, which is still a
        // valid position in an empty string.
        s.erase(0, s.find_first_not_of(" \t\n"));
        s.erase(s.find_last_not_of(" \t\n") + 1);
        if (!s.empty()) out.push_back(s);
    }
    for (const GameObject* c : g->children()) ownTexts(c, out, false);
}

// Puts the explicit label first (the AccessibleLabel key, else the entry for the object's name in
// kBuiltLabels) and the visible texts after it, so a control without a label is still named by
// what it shows.
std::string labelOf(const GameObject* g) {
    std::vector<std::string> parts;
    if (auto* a = g->GetComponent<AccessibleLabel>(); a && !a->key.empty())
        parts.push_back(i18n::t(a->key));
    else
        for (auto& [name, key] : kBuiltLabels)
            if (g->name() == name) parts.push_back(i18n::t(key));
    ownTexts(g, parts, true);
    std::string out;
    for (auto& p : parts) {
        // The search covers only the parts before `p` and returns `&p` when none of them is equal.
        // With "A", "B", "A" the third part finds the first and is skipped, which gives "A, B".
        if (std::find(parts.data(), &p, p) != &p) continue;  // said once is enough
        if (!out.empty()) out += ", ";
        out += p;
    }
    return out;
}

ScreenReader::Control controlOf(const GameObject* g) {
    ScreenReader::Control c;
    c.path = g->path();
    c.label = labelOf(g);
    // The game's switches show an "on" or an "off" picture.
    const GameObject* on = g->Find("on");
    const GameObject* off = g->Find("off");
    // Both pictures must be direct children. A larger control that merely holds a switch deeper
    // down is not reported as a switch itself.
    if (on && off && on->parent() == g && off->parent() == g) {
        c.toggle = true;
        c.on = on->activeSelf();
    }
    // A dropdown without a Button component keeps the default and is reported as enabled.
    if (auto* b = g->GetComponent<Button>()) c.enabled = b->interactable;
    c.rect = Canvas::WindowRect(*g);
    return c;
}

// Controls of a surface in drawing order. The board's balls are not controls: the board is
// played with the pointer or the keyboard's cursor.
void collect(const GameObject* g, std::vector<ScreenReader::Control>& out) {
    if (!g->activeSelf()) return;
    // The walk goes on below a control, so a control nested in another gets an entry of its own
    // after the outer one, while ownTexts keeps its text out of the outer label.
    if (isControl(g) && !g->GetComponent<Ball>()) out.push_back(controlOf(g));
    for (const GameObject* c : g->children()) collect(c, out);
}

std::string titleOf(const GameObject* surface) {
    for (Text* t : surface->GetComponentsInChildren<Text>())
        if (t->gameObject()->name() == "title") return t->text;
    return "";
}

GameObject* openList() {
    for (Dropdown* d : World::Get().FindObjectsOfType<Dropdown>())
        if (GameObject* l = d->listObject()) return l;
    return nullptr;
}

// Each link from the utility to the mask to its target may be absent, and a mask that is hidden
// does not count; null means that no spotlight limits the player.
GameObject* spotlit() {
    GameUtil* u = GameUtil::Instance();
    GuideMask* mask = u ? u->guideMask.get() : nullptr;
    if (!mask || !mask->gameObject()->activeInHierarchy()) return nullptr;
    auto* pass = mask->gameObject()->GetComponent<EventPermeate>();
    return pass ? pass->target.get() : nullptr;
}

std::string toastText(const GameObject* toast) {
    // The loop returns on its first pass and so takes the first text; a toast without one gives an
    // empty string, which Say ignores.
    for (Text* t : toast->GetComponentsInChildren<Text>()) return t->text;
    return "";
}
}  // namespace

ScreenReader::Surface ScreenReader::Collect() {
    Surface s;
    // Without a current world there is nothing to search, so the empty surface is returned before
    // openList asks for the world.
    if (!World::Current()) return s;
    GameUtil* util = GameUtil::Instance();
    GameObject* modal = util ? util->modalObject() : nullptr;
    // The utility can still hold a dialog that is hidden; it must not cover the panel behind it.
    if (modal && !modal->activeInHierarchy()) modal = nullptr;
    GameObject* surface = openList();
    if (!surface) surface = modal;
    if (!surface) {
        // The first-run spotlight lets one control through and nothing else.
        if (GameObject* only = spotlit(); only && only->activeInHierarchy()) {
            GameObject* panel = only;
            // Climbs to the ancestor directly below "PanelsRoot", so the surface carries the
            // panel's name and title and not the control's. Outside that root the climb ends at
            // the topmost object.
            while (panel->parent() && panel->parent()->name() != "PanelsRoot")
                panel = panel->parent();
            s.name = panel->name();
            s.title = titleOf(panel);
            // A spotlit ball is played on the board (pointer or cursor), like every ball.
            if (isControl(only) && !only->GetComponent<Ball>())
                s.controls.push_back(controlOf(only));
            return s;
        }
        surface = KeyControl::FrontPanel();
    }
    if (!surface || !surface->activeInHierarchy()) return s;
    s.name = surface->name();
    s.title = titleOf(surface);
    collect(surface, s.controls);
    return s;
}

std::string ScreenReader::CanvasLabel() {
    return i18n::t("a11y_canvas");
}

std::string ScreenReader::LanguageTag() {
    std::string lang = i18n::getLanguage();
    if (lang == "malay") return "ms";
    if (lang == "filipino") return "fil";
    return "en";
}

std::vector<ScreenReader::Said> ScreenReader::Since(uint64_t& seq) const {
    std::vector<Said> out;
    for (const Said& s : said_)
        if (s.seq > seq) out.push_back(s);
    // With 5, 6 and 7 kept, a cursor of 5 receives 6 and 7 and moves to 7, and the next call
    // returns nothing. The maximum keeps a cursor that is already ahead from moving back.
    if (!said_.empty()) seq = std::max(seq, said_.back().seq);
    return out;
}

void ScreenReader::Say(const std::string& text) {
    if (text.empty()) return;
    // Numbers rise by one from front to back and are not reused, even after old entries are
    // dropped; Since relies on the last entry having the highest.
    said_.push_back({nextSeq_++, text});
    while (said_.size() > kKept) said_.pop_front();
}

void ScreenReader::Awake() {
    instance_ = Ref<ScreenReader>(this);
    LevelEvents& e = LevelEvents::Get();
    // The handlers hold a Ref and test it on each call, so an event that comes after this
    // component is gone does nothing.
    Ref<ScreenReader> self(this);
    setUp_ = e.setUp.Add([self](int level, int32_t target) {
        ScreenReader* r = self.get();
        if (!r) return;
        r->Say(i18n::t("level_n", std::to_string(level)) + ". " +
               i18n::t("goal_n", std::to_string(target)));
        // The score a level starts from was shown before it; only what the level adds is news.
        PanelGame* game = PanelGame::Instance();
        r->score_ = game ? std::optional<int>(game->RunningScore()) : std::nullopt;
    });
    won_ = e.won.Add([self] {
        ScreenReader* r = self.get();
        PanelGame* game = PanelGame::Instance();
        if (!r || !game || !game->curLvData) return;
        // Tells the final points before the result. It also records them in score_, so the next
        // Update does not announce the same score after the result.
        r->watchScore();
        r->Say(i18n::t("said_won", std::to_string(game->curLvData->Level()),
                       std::to_string(game->RunningScore())));
    });
    lost_ = e.lost.Add([self] {
        ScreenReader* r = self.get();
        PanelGame* game = PanelGame::Instance();
        if (!r || !game || !game->curLvData) return;
        r->watchScore();
        r->Say(i18n::t("said_lost", std::to_string(game->RunningScore()),
                       std::to_string(game->curLvData->Target_Score())));
    });
}

void ScreenReader::OnDestroy() {
    LevelEvents& e = LevelEvents::Get();
    e.setUp.Remove(setUp_);
    e.won.Remove(won_);
    e.lost.Remove(lost_);
}

void ScreenReader::Update() {
    watchScore();
    watchToasts();
    watchModal();
}

void ScreenReader::watchScore() {
    PanelGame* game = PanelGame::Instance();
    if (!score_ || !game || !game->curLvData) return;
    // The running score moves when a pop's points reach the counter: the number a sighted
    // player watches count up.
    int now = game->RunningScore();
    // With 120 told and 150 on the counter, 150 is spoken once and the following frames stay
    // silent. Several changes between two checks give a single announcement.
    if (now == *score_) return;
    score_ = now;
    Say(i18n::t("score_n", std::to_string(now)));
}

// Follows only the channel "toast", and only its message toasts: fly-up toasts are not put in the
// queue that Queued reads.
void ScreenReader::watchToasts() {
    ToastModule* channel = Toast::Find("toast");
    std::vector<int> shown;
    if (channel)
        for (GameObject* g : channel->Queued()) {
            shown.push_back(g->instanceId());
            if (std::find(toastsTold_.begin(), toastsTold_.end(), g->instanceId()) ==
                toastsTold_.end())
                Say(toastText(g));
        }
    // Replacing the list forgets toasts that have left the screen. Toast objects are pooled, so
    // the same instance id can come back with a new message and has to be read out again.
    toastsTold_ = std::move(shown);
}

void ScreenReader::watchModal() {
    GameUtil* util = GameUtil::Instance();
    GameObject* modal = util ? util->modalObject() : nullptr;
    std::string text;
    if (modal && modal->activeInHierarchy())
        if (GameObject* desc = modal->Find("desc"))
            if (auto* t = desc->GetComponent<Text>()) text = t->text;
    // Once the dialog closes the text is empty: Say drops it, but modalTold_ is cleared, so a
    // dialog that opens later with the same words is read again.
    if (text != modalTold_) Say(text);
    modalTold_ = text;
}

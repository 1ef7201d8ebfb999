// SPDX-License-Identifier: MIT
#include "ui/PanelTumbleGuide.h"

#include <algorithm>
#include <string>

#include "game/LevelEvents.h"
#include "localisation/i18n.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/scene/LoadContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/GameUtil.h"

// Shows the Tumble how-to one card at a time. Each enable returns to the first card, and ShowPage
// is the one place that keeps cards, buttons and counter in step with page_. Both ways of closing
// raise tumbleGuideClosed, which ScreenFlow answers.
REGISTER_COMPONENT(PanelTumbleGuide);

void PanelTumbleGuide::Start() {
    Ref<PanelTumbleGuide> me(this);
    if (Button* b = next.get())
        b->AddListener([me] {
            GameUtil::PlayTap();
            if (PanelTumbleGuide* p = me.get()) p->ShowPage(p->page() + 1);
        });
    auto closeIt = [] {
        GameUtil::PlayTap();
        // Hidden before the event is raised, so listeners run with the guide already out of the
        // way.
        PanelTumbleGuide::Hide();
        LevelEvents::Get().tumbleGuideClosed.Invoke();
    };
    if (Button* b = done.get()) b->AddListener(closeIt);
    if (Button* b = btnClose.get()) b->AddListener(closeIt);
}

void PanelTumbleGuide::OnEnable() {
    ShowPage(0);
}

int PanelTumbleGuide::pageCount() const {
    GameObject* p = pages.get();
    return p ? p->childCount() : 0;
}

void PanelTumbleGuide::ShowPage(int page) {
    int n = pageCount();
    // The inner max keeps the upper bound at 0 when there are no cards, as clamp needs its bounds
    // in order. With 3 cards, a request for page 5 gives 2.
    page_ = std::clamp(page, 0, std::max(0, n - 1));
    if (GameObject* p = pages.get())
        for (int i = 0; i < n; ++i) p->GetChild(i)->SetActive(i == page_);
    // With no cards this is true as well, so the player still gets the done button.
    bool last = page_ + 1 >= n;
    if (Button* b = next.get()) b->gameObject()->SetActive(!last);
    if (Button* b = done.get()) b->gameObject()->SetActive(last);
    if (Text* t = counter.get())
        t->text = i18n::t("tumble_guide_page", std::to_string(page_ + 1), std::to_string(n));
}

void PanelTumbleGuide::Deserialize(const Json& j, LoadContext& ctx) {
    ctx.read(j, "pages", pages);
    ctx.read(j, "next", next);
    ctx.read(j, "done", done);
    ctx.read(j, "btnClose", btnClose);
    ctx.read(j, "counter", counter);
}

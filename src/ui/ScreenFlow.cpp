// SPDX-License-Identifier: MIT
#include "ui/ScreenFlow.h"

#include "game/GameManager.h"
#include "game/LevelEvents.h"
#include "game/PanelGame.h"
#include "localisation/i18n.h"
#include "ui/GameUtil.h"
#include "ui/PanelEnd.h"
#include "ui/PanelGuide.h"
#include "ui/PanelMain.h"
#include "ui/PanelNewLevel.h"
#include "ui/PanelPause.h"
#include "ui/PanelRevival.h"
#include "ui/PanelTumbleGuide.h"
#include "ui/StartupFlow.h"

// Ties the game's events to the panels that answer them. The constructor adds one listener for
// each event and keeps what Add returns; the destructor hands it back to Remove, so a listener
// added here needs its line there too. A win or a loss swaps the pause menu for its result panel,
// and the Tumble guide's closing leads to the join spotlight. The listeners capture nothing and
// look up panels when called, so they hold no pointers between events.
ScreenFlow::ScreenFlow() {
    LevelEvents& e = LevelEvents::Get();
    started_ = e.sceneStarted.Add([] { StartupFlow::Run(); });
    setUp_ = e.setUp.Add([](int level, int32_t target) { PanelNewLevel::Show(level, target); });
    guide_ = e.guideDue.Add([] { PanelGuide::Show(); });
    tumbleGuide_ = e.tumbleGuideDue.Add([] { PanelTumbleGuide::Show(); });
    // Closed over the first Tumble level: the spotlight points at a pop that joins groups,
    // and only that group's balls take the tap until it is popped.
    tumbleGuideClosed_ = e.tumbleGuideClosed.Add([] {
        PanelGame* g = PanelGame::Instance();
        // The guide raises its event on every close, wherever it was opened, so the spotlight is
        // asked for only over a live Tumble level on screen.
        if (g && g->tumble() && g->gameObject()->activeInHierarchy() && g->attempt().live())
            g->AskJoinSpotlight();
    });
    joinSpotlight_ = e.joinSpotlight.Add([](GameObject* ball) {
        GameUtil* util = GameUtil::Instance();
        if (!util || !ball) return;
        util->ShowGuideMask(ball, "tumble_join", 0);
        // The spotlight waits for a tap on the ball, so the board must accept taps while the mask
        // is up.
        if (GameManager* gm = GameManager::Instance()) gm->canPlay = true;
    });
    joinSpotlightDone_ = e.joinSpotlightDone.Add([] {
        GameUtil* util = GameUtil::Instance();
        // Another guide may hold the mask by now, and that one must stay.
        if (util && util->GetCurGuide() == std::optional<std::string>("tumble_join"))
            util->HideGuideMask();
    });
    pause_ = e.pauseAsked.Add([] { PanelPause::Show(); });
    won_ = e.won.Add([] {
        PanelPause::Hide();
        PanelEnd::Show();
    });
    lost_ = e.lost.Add([] {
        PanelPause::Hide();
        PanelRevival::Show();
    });
    // A level that cannot be built is never played: back to the menu, and the player is told.
    failed_ = e.setUpFailed.Add([] {
        PanelPause::Hide();
        PanelGame::Hide();
        PanelMain::Show();
        if (GameUtil* util = GameUtil::Instance())
            util->ShowModal(i18n::t("setupfailed", "", "", ""), nullptr, false);
    });
}

ScreenFlow::~ScreenFlow() {
    LevelEvents& e = LevelEvents::Get();
    e.sceneStarted.Remove(started_);
    e.setUp.Remove(setUp_);
    e.guideDue.Remove(guide_);
    e.tumbleGuideDue.Remove(tumbleGuide_);
    e.tumbleGuideClosed.Remove(tumbleGuideClosed_);
    e.joinSpotlight.Remove(joinSpotlight_);
    e.joinSpotlightDone.Remove(joinSpotlightDone_);
    e.pauseAsked.Remove(pause_);
    e.won.Remove(won_);
    e.lost.Remove(lost_);
    e.setUpFailed.Remove(failed_);
}

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/Ball.h"
#include "game/BallCursor.h"
#include "game/PanelGame.h"
#include "platform/ui/Dropdown.h"
#include "ui/KeyControl.h"
#include "ui/PanelEnd.h"
#include "ui/PanelGuide.h"
#include "ui/PanelMain.h"
#include "ui/PanelPause.h"
#include "ui/PanelSet.h"

// The shipped main scene driven by keys as the desktop's keyboard and game pad send them: each
// press is queued and seen by the next frame, as the window backend and the script's `key` do.
class KeyControlTest : public ShellFixture {
  protected:
    // The platform override is static, so a test that sets one would pass it on to the next.
    // Clearing it here covers every derived fixture, and does nothing where none was set.
    void TearDown() override {
        Device::SetPlatformOverride(std::nullopt);
        ShellFixture::TearDown();
    }
    // The guide value is stored before the scene loads, so that no first-run guide stands between
    // the keys and the menu.
    void start() {
        store().SetInt("guideUn", 2);
        loadMainScene();
        ASSERT_TRUE(until([] { return shown(PanelMain::Instance()); }, 2)) << "the main menu";
        step(2);
    }
    // The level's intro has to be over before keys are sent to the board; canPlay tells when,
    // within three seconds.
    void startLevel() {
        click(PanelMain::Instance()->BtnStart->gameObject());
        ASSERT_TRUE(until([this] { return gm->canPlay; }, 3)) << "the level intro ends";
    }
    // One queued key and one frame: what the key does at once can be checked right after the call.
    // Effects that take longer, such as a pop, need further steps in the test.
    void press(Key k) {
        world().input().QueueKey(k);
        step();
    }
    GameObject* modal() const { return util->modalObject(); }
    // The dialog object may not exist before the first question, so null counts as not shown.
    bool modalShown() const { return modal() && modal()->activeInHierarchy(); }
    static PanelGame* game() { return PanelGame::Instance(); }
    static BallCursor* cursor() { return BallCursor::Find(); }
    // An empty string stands for no front panel, so tests can compare names without a null check.
    std::string front() const {
        GameObject* f = KeyControl::FrontPanel();
        return f ? f->name() : "";
    }
};

TEST_F(KeyControlTest, EscapeClosesTheFrontPanelOnlyAndNeverOpensPauseOverIt) {
    start();
    startLevel();
    PanelGuide::Show();
    // Reading the sounds also empties the list, so the comparison below sees only what the key
    // press played.
    sounds();
    press(Key::Escape);
    EXPECT_FALSE(shown(PanelGuide::Instance())) << "the how-to sheet closes";
    EXPECT_FALSE(shown(PanelPause::Instance())) << "and no pause opens in the same press";
    EXPECT_EQ(sounds(), (std::vector<std::string>{"tap"})) << "as its close button does";
    // The same key now meets the bare level. With the sheet gone it opens pause, and the next
    // press closes that again as the front panel.
    press(Key::Escape);
    EXPECT_TRUE(shown(PanelPause::Instance())) << "over the bare level it pauses";
    press(Key::Escape);
    EXPECT_FALSE(shown(PanelPause::Instance()));
    PanelEnd::Show();
    press(Key::Escape);
    EXPECT_FALSE(shown(PanelPause::Instance())) << "a result panel's buttons are the way on";
    EXPECT_TRUE(shown(PanelEnd::Instance()));
}

// Both ways of leaving from the desktop menu ask with the game's own dialog first; Escape and
// Cancel take the question back, OK quits.
class QuitQuestion : public KeyControlTest, public ::testing::WithParamInterface<bool> {
  protected:
    // The parameter picks the way of asking: true clicks the menu's quit button, false presses
    // Escape. All that follows must be the same for both.
    void ask() {
        if (GetParam())
            click(PanelMain::Instance()->BtnQuit->gameObject());
        else
            press(Key::Escape);
    }
};

TEST_P(QuitQuestion, AsksWithTheGamesDialogAndTheDialogAnswers) {
    start();
    sounds();
    ask();
    ASSERT_TRUE(modalShown());
    EXPECT_FALSE(world().quitRequested()) << "quit without asking";
    EXPECT_EQ(sounds(), (std::vector<std::string>{"tap"}));
    auto* desc = modal()->Find("desc")->GetComponent<Text>();
    EXPECT_EQ(desc->text, "Quit ClusterPop?");
    EXPECT_TRUE(modal()->Find("buttonClose")->activeSelf()) << "the question can be cancelled";
    press(Key::Escape);
    EXPECT_FALSE(modalShown()) << "Escape cancels";
    EXPECT_FALSE(world().quitRequested());
    EXPECT_TRUE(shown(PanelMain::Instance()));

    // Asked again after each cancel, to show that taking the question back leaves it ready to be
    // asked once more.
    ask();
    ASSERT_TRUE(modalShown());
    click(modal()->Find("buttonClose"));
    EXPECT_FALSE(modalShown()) << "Cancel cancels";
    EXPECT_FALSE(world().quitRequested());

    ask();
    ASSERT_TRUE(modalShown());
    click(modal()->Find("btnConfirm"));
    EXPECT_TRUE(world().quitRequested()) << "OK quits";
}
// The second argument names the runs, so a failure reads Escape or QuitButton instead of an index.
INSTANTIATE_TEST_SUITE_P(EscapeAndTheQuitButton, QuitQuestion, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "QuitButton" : "Escape"; });

TEST_F(KeyControlTest, ReturnAnswersTheQuitQuestionAsOk) {
    start();
    press(Key::Escape);
    ASSERT_TRUE(modalShown());
    // With the dialog up, Return goes to its confirm button and not to Play on the menu behind it.
    press(Key::Return);
    EXPECT_TRUE(world().quitRequested());
}

TEST_F(KeyControlTest, SettingsOverTheMainMenuCloseBeforeAnyQuitQuestion) {
    start();
    click(PanelMain::Instance()->BtnSet->gameObject());
    ASSERT_EQ(front(), "PanelSet");
    press(Key::Escape);
    EXPECT_FALSE(shown(PanelSet::Instance()));
    EXPECT_FALSE(modalShown());
    EXPECT_TRUE(shown(PanelMain::Instance()));
}

TEST_F(KeyControlTest, EscapeClosesAnOpenLanguageListAndLeavesSettingsOpen) {
    start();
    click(PanelMain::Instance()->BtnSet->gameObject());
    step(30);  // the card eases in
    // Takes the first drop-down in the settings panel. front() on an empty vector is undefined, so
    // the panel must have at least one.
    Dropdown* list =
        PanelSet::Instance()->gameObject()->GetComponentsInChildren<Dropdown>().front();
    click(list->gameObject());
    ASSERT_TRUE(list->expanded());
    // One layer per press: the open list takes the first Escape, and only the next one reaches the
    // panel.
    press(Key::Escape);
    EXPECT_FALSE(list->expanded());
    EXPECT_TRUE(shown(PanelSet::Instance()));
    press(Key::Escape);
    EXPECT_FALSE(shown(PanelSet::Instance()));
}

// The same keys on platforms where the player does not quit from within the game. Each run puts
// one platform in place of the real one, and the inherited TearDown takes it out again.
class KeyControlOffDesktop : public KeyControlTest,
                             public ::testing::WithParamInterface<RuntimePlatform> {};

TEST_P(KeyControlOffDesktop, HasNoQuitButtonAndEscapeAsksNothing) {
    // Set before the scene loads, so that the menu is built for this platform from the start.
    Device::SetPlatformOverride(GetParam());
    start();
    EXPECT_FALSE(PanelMain::Instance()->BtnQuit->gameObject()->activeSelf());
    press(Key::Escape);
    EXPECT_FALSE(modalShown());
    EXPECT_FALSE(world().quitRequested());
}
// The test framework needs run names that are unique and made of letters, digits or underscores,
// so PlatformName has to give such a name for each value listed.
INSTANTIATE_TEST_SUITE_P(PhonesAndBrowsers, KeyControlOffDesktop,
                         ::testing::Values(RuntimePlatform::Android, RuntimePlatform::IPhonePlayer,
                                           RuntimePlatform::WebGLPlayer),
                         [](const auto& info) { return Device::PlatformName(info.param); });

TEST_F(KeyControlTest, PTogglesPauseOnlyOverALevel) {
    start();
    // On the menu the pause panel is not even created, which is why this checks the instance and
    // not just whether it shows.
    press(Key::P);
    EXPECT_FALSE(PanelPause::Instance()) << "nothing to pause on the menu";
    startLevel();
    press(Key::P);
    EXPECT_TRUE(shown(PanelPause::Instance()));
    press(Key::P);
    EXPECT_FALSE(shown(PanelPause::Instance()));
}

TEST_F(KeyControlTest, ArrowsShowThenMoveTheCursorAndReturnPopsItsCluster) {
    start();
    startLevel();
    EXPECT_FALSE(cursor()->shown()) << "no cursor until a key is used";
    EXPECT_FALSE(cursor()->ring->activeSelf());
    press(Key::Right);
    ASSERT_TRUE(cursor()->shown()) << "the first arrow only shows it";
    Ball* first = cursor()->ball();
    ASSERT_TRUE(first);
    EXPECT_TRUE(cursor()->ring->activeSelf());
    EXPECT_LT(Vec2::Distance(cursor()->ring->position().xy(), first->gameObject()->position().xy()),
              1e-4f);
    // The cursor is already visible, so this press moves it. The check wants more than half a unit
    // to the right and almost no change in height, and Left must lead back to the same ball.
    press(Key::Right);
    Ball* second = cursor()->ball();
    ASSERT_TRUE(second);
    Vec2 a = first->gameObject()->position().xy(), b = second->gameObject()->position().xy();
    EXPECT_GT(b.x, a.x + 0.5f) << "one ball to the right";
    EXPECT_NEAR(b.y, a.y, 0.01f) << "in the same row";
    press(Key::Left);
    EXPECT_EQ(cursor()->ball(), first);

    // Snake over the board to a ball with a same-coloured neighbour, then pop it with Return.
    auto clusterAtCursor = [] {
        Ball* at = cursor()->ball();
        // The list starts with the ball itself and getHitBalls adds the matching neighbours, so a
        // lone ball gives 1 and a cluster that can be popped gives 2 or more.
        std::vector<Ball*> c{at};
        at->getHitBalls(*at->gameObject(), c);
        return c.size();
    };
    // Presses 0 to 7 go right, 8 goes down, 9 to 16 go left, 17 goes down, and so on. The search
    // stops at the first cluster, or after 100 presses, when the check below fails.
    for (int step = 0; step < 100 && clusterAtCursor() < 2; ++step)
        press(step % 9 == 8 ? Key::Down : (step / 9) % 2 == 0 ? Key::Right : Key::Left);
    ASSERT_GE(clusterAtCursor(), 2u);
    size_t before = game()->mLeftBalls.size();
    // Kept only to compare addresses: the ball may be gone after the pop, so it must not be read
    // through this pointer.
    Ball* target = cursor()->ball();
    press(Key::Return);
    step(2);
    EXPECT_LT(game()->mLeftBalls.size(), before) << "the cursor's cluster left the board";
    EXPECT_TRUE(std::none_of(game()->mLeftBalls.begin(), game()->mLeftBalls.end(),
                             [target](const Ref<Ball>& r) { return r.get() == target; }));
    ASSERT_TRUE(cursor()->ball()) << "the cursor moves on to a remaining ball";
    EXPECT_GE(cursor()->index(), 0);
}

TEST_F(KeyControlTest, ABombArmedByItsKeyGoesOffAtTheCursor) {
    start();
    startLevel();
    // The first arrow only shows the cursor, the second moves it.
    press(Key::Down);
    press(Key::Down);
    Ball* target = cursor()->ball();
    ASSERT_TRUE(target);
    // Copied before the shot, because the ball under the cursor is among those that go.
    Vec2 at = target->gameObject()->position().xy();
    sounds();
    press(Key::Num1);
    ASSERT_TRUE(game()->propIcon) << "1 arms the bomb";
    EXPECT_EQ(game()->propType, 1);
    // Counted with the bomb armed but not yet fired, so the drop below belongs to Return alone.
    size_t before = game()->mLeftBalls.size();
    press(Key::Return);
    step(2);
    EXPECT_FALSE(game()->propIcon) << "Return fires it";
    EXPECT_LT(game()->mLeftBalls.size(), before);
    for (auto& r : game()->mLeftBalls)
        EXPECT_GE(Vec2::Distance(r->gameObject()->position().xy(), at), 1.5f)
            << "every ball near the cursor went";
    auto s = sounds();
    EXPECT_NE(std::find(s.begin(), s.end(), "bomb"), s.end());
}

// After each pop the cursor is on the remaining ball nearest to where it was, and the pointer
// is there with it: a power-up armed next follows the cursor, not the popped ball's place.
TEST_F(KeyControlTest, AfterAPopTheCursorAndThePointerGoToTheNearestRemainingBall) {
    start();
    startLevel();
    press(Key::Right);
    auto clusterAtCursor = [] {
        Ball* at = cursor()->ball();
        std::vector<Ball*> c{at};
        at->getHitBalls(*at->gameObject(), c);
        return c.size();
    };
    for (int pop = 0; pop < 4; ++pop) {
        for (int step = 0; step < 100 && clusterAtCursor() < 2; ++step)
            press(step % 9 == 8 ? Key::Down : (step / 9) % 2 == 0 ? Key::Right : Key::Left);
        ASSERT_GE(clusterAtCursor(), 2u) << pop;
        // The place is taken before the pop, since the ball that holds it leaves the board; the
        // nearest remaining ball is measured from here.
        Vec2 was = cursor()->ball()->gameObject()->position().xy();
        size_t before = game()->mLeftBalls.size();
        press(Key::Return);
        step(2);
        ASSERT_LT(game()->mLeftBalls.size(), before) << pop;
        Ball* now = cursor()->ball();
        ASSERT_TRUE(now) << pop;
        // Starts above any distance on the board, so the first ball replaces it. Distances are
        // compared rather than balls, because two balls can be equally near and either would be
        // right.
        float nearest = 1e9f;
        for (auto& r : game()->mLeftBalls)
            nearest = std::min(nearest, Vec2::Distance(r->gameObject()->position().xy(), was));
        EXPECT_NEAR(Vec2::Distance(now->gameObject()->position().xy(), was), nearest, 1e-4f) << pop;
        EXPECT_LT(
            Vec2::Distance(cursor()->ring->position().xy(), now->gameObject()->position().xy()),
            1e-4f);
        press(Key::Num1);
        step();  // the icon follows the pointer from its next frame
        ASSERT_TRUE(game()->propIcon) << pop;
        EXPECT_LT(
            Vec2::Distance(game()->propIcon->position().xy(), now->gameObject()->position().xy()),
            1e-3f)
            << pop << ": the armed icon is at the cursor";
        // The bomb has to be put away before the next round, or that round's Return would fire it
        // instead of popping the cluster.
        press(Key::Num1);
        ASSERT_FALSE(game()->propIcon) << "pressed again, put back";
        // Two and a half seconds for the board before the next search begins.
        step(150);
    }
}

TEST_F(KeyControlTest, BoardKeysDoNothingUnderAPanel) {
    start();
    startLevel();
    press(Key::P);
    ASSERT_TRUE(shown(PanelPause::Instance()));
    // On the bare board Right would show the cursor and 4 would clear the balls. A hidden cursor
    // and a full count show that neither key got through the panel.
    press(Key::Right);
    press(Key::Num4);
    EXPECT_FALSE(cursor()->shown());
    EXPECT_EQ(game()->mLeftBalls.size(), static_cast<size_t>(GameManager::BallsCount))
        << "no clear-all through the pause menu";
    press(Key::Return);
    EXPECT_FALSE(shown(PanelPause::Instance())) << "Return is Continue there";
}

TEST_F(KeyControlTest, ReturnPressesEachPanelsMainButton) {
    start();
    // No arrow or click comes first: Return finds the main button of the front panel by itself,
    // here Play.
    press(Key::Return);
    EXPECT_TRUE(shown(game())) << "Play";
    EXPECT_FALSE(shown(PanelMain::Instance()));
}

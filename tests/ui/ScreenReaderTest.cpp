// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>

#include "ShellFixture.h"
#include "game/Ball.h"
#include "game/LevelEvents.h"
#include "game/PanelGame.h"
#include "platform/ui/Dropdown.h"
#include "ui/PanelMain.h"
#include "ui/PanelPause.h"
#include "ui/PanelSet.h"
#include "ui/ScreenReader.h"

// The shipped main scene as assistive technology gets it: the front-most surface's controls
// with their spoken names, and what is announced as a level runs.
class ScreenReaderTest : public ShellFixture {
  protected:
    // The guide stage goes into the store before the scene loads, so the menu comes up with it in
    // place: 2 keeps the first-run spotlight away, 0 brings it up. The function is void because
    // the ASSERT macros return from the function they stand in.
    void start(int guide = 2) {
        store().SetInt("guideUn", guide);
        loadMainScene();
        ASSERT_TRUE(until([] { return shown(PanelMain::Instance()); }, 3)) << "the main menu";
        step(2);
        reader = ScreenReader::Instance();
        ASSERT_TRUE(reader) << "the utility object carries the reader";
    }
    // Needs the main menu in front, as click refuses a hidden button. It waits for canPlay, since
    // the level's intro holds play closed for a moment after the press.
    void startLevel() {
        click(PanelMain::Instance()->BtnStart->gameObject());
        ASSERT_TRUE(until([this] { return gm->canPlay; }, 3)) << "the level intro ends";
    }
    // Gives only what was announced since the last call, because seq moves on with the reading. A
    // test calls it once and drops the result to leave the start-up announcements out of its later
    // checks.
    std::vector<std::string> said() {
        std::vector<std::string> out;
        for (auto& s : reader->Since(seq)) out.push_back(s.text);
        return out;
    }
    static std::vector<std::string> labels(const ScreenReader::Surface& s) {
        std::vector<std::string> out;
        for (auto& c : s.controls) out.push_back(c.label);
        return out;
    }
    // Keeps the last segment of the path, so "card/btnMusic" gives "btnMusic". A path with no
    // slash stays whole: rfind then gives npos, and adding 1 wraps it to 0.
    static std::vector<std::string> names(const ScreenReader::Surface& s) {
        std::vector<std::string> out;
        for (auto& c : s.controls) out.push_back(c.path.substr(c.path.rfind('/') + 1));
        return out;
    }
    // A ball with a same-coloured neighbour.
    static Ball* ballOfACluster() {
        // Entries may be empty, so the raw pointer is tested before use.
        for (auto& r : PanelGame::Instance()->mLeftBalls)
            if (Ball* b = r.get()) {
                // The list is seeded with the ball itself, so a size of 2 means at least one
                // neighbour was added.
                std::vector<Ball*> c{b};
                b->getHitBalls(*b->gameObject(), c);
                if (c.size() >= 2) return b;
            }
        // A board without such a pair gives null, which the caller has to check.
        return nullptr;
    }
    ScreenReader* reader = nullptr;
    // How far said() has read; 0 makes the first call start from the beginning.
    uint64_t seq = 0;
};

TEST_F(ScreenReaderTest, TheFrontPanelsControlsAreMirroredWithTheirNamesInEachLanguage) {
    start();
    struct Case {
        const char* lang;
        std::vector<std::string> menu;  // Play and Tumble also say the level they start at
        std::vector<std::string> settings;
    };
    // The order must match the language picker's, because the loop index selects the option to
    // press.
    const Case cases[] = {
        {"english",
         {"Play, Level 1", "Tumble, Level 1", "Settings", "Records"},
         {"Close", "Music", "Vibration", "Language, English", "Privacy Policy", "Terms of Service",
          "How to Play"}},
        {"malay",
         {"Main, Tahap 1", "Guling, Tahap 1", "Tetapan", "Rekod"},
         {"Tutup", "Muzik", "Getaran", "Bahasa, Bahasa Melayu", "Dasar Privasi",
          "Terma Perkhidmatan", "Cara Bermain"}},
        {"filipino",
         {"Maglaro, Antas 1", "Gumulong, Antas 1", "Mga Setting", "Mga Rekord"},
         {"Isara", "Musika", "Pag-vibrate", "Wika, Filipino", "Patakaran sa Privacy",
          "Mga Tuntunin ng Serbisyo", "Paano Maglaro"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.lang);
        // Chosen as a player does: settings, the picker, the language's option.
        click(PanelMain::Instance()->BtnSet->gameObject());
        click(PanelSet::Instance()->gameObject()->Find("card/language"));
        ScreenReader::Surface list = ScreenReader::Collect();
        ASSERT_EQ(list.controls.size(), 4u) << "the list's backdrop and the three languages";
        // Entry 0 is the list's backdrop, so the options start at 1: the Malay case has i = 1 and
        // presses controls[2].
        click(world().Find(list.controls[i + 1].path));
        ASSERT_EQ(i18n::getLanguage(), c.lang);

        ScreenReader::Surface set = ScreenReader::Collect();
        EXPECT_EQ(set.name, "PanelSet") << "the panel in front, not the menu behind it";
        EXPECT_EQ(labels(set), c.settings);
        EXPECT_EQ(set.title, i18n::t("settings"));
        // Getting the key itself back would mean that no translation was found for it.
        EXPECT_NE(ScreenReader::CanvasLabel(), "a11y_canvas") << "the table has the key";

        click(PanelSet::Instance()->btnClose->gameObject());
        step();
        ScreenReader::Surface menu = ScreenReader::Collect();
        EXPECT_EQ(menu.name, "PanelMain");
        auto got = labels(menu);
        // The menu may hold more controls than the case lists, so only the front of the list is
        // compared. This check keeps begin() + size within the list.
        ASSERT_GE(got.size(), c.menu.size());
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + c.menu.size()), c.menu)
            << "the level under Play follows the language chosen over the menu";
        EXPECT_EQ(names(menu)[0], "BtnStart") << "in drawing order, Play first";
    }
}

TEST_F(ScreenReaderTest, SwitchesTellTheirStateAndAnOpenListOrTheDialogComesFirst) {
    start();
    PanelSet::Show();
    step();
    // Collects afresh on each call, so a check sees the switch as it is now and not a copy taken
    // before the click.
    auto music = [] {
        for (auto& c : ScreenReader::Collect().controls)
            if (c.path.ends_with("/btnMusic")) return c;
        return ScreenReader::Control{};
    };
    ASSERT_TRUE(music().toggle);
    EXPECT_TRUE(music().on);
    click(PanelSet::Instance()->btnMusic->gameObject());
    EXPECT_FALSE(music().on) << "the switch follows the music setting";

    GameObject* picker = PanelSet::Instance()->gameObject()->Find("card/language");
    ASSERT_TRUE(picker);
    click(picker);
    ScreenReader::Surface list = ScreenReader::Collect();
    EXPECT_EQ(list.name, "Dropdown List");
    EXPECT_EQ(labels(list),
              (std::vector<std::string>{"Close", "English", "Bahasa Melayu", "Filipino"}));
    // Index 2 is Malay, after "Close" and "English". The settings stay open behind the list and
    // are the front surface again once an option is pressed.
    click(world().Find(list.controls[2].path));
    EXPECT_EQ(i18n::getLanguage(), "malay") << "an option's path presses that option";
    EXPECT_EQ(ScreenReader::Collect().name, "PanelSet");

    // The settings panel is still open, so this checks that the dialog goes in front of it. The
    // language is still Malay from the pick above, hence "Batal" for the cancel button.
    util->ShowModal("Delete everything?", nullptr, true);
    step();
    ScreenReader::Surface dialog = ScreenReader::Collect();
    EXPECT_EQ(dialog.name, util->modalObject()->name());
    EXPECT_EQ(labels(dialog), (std::vector<std::string>{"Batal", "OK"}));
}

// With the spotlight up, the reader must offer Play alone, though the menu behind it also holds
// Tumble, Settings and Records.
TEST_F(ScreenReaderTest, TheFirstRunsSpotlightLeavesOnlyPlay) {
    start(0);
    ASSERT_TRUE(until([this] { return util->GetCurGuide().has_value(); }, 3));
    step(30);
    ScreenReader::Surface s = ScreenReader::Collect();
    EXPECT_EQ(s.name, "PanelMain");
    EXPECT_EQ(names(s), (std::vector<std::string>{"BtnStart"}));
}

TEST_F(ScreenReaderTest, ALevelsControlsAreItsButtonsNotItsBalls) {
    start();
    startLevel();
    ScreenReader::Surface s = ScreenReader::Collect();
    EXPECT_EQ(s.name, "PanelGame");
    EXPECT_EQ(labels(s),
              (std::vector<std::string>{"Bomb", "Refresh", "Lightning", "Clear all", "Pause"}));
    // Where the pause button is drawn, in window points.
    const Vec4 pause = s.controls.back().rect;
    // The rectangle has its corner in x and y and its size in z and w, so its centre is x + z / 2:
    // a corner at 300 and a width of 48 give 324. The button's own centre is in canvas units and
    // has to be converted before the two can be compared.
    Vec2 c = Canvas::ToWindow(centreOf(PanelGame::Instance()->mBtnPause->gameObject()));
    EXPECT_NEAR(pause.x + pause.z / 2, c.x, 0.5f);
    EXPECT_NEAR(pause.y + pause.w / 2, c.y, 0.5f);
    EXPECT_GE(pause.z, 48.0f) << "big enough for a thumb";
}

TEST_F(ScreenReaderTest, TheLevelTheScoreAfterAPopAndTheEndAreSaid) {
    start();
    said();
    startLevel();
    PanelGame* game = PanelGame::Instance();
    // Read after the level has started, when the panel has its level data.
    int target = game->curLvData->Target_Score();
    EXPECT_EQ(said(), (std::vector<std::string>{"Level 1. Goal: " + std::to_string(target)}))
        << "the banked score the level starts from is not news";

    Ball* b = ballOfACluster();
    ASSERT_TRUE(b);
    click(b->gameObject());
    EXPECT_EQ(said(), std::vector<std::string>{}) << "nothing until the points reach the counter";
    ASSERT_TRUE(until([game] { return game->RunningScore() > 0; }, 3));
    // One more frame lets the reader pick up the changed counter. The expected text uses the
    // counter's value at that point, so the test does not depend on how many balls the cluster
    // had.
    step();
    EXPECT_EQ(said(), (std::vector<std::string>{"Score: " + std::to_string(game->RunningScore())}));

    // Clearing the board wins level 1 outright.
    click(game->mBtnAll->gameObject());
    std::vector<std::string> all;
    // Announcements arrive over many frames and said() hands out each one once, so the predicate
    // gathers them as it polls. rfind with position 0 tests for a prefix, which leaves the score
    // at the end of the message open until the check below.
    ASSERT_TRUE(until(
        [&] {
            for (auto& s : said()) all.push_back(s);
            return !all.empty() && all.back().rfind("Level 1 complete!", 0) == 0;
        },
        15))
        << ::testing::PrintToString(all);
    EXPECT_EQ(all.back(), "Level 1 complete! Score: " + std::to_string(game->RunningScore()));
    EXPECT_EQ(all[all.size() - 2], "Score: " + std::to_string(game->RunningScore()))
        << "the last points counted are said before the win";

    // A loss, in Malay: the score and the goal it fell short of.
    i18n::setLanguage("malay");
    // Raising the event directly gives the loss message without playing a losing board. The
    // counter still holds the winning score, so the text pairs that score with the goal read at
    // the start.
    LevelEvents::Get().lost.Invoke();
    EXPECT_EQ(said(), (std::vector<std::string>{
                          "Tiada gerakan lagi! " + std::to_string(game->RunningScore()) +
                          " mata daripada " + std::to_string(target) + " yang diperlukan."}));
}

TEST_F(ScreenReaderTest, ToastsAndTheDialogAreSaidOnceWhenTheyAppear) {
    start();
    said();
    // Two toasts with the same text must give two announcements, so repeated text alone is no
    // reason to stay silent.
    util->ShowToast("Saved");
    step(2);
    util->ShowToast("Saved");
    step(2);
    EXPECT_EQ(said(), (std::vector<std::string>{"Saved", "Saved"})) << "each toast, once";
    util->ShowModal("No network connection.", nullptr, false);
    // The dialog stays open for three frames and must still be said just once.
    step(3);
    EXPECT_EQ(said(), (std::vector<std::string>{"No network connection."}));
    // A frame runs with the dialog hidden, which makes the next showing a new appearance although
    // the text is the same.
    util->modalObject()->SetActive(false);
    step();
    util->ShowModal("No network connection.", nullptr, false);
    step();
    EXPECT_EQ(said(), (std::vector<std::string>{"No network connection."}))
        << "shown again is said again";
}

// Every control of every panel template, in every language: a control nobody can name is
// one a screen reader reads as "button".
TEST_F(ScreenReaderTest, EveryControlOfEveryPanelHasANameInEveryLanguage) {
    store().SetInt("guideUn", 2);  // no first-run spotlight on a menu that comes and goes
    // Uses the bare scene so that no start-up flow opens panels of its own while the templates are
    // shown one at a time.
    buildScene();
    std::vector<std::string> templates;
    for (auto& f : std::filesystem::directory_iterator(shippedAssets() / "Prefabs/UI"))
        if (f.path().extension() == ".json" && f.path().stem().string().rfind("Panel", 0) == 0)
            templates.push_back("Prefabs/UI/" + f.path().stem().string());
    // A directory is listed in no fixed order; sorting makes the walk the same on each run.
    std::sort(templates.begin(), templates.end());
    ASSERT_FALSE(templates.empty());
    int controls = 0;
    for (const std::string& name : templates) {
        auto prefab = Resources::LoadPrefab(name);
        ASSERT_TRUE(prefab) << name;
        GameObject* panel = world().Instantiate(*prefab, panelsRoot);
        step();
        // The language changes while the panel is open and no frame runs before collecting, so the
        // names have to follow the change at once.
        for (const char* lang : {"english", "malay", "filipino"}) {
            i18n::setLanguage(lang);
            for (auto& c : ScreenReader::Collect().controls) {
                EXPECT_FALSE(c.label.empty()) << c.path << " has no name in " << lang;
                ++controls;
            }
        }
        // Removed at once, so this panel cannot be collected in place of the next one.
        world().DestroyImmediate(panel);
    }
    // The dialog belongs to the utility object and is not among the templates walked above. It is
    // checked in Filipino, the last language the loop set.
    util->ShowModal("?", nullptr, true);
    step();
    for (auto& c : ScreenReader::Collect().controls)
        EXPECT_FALSE(c.label.empty()) << c.path << " has no name";
    // Controls are counted once per language, so seven of them already give 21. Without this, a
    // walk that collected nothing would pass.
    EXPECT_GT(controls, 20) << "the walk saw the panels' controls";
}

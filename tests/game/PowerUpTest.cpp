// SPDX-License-Identifier: MIT
#include <map>
#include <sstream>
#include <tuple>

#include "game/LightingHandle.h"
#include "game/PuzzleFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "services/Sound.h"

// Plays one small level per test and fires the bomb, refresh, lightning and clear-all buttons
// through clicks and presses, then follows the results frame by frame at 60 frames a second. A
// test writes its level first, with board or scatter, because start loads it through the level
// row. Balls leave mLeftBalls as soon as a power-up fires, while their objects die later, so the
// tests check the list and the objects at different times. Reading sounds() or vibrations() also
// empties the record, so each assertion sees what happened since the previous read.
class PowerUpTest : public PuzzleFixture {
  protected:
    void board(const std::vector<std::string>& rows) {
        layout("board", rows);
        start();
    }
    // Balls at free canvas positions: {x, y, colour letter}.
    void scatter(const std::vector<std::tuple<float, float, char>>& balls) {
        std::ostringstream j;
        j << R"({"name": "board", "children": [)";
        for (size_t i = 0; i < balls.size(); ++i) {
            // The index becomes the column in the name b0_i, so at(0, i) finds the ball wherever
            // it lies on the canvas.
            auto [x, y, c] = balls[i];
            j << (i ? "," : "") << R"({"prefab": "Prefabs/TestBall", "name": "b0_)" << i
              << R"(", "rect": {"pos": [)" << x << ", " << y
              << R"(]}, "set": {"Ball": {"ballType": )" << colourOf(c) << "}}}";
        }
        j << "]}";
        writeAsset("Prefabs/UI/level/board.json", j.str());
        start();
    }
    void start() {
        // The target of 100000 is far above the scores reached here, 1350 at most, so passing the
        // goal does not mix into the sounds and labels being compared.
        row(1, 100000, 0, "board");
        playLevel();
        // The results are dropped on purpose: reading clears what starting the level recorded,
        // which would otherwise show up in a test's first assertion.
        sounds();
        vibrations();
    }
    GameObject* icon() { return game()->propIcon.get(); }
    // Looks in row 0 alone, which is enough for single-row boards and for scatter.
    bool alive(int col) { return at(0, col) != nullptr; }
    // Returns the first match, or null when there is none. The shared pointer keeps the Sound
    // readable after it has been paused and its output released.
    std::shared_ptr<Sound> soundNamed(const std::string& name) {
        for (auto& s : audio->sounds)
            if (s->name == name) return s;
        return nullptr;
    }
};

TEST_F(PowerUpTest, ABombDroppedOnTheBackgroundDoesNothingAndTapsComeBack) {
    board({"BBG"});
    click(game()->mBtnBomb);
    ASSERT_NE(icon(), nullptr);
    EXPECT_EQ(icon()->parent(), game()->gameObject());
    EXPECT_FALSE(icon()->GetComponent<Image>()->raycastTarget)
        << "the icon never hides the ball under it";
    EXPECT_EQ(game()->propType, 1);
    EXPECT_FALSE(gm->canPlay);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"tap"}));

    // A single row lies at y = 0 and a ball's radius is 60, so this point is empty background.
    tap(Vec2{0, 500});
    EXPECT_EQ(icon(), nullptr);
    EXPECT_TRUE(gm->canPlay);
    // Half a second is well past the bomb's 0.1 s delay, so a blast that was merely postponed
    // would show in the checks below.
    step(30);
    EXPECT_TRUE(labels().empty());
    EXPECT_TRUE(vibrations().empty());
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(game()->mLeftBalls.size(), 3u);

    // Pops the pair of blues and leaves the green one, which shows that ordinary play works again.
    tap(at(0, 0));
    step(10);
    EXPECT_EQ(game()->mLeftBalls.size(), 1u) << "a tap afterwards pops normally";
}

TEST_F(PowerUpTest, TheIconFollowsThePointerAndTapsWaitMeanwhile) {
    board({"BBG"});
    click(game()->mBtnBomb);
    // The queued move is handled in the next frame, so the icon's position is read after the step.
    world().input().Queue({PointerEvent::Kind::Move, Vec2{100, 250}});
    step();
    EXPECT_NEAR(icon()->anchoredPosition().x, 100, 1e-3);
    EXPECT_NEAR(icon()->anchoredPosition().y, 250, 1e-3);
    // Calls the ball directly instead of going through the pointer, so it is the ball's own check
    // of whether taps are allowed that is tested.
    at(0, 0)->Tap();
    step(10);
    EXPECT_EQ(game()->mLeftBalls.size(), 3u) << "a tap while the icon waits is ignored";
}

TEST_F(PowerUpTest, ABombBlackensAndErasesEveryBallInRange) {
    // No two neighbours share a colour, so an ordinary group pop could not account for four balls
    // going.
    board({"BGBGBGB"});
    // Taken before the press, because column 3 is the last ball the bomb reaches and has left the
    // board's list by the time the label is checked.
    Vec3 lastHit = at(0, 3)->gameObject()->position();
    click(game()->mBtnBomb);
    // Clears the button's tap, so that the list read after the press holds the blast's sounds
    // alone.
    sounds();
    press(screenOf(at(0, 1)->gameObject()));
    EXPECT_EQ(icon(), nullptr) << "the icon goes once the bomb is fired";
    // Columns 0 to 3 lie within 1.5 world units (288 canvas units) of column 1.
    EXPECT_EQ(game()->mLeftBalls.size(), 3u);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(at(0, c)->image->color, (Color{0, 0, 0, 1})) << c;
    EXPECT_EQ(at(0, 4)->image->color, (Color{1, 1, 1, 1}));
    // Each ball is worth 20, so four give 80.
    EXPECT_EQ(labelTexts(), (std::vector<std::string>{"+80"}));
    EXPECT_NEAR(labels()[0]->position().x, lastHit.x, 1e-4) << "from the last ball hit";
    EXPECT_EQ(sounds(), (std::vector<std::string>{"bubble5", "bomb"}));
    EXPECT_EQ(vibrations(), (std::vector<int64_t>{200}));
    EXPECT_NEAR(game()->nextCheckTime - world().time(), 1.1, 1e-4);
    EXPECT_FALSE(gm->canPlay);

    // Five frames are 0.083 s, just short of the 0.1 s delay; the sixth frame reaches it.
    step(5);
    EXPECT_TRUE(alive(0));
    step();
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(alive(c)) << "0.1 s after the press";
    EXPECT_EQ(activeEffects("ballEraseEffectParent").size(), 4u) << "erase effects without a tier";
    EXPECT_EQ(activeEffects("explosionParent").size(), 4u);
    EXPECT_TRUE(vibrations().empty()) << "no tap vibration";
    EXPECT_TRUE(sounds().empty()) << "no clip of their own";
    EXPECT_EQ(labels().size(), 1u);

    // Six frames have run since the press. Waiting 1.1 s less seven frames stops at frame 65, one
    // before the 66th, where taps are due back; the two steps after it cross that point with a
    // frame to spare for rounding.
    seconds(1.1 - 7.0 / 60);
    EXPECT_FALSE(gm->canPlay);
    step(2);
    EXPECT_TRUE(gm->canPlay) << "1.1 s after the press";
    EXPECT_EQ(PlayerData::I().ScoreTemp(), 80);
    expectNoErrors();
}

TEST_F(PowerUpTest, ABallExactlyOneAndAHalfUnitsAwayIsSpared) {
    // 288 canvas units are 1.5 world units, so the green ball sits on the edge of the range. The
    // yellow one, at 287, is about 1.495 away and just inside.
    scatter({{0, 0, 'B'}, {288, 0, 'G'}, {0, -287, 'Y'}});
    float d = Vec2::Distance(at(0, 1)->gameObject()->position().xy(), Vec2{0, 0});
    // Exact float equality is meant here: if rounding moved the ball slightly to either side, the
    // test would no longer tell "less than" from "at most".
    ASSERT_EQ(d, 1.5f) << "the layout puts it exactly at the edge";
    click(game()->mBtnBomb);
    press(Vec2{0, 0});
    // One frame more than the six of the 0.1 s delay, so a surviving ball was spared and is not
    // just late.
    step(7);
    EXPECT_FALSE(alive(0));
    EXPECT_TRUE(alive(1)) << "less than 1.5, not at most";
    EXPECT_FALSE(alive(2));
    EXPECT_EQ(labelTexts(), (std::vector<std::string>{"+40"}));
}

TEST_F(PowerUpTest, LightningOnTheOnlyBallOfItsColourDrawsNoLine) {
    board({"BGY"});
    click(game()->mBtnSame);
    EXPECT_EQ(game()->propType, 3);
    sounds();
    press(screenOf(at(0, 1)->gameObject()));
    EXPECT_EQ(icon(), nullptr);
    EXPECT_TRUE(game()->chainRunning());
    EXPECT_EQ(game()->lineCount(), 0);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"lighting"}));
    EXPECT_EQ(game()->mLeftBalls.size(), 2u);
    // Seventeen frames are 0.283 s; the eighteenth makes 0.3 s, when the ball goes.
    step(17);
    EXPECT_TRUE(alive(1));
    step();
    EXPECT_FALSE(alive(1)) << "0.3 s later";
    EXPECT_EQ(labelTexts(), (std::vector<std::string>{"+20"}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"bubble4"}));
    EXPECT_EQ(vibrations(), (std::vector<int64_t>{200}));
    EXPECT_TRUE(gm->canPlay);
    EXPECT_FALSE(game()->chainRunning());
    // The 2 s count from the moment the ball is erased, not from the press 0.3 s earlier.
    EXPECT_NEAR(game()->nextCheckTime - world().time(), 2.0, 1e-4);
}

TEST_F(PowerUpTest, LightningChainsEveryBallOfTheColourOneLineAtATime) {
    board({"RBRBR", "GRGRG"});
    // Board order of the reds: b0_0 b0_2 b0_4 b1_1 b1_3; the press is on b0_2.
    std::vector<Ref<Ball>> reds;
    // Keeps Refs rather than plain pointers, so alive() can still be asked once the balls have
    // been destroyed.
    for (auto& b : game()->mLeftBalls)
        if (b->ballType == BallType::RED) reds.push_back(b);
    ASSERT_EQ(reds.size(), 5u);
    Ball* pressed = at(0, 2);
    click(game()->mBtnSame);
    press(screenOf(pressed->gameObject()));
    EXPECT_EQ(game()->mLeftBalls.size(), 5u) << "the chain left the board's list at once";
    // The pressed ball leads the chain, and the other reds follow in board order.
    std::vector<Ball*> chain{pressed, at(0, 0), at(0, 4), at(1, 1), at(1, 3)};
    EXPECT_NE(chain[0]->effect, nullptr);
    EXPECT_EQ(chain[1]->effect, nullptr) << "each ball gets the record when the chain reaches it";

    int maxLines = 0, frames = 0;
    std::vector<int> lineStarts;
    // Five balls need four lines. The count is tested first, so back() is reached only when there
    // are lines, and the loop ends when the fourth has arrived.
    while (game()->lineCount() < 4 ||
           !game()->gameObject()->GetComponentsInChildren<LightingHandle>().back()->isDone) {
        int before = game()->lineCount();
        auto handles = game()->gameObject()->GetComponentsInChildren<LightingHandle>();
        // Without a line, end() - 1 would step before the start of an empty list. The last handle
        // is left out of the check because it may still be travelling.
        if (before > 0) {
            auto done = [](LightingHandle* h) { return h->isDone; };
            EXPECT_TRUE(std::all_of(handles.begin(), handles.end() - 1, done))
                << "one line at a time";
        }
        step();
        ++frames;
        if (game()->lineCount() > before) lineStarts.push_back(frames);
        maxLines = std::max(maxLines, game()->lineCount());
        // Stops a chain that has stalled from looping forever.
        ASSERT_LT(frames, 200);
        EXPECT_FALSE(game()->ended());
    }
    EXPECT_EQ(maxLines, 4);
    for (Ball* b : chain) EXPECT_EQ(b->effect, chain[0]->effect) << "one record for the chain";
    EXPECT_TRUE(std::is_sorted(lineStarts.begin(), lineStarts.end()));
    // The last line has arrived: everything goes 0.3 s later.
    auto lines = game()->gameObject()->GetComponentsInChildren<LightingHandle>();
    // The moving end of the last line rests on the last ball, and the fixed end of the first line
    // on the pressed one.
    EXPECT_NEAR(lines.back()->point2->position().x, chain[4]->gameObject()->position().x, 1e-4);
    EXPECT_NEAR(lines[0]->point1->position().x, pressed->gameObject()->position().x, 1e-4);
    step(17);
    EXPECT_NE(at(1, 3), nullptr);
    EXPECT_FALSE(gm->canPlay);
    step();
    for (auto& r : reds) EXPECT_FALSE(r.alive());
    EXPECT_EQ(game()->lineCount(), 0);
    EXPECT_TRUE(game()->gameObject()->GetComponentsInChildren<LightingHandle>().empty());
    EXPECT_EQ(game()->gameObject()->Find("point1"), nullptr) << "the ends go with their lines";
    EXPECT_EQ(labelTexts(), (std::vector<std::string>{"+100"}));
    EXPECT_TRUE(gm->canPlay);
    // Each ball plays its own pop, but the whole chain vibrates once.
    EXPECT_EQ(countOf(sounds(), "bubble4"), 5);
    EXPECT_EQ(vibrations(), (std::vector<int64_t>{200}));
    expectNoErrors();
}

TEST_F(PowerUpTest, LightningWithNoBallUnderThePointerIsDropped) {
    board({"BB"});
    click(game()->mBtnSame);
    tap(Vec2{0, 500});
    EXPECT_EQ(icon(), nullptr);
    EXPECT_TRUE(gm->canPlay);
    EXPECT_FALSE(game()->chainRunning());
    // Thirty frames outlast the 0.3 s lightning delay, so a chain started by mistake would have
    // erased the balls by now.
    step(30);
    EXPECT_TRUE(labels().empty());
    EXPECT_EQ(game()->mLeftBalls.size(), 2u);
}

TEST_F(PowerUpTest, ALineTravelsAtMostItsStepPerFrameTrailingByOneFrame) {
    GameObject* line = world().CreateObject("line", canvas);
    auto* img = line->AddComponent<Image>();
    GameObject* p1 = world().CreateObject("p1", canvas);
    GameObject* p2 = world().CreateObject("p2", canvas);
    auto* h = line->AddComponent<LightingHandle>();
    h->point1 = Ref<GameObject>(p1);
    h->point2 = Ref<GameObject>(p2);
    h->image = Ref<Image>(img);
    // Both ends start at the canvas centre, so point2 has one world unit to cover at 0.3 a frame:
    // three full steps and a last one cut to 0.1, so that it does not overshoot.
    h->nextPoint = Vec3{1.0f, 0, 0};
    std::vector<float> xs;
    for (int f = 0; f < 6 && !h->isDone; ++f) {
        step();
        xs.push_back(p2->position().x);
    }
    ASSERT_EQ(xs.size(), 4u) << "0.3, 0.6, 0.9, 1.0";
    EXPECT_NEAR(xs[0], 0.3f, 1e-5);
    EXPECT_NEAR(xs[2], 0.9f, 1e-5);
    EXPECT_FLOAT_EQ(xs[3], 1.0f);
    // Drawn from the ends as they were before this frame's move: 0 and 0.9.
    EXPECT_NEAR(line->position().x, 0.45f, 1e-4);
    EXPECT_NEAR(line->rotation(), 180.0f, 1e-3) << "the angle from the moving end to the fixed one";
    // One world unit is 192 canvas units, so 0.9 gives a length of about 172.8.
    EXPECT_NEAR(line->sizeDelta().x, 0.9f / Canvas::kWorldPerUnit, 0.01);
    EXPECT_EQ(line->sizeDelta().y, 64);
    step();
    EXPECT_TRUE(h->isDone) << "once set it stays set";
    // The ends are siblings of the line under the canvas, not its children, so they go only
    // because the handle removes them along with itself.
    world().Destroy(line);
    step();
    EXPECT_EQ(world().Find("Canvas/p1"), nullptr);
    EXPECT_EQ(world().Find("Canvas/p2"), nullptr);
}

TEST_F(PowerUpTest, RefreshDealsTheSameColoursAnewWithTheMaterialFlash) {
    board({"RRRBBY"});
    // The tally, three reds, two blues and a yellow, must be the same after each deal.
    std::map<int, int> counts;
    for (auto& b : game()->mLeftBalls) ++counts[static_cast<int>(b->ballType)];
    // A single deal may repeat the old order by chance. Six rounds are collected, and two
    // different orders among them are enough.
    std::set<std::vector<int>> deals;
    for (int round = 0; round < 6; ++round) {
        click(game()->mBtnFresh);
        EXPECT_EQ(sounds(), (std::vector<std::string>{"tap", "change"}));
        EXPECT_TRUE(game()->freshing());
        EXPECT_TRUE(gm->canPlay) << "the refresh does not block taps";
        for (auto& b : game()->mLeftBalls) EXPECT_EQ(b->image->material, gm->freshMaterial);
        if (round == 0) {
            EXPECT_NE(game()->gameObject()->Find("ParticleRefresh"), nullptr);
            // The click's own frame already fed the material once.
            std::vector<float> seen{gm->freshMaterial->GetFloat("_Interval")};
            for (int f = 0; f < 2; ++f) {
                step();
                seen.push_back(gm->freshMaterial->GetFloat("_Interval"));
            }
            EXPECT_NEAR(seen[0], 1.0f, 1e-6);
            EXPECT_NEAR(seen[1], 0.97f, 1e-6);
            EXPECT_NEAR(seen[2], 0.94f, 1e-6);
            // The button still clicks, but no "change" sound follows, so the running refresh is
            // not started again.
            click(game()->mBtnFresh);  // a second click within 0.4 s
            EXPECT_EQ(sounds(), (std::vector<std::string>{"tap"}));
        }
        seconds(0.4);
        EXPECT_FALSE(game()->freshing());
        for (auto& b : game()->mLeftBalls) EXPECT_EQ(b->image->material, nullptr);
        std::map<int, int> now;
        std::vector<int> deal;
        for (auto& b : game()->mLeftBalls) {
            ++now[static_cast<int>(b->ballType)];
            deal.push_back(static_cast<int>(b->ballType));
        }
        EXPECT_EQ(now, counts);
        deals.insert(deal);
        step();
    }
    EXPECT_GT(deals.size(), 1u) << "the places change";
    EXPECT_EQ(game()->propType, 2);
    seconds(2);
    EXPECT_EQ(game()->gameObject()->Find("ParticleRefresh"), nullptr) << "particles last 2 s";
}

TEST_F(PowerUpTest, RefreshRecoloursOneTenthOfASecondAfterTheClick) {
    board({"RRRBBY"});
    // A fixed seed keeps the deal repeatable; an unlucky one could leave each colour in place, and
    // there would be no change to time.
    Random::Seed(7);
    std::vector<int> before;
    for (auto& b : game()->mLeftBalls) before.push_back(static_cast<int>(b->ballType));
    int changedAt = -1;
    click(game()->mBtnFresh);
    for (int f = 1; f <= 12 && changedAt < 0; ++f) {
        step();
        std::vector<int> now;
        for (auto& b : game()->mLeftBalls) now.push_back(static_cast<int>(b->ballType));
        if (now != before) changedAt = f;
    }
    ASSERT_GT(changedAt, 0) << "seed 7 moves a colour";
    // Six frames at 60 a second are 0.1 s.
    EXPECT_EQ(changedAt, 6);
}

TEST_F(PowerUpTest, ClearAllPopsTheBoardFromTheLastBallEveryFiftiethOfASecond) {
    board({"BGPRYBGPRY"});
    // A copy is needed because the click empties the board's list at once, while the balls
    // themselves go one by one.
    std::vector<Ref<Ball>> order = game()->mLeftBalls;
    click(game()->mBtnAll);
    double t0 = world().time();
    EXPECT_FALSE(gm->canPlay);
    EXPECT_TRUE(game()->mLeftBalls.empty());
    EXPECT_EQ(labelTexts(), (std::vector<std::string>{"+200"}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"tap", "bubble5", "allClear"}));
    EXPECT_EQ(vibrations(), (std::vector<int64_t>{800}));
    EXPECT_NEAR(game()->nextCheckTime - t0, 1.22, 1e-4);
    auto loop = soundNamed("bubble5");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->loop);

    // Holds the frame on which each ball was first seen gone, or -1 while it is still there.
    std::vector<int> goneAt(10, -1);
    for (int f = 1; f <= 14; ++f) {
        step();
        for (int i = 0; i < 10; ++i)
            if (goneAt[i] < 0 && !order[i].alive()) goneAt[i] = f;
        if (f == 11) {
            EXPECT_TRUE(loop->playing()) << "still looping at 0.183 s";
        }
        if (f == 12) {
            EXPECT_FALSE(loop->playing()) << "paused at 0.2 s";
        }
    }
    // Ball k of the list goes (10 - k) x 0.02 s after the click.
    for (int k = 0; k < 10; ++k) {
        // The last ball, k = 9, is due at 0.02 s and goes on frame 2, since frame 1 is only 0.017
        // s. Ball 0 is due at 0.2 s, exactly frame 12, which is why the lower bound allows for
        // rounding.
        double due = (10 - k) * 0.02;
        EXPECT_GE(goneAt[k] / 60.0 + 1e-6, due) << k;
        EXPECT_LT(goneAt[k] / 60.0, due + 1.0 / 60) << k;
    }
    // The looping bubble5 stands in for the pop that each ball makes under lightning.
    EXPECT_EQ(countOf(sounds(), "bubble4"), 0);
    EXPECT_EQ(activeEffects("explosionParent").size(), 10u);
    EXPECT_TRUE(vibrations().empty());

    // Fourteen frames have run, so this wait stops about one frame short of 1.22 s.
    seconds(1.22 - 14.0 / 60 - 1.0 / 60);
    EXPECT_FALSE(gm->canPlay);
    step(2);
    EXPECT_TRUE(gm->canPlay) << "1.22 s after the click";
    EXPECT_TRUE(game()->ended()) << "the check came at the same time and found the board empty";
    seconds(1.1);
    // Ten balls at 20 give the 200; the other 1150 come in after the level ends with an empty
    // board.
    EXPECT_EQ(PlayerData::I().ScoreTemp(), 200 + 1150);
}

TEST_F(PowerUpTest, ClearAllOnAFewBallsPausesTheLoopAfterATenth) {
    board({"BGP"});
    click(game()->mBtnAll);
    auto loop = soundNamed("bubble5");
    ASSERT_NE(loop, nullptr);
    // Three balls are gone after 3 x 0.02 = 0.06 s, but the loop runs on to 0.1 s, and five frames
    // (0.083 s) fall between the two.
    step(5);
    EXPECT_TRUE(loop->playing()) << "not after 0.06 s";
    step();
    EXPECT_FALSE(loop->playing()) << "after 0.1 s";
    EXPECT_FALSE(loop->source.get()) << "and its output is released: nothing plays it again";
}

TEST_F(PowerUpTest, ClearAllOnAnEmptyBoardOnlyTaps) {
    board({"BB"});
    // Empties the board by play; the reads below then clear the pop's sounds and vibrations before
    // the button is tried.
    tap(at(0, 0));
    step(10);
    ASSERT_TRUE(game()->mLeftBalls.empty());
    sounds();
    vibrations();
    click(game()->mBtnAll);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"tap"}));
    EXPECT_TRUE(gm->canPlay);
    EXPECT_TRUE(vibrations().empty());
    step(70);
    EXPECT_EQ(labels().size(), 0u);
}

TEST_F(PowerUpTest, WithSoundOffThePowerUpsRunSilently) {
    board({"BGPRY"});
    PlayerData::I().SetMusicOn(0);
    click(game()->mBtnAll);
    // Twenty frames are 0.33 s, longer than the 5 x 0.02 s the five balls need.
    step(20);
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(game()->mLeftBalls.empty());
    expectNoErrors();
}

TEST_F(PowerUpTest, HidingThePanelMidChainDoesNotLeaveTheEndCheckWaiting) {
    board({"RRGRR"});
    click(game()->mBtnSame);
    press(screenOf(at(0, 0)->gameObject()));
    // One frame starts the first line and leaves it in flight, so the panel is hidden in the
    // middle of the chain.
    step();
    ASSERT_TRUE(game()->chainRunning());
    ASSERT_EQ(game()->lineCount(), 1);
    PanelGame::Hide();  // the pause panel's main-menu button
    EXPECT_FALSE(game()->chainRunning());
    EXPECT_EQ(game()->lineCount(), 0);
    step();
    EXPECT_TRUE(game()->gameObject()->GetComponentsInChildren<LightingHandle>(true).empty());

    // Replaces the level under the same name, so the existing row leads to the new board. One blue
    // and one green make no pair, which lets the check end the level.
    layout("board", {"BG"});
    PanelGame::Show();
    game()->StartGame();
    seconds(1.6);
    // Makes the check due at once, so the next frame runs it unless the old chain still holds it
    // back.
    game()->ResetNextCheckTime(0);
    step();
    EXPECT_TRUE(game()->ended()) << "the next level's check runs";
}

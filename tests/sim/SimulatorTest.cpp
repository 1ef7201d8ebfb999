// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/HeadlessGame.h"
#include "game/Ball.h"
#include "game/GameManager.h"
#include "game/PanelGame.h"
#include "platform/core/Resources.h"
#include "platform/store/Settings.h"
#include "player/PlayerData.h"
#include "services/SimplePool.h"
#include "sim/BoardModel.h"
#include "sim/Simulator.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {}  // namespace

// The simulator on the real game: the shipped scene, templates and layouts.
class SimulatorTest : public ::testing::Test {
  protected:
    // Player data and the object pool are shared by the whole process, so they are cleared before
    // a test as well as after it.
    void SetUp() override {
        PlayerData::ResetForTests();
        SimplePool::Reset();
    }
    void TearDown() override {
        // The game goes first, while the player data, the pool, the settings and the asset folder
        // it ran on are still in place.
        game.reset();
        PlayerData::ResetForTests();
        SimplePool::Reset();
        Settings::Install(nullptr);
        Resources::SetRoot(Resources::DefaultRoot());
        std::error_code ec;
        // The path is empty when a test ran on the shipped assets, and then nothing is removed.
        // The error code keeps a failed removal from throwing out of the teardown.
        if (!tempAssets.empty()) fs::remove_all(tempAssets, ec);
    }
    // The fixture owns the game: the returned reference is good until the next start() or the
    // teardown.
    HeadlessGame& start(const fs::path& assets) {
        HeadlessGame::Config cfg;
        cfg.assets = assets;
        cfg.sound = false;
        game = std::make_unique<HeadlessGame>(cfg);
        return *game;
    }
    // The shipped assets with another level table (`table`: levels.csv or tumble_levels.csv).
    fs::path assetsWithLevels(const std::string& csv, const std::string& table = "levels.csv") {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        tempAssets = fs::temp_directory_path() / ("cp-sim-test-" + std::to_string(::getpid()));
        fs::create_directories(tempAssets);
        for (auto& e : fs::directory_iterator(shippedAssets()))
            if (e.path().filename() != table)
                // Copies, not links: resources are confined to the folder after links are
                // followed.
                fs::copy(e.path(), tempAssets / e.path().filename(),
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The temporary stream closes at the end of this statement, so the table is fully written
        // before a game reads it.
        std::ofstream(tempAssets / table) << csv;
        return tempAssets;
    }
    std::unique_ptr<HeadlessGame> game;
    fs::path tempAssets;
};

// What the player sees is what the game does: the model's clusters are the balls' own cluster
// searches, and a greedy run scores the taps and the end bonus the model adds up.
TEST_F(SimulatorTest, TheBoardModelAgreesWithTheGame) {
    HeadlessGame& g = start(shippedAssets());
    g.StartFromMainMenu();
    ASSERT_TRUE(g.WaitForPlay());
    PanelGame* pg = PanelGame::Instance();
    BoardModel board = BoardModel::FromGame(*pg, GameManager::Instance()->mHitDistance);
    ASSERT_EQ(board.size(), 72);
    // A minimum size of 1 includes lone balls, so every ball on the board is covered. The model's
    // ball numbers are positions in mLeftBalls.
    for (auto& cluster : board.Clusters(1)) {
        Ball* first = pg->mLeftBalls[cluster.front()].get();
        std::vector<Ball*> found;
        first->getHitBalls(*first->gameObject(), found);
        EXPECT_EQ(found.size(), cluster.size()) << "cluster of ball " << cluster.front();
    }
    int expected = 0;
    // Clusters are removed from a copy while the original is walked. Removing one cluster never
    // joins others, so the sum holds for any order of taps.
    BoardModel rest = board;
    for (auto& c : board.Clusters(2)) {
        expected += BoardModel::TapScore(static_cast<int>(c.size()));
        rest.Remove(c);
    }
    expected += BoardModel::EndBonus(rest.aliveCount());

    // ScoreTemp() includes the points banked so far, so they are noted here and subtracted at the
    // end.
    int banked = PlayerData::I().Score();
    PlayStrategy greedy(PlayStrategy::Kind::Greedy, 0, 1);
    // A tap takes at least two balls, so 72 balls allow at most 36 taps; the limit only stops a
    // game that never runs out of moves.
    for (int i = 0; i < 100; ++i) {
        // The model is rebuilt from the live game for every move, so that m.ball is a valid number
        // for TapBall().
        PlayStrategy::Move m =
            greedy.Choose(BoardModel::FromGame(*pg, GameManager::Instance()->mHitDistance));
        if (m.type == PlayStrategy::Move::Type::None) break;
        ASSERT_TRUE(g.TapBall(m.ball));
        g.Frames(3);
    }
    // Either panel will do, because the test is about the score and not about reaching the target.
    ASSERT_TRUE(g.WaitFor([&] { return g.Shown("PanelEnd") || g.Shown("PanelRevival"); }, 20));
    EXPECT_EQ(PlayerData::I().ScoreTemp() - banked, expected);
    EXPECT_EQ(pg->remainBallsCount, rest.aliveCount());
    EXPECT_EQ(g.errorCount(), 0) << (g.firstErrors().empty() ? "" : g.firstErrors().front());
}

// Deals are seeded from the campaign, the level and the attempt alone.
TEST_F(SimulatorTest, ACampaignPlaysTheSameWhateverCameBeforeIt) {
    HeadlessGame& g = start(shippedAssets());
    Simulator sim(g);
    Simulator::Plan plan;
    plan.levels = 2;
    plan.tries = 1;
    auto play = [&](uint64_t campaign) {
        std::vector<std::pair<int, int>> out;
        sim.PlayCampaign(plan, campaign, [&](const Simulator::Attempt& a) {
            out.push_back({a.level, a.score});
        });
        return out;
    };
    auto first = play(5);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().first, 1);
    auto other = play(9);
    EXPECT_NE(other, first) << "another campaign, other deals";
    // Campaign 9 ran in between on the same game and simulator, so anything it left behind that
    // affects a deal would show here.
    EXPECT_EQ(play(5), first);
    EXPECT_EQ(g.errorCount(), 0) << (g.firstErrors().empty() ? "" : g.firstErrors().front());
}

TEST_F(SimulatorTest, ALostLevelIsRevivedUntilTheTriesRunOutThenTheNextCampaignStartsOver) {
    // Level 1 asks for only 100 points and is won at once, while the 999999 of level 2 is out of
    // reach and uses up every try.
    HeadlessGame& g = start(assetsWithLevels(
        "level,target_score,random_ball,prefab_name,rate0,rate1,rate2,rate3,rate4\n"
        "1,100,1,,25,25,25,25,0\n"
        "2,999999,1,,25,25,25,25,0\n"));
    Simulator sim(g);
    Simulator::Plan plan;
    plan.tries = 3;
    plan.powerUps = 1;
    plan.strategy = PlayStrategy::Kind::Lookahead;
    std::vector<Simulator::Attempt> attempts;
    auto sink = [&](const Simulator::Attempt& a) { attempts.push_back(a); };
    // One attempt wins level 1 and three tries fail level 2: 1 + 3 = 4.
    EXPECT_EQ(sim.PlayCampaign(plan, 1, sink), 4);
    ASSERT_EQ(attempts.size(), 4u);
    EXPECT_TRUE(attempts[0].won);
    EXPECT_EQ(attempts[0].powerUps, 1);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(attempts[k].level, 2);
        EXPECT_EQ(attempts[k].attempt, k);
        EXPECT_FALSE(attempts[k].won);
        EXPECT_EQ(attempts[k].banked, attempts[0].score)
            << "a revival replays from the banked score";
    }
    // The campaign ends on the fail panel, and the next one has to find its way from there back to
    // level 1.
    EXPECT_TRUE(g.Shown("PanelAgain"));
    attempts.clear();
    sim.PlayCampaign(plan, 2, sink);
    ASSERT_FALSE(attempts.empty());
    EXPECT_EQ(attempts[0].level, 1);
    EXPECT_EQ(attempts[0].banked, 0) << "the fail panel's restart begins with nothing banked";
    EXPECT_EQ(g.errorCount(), 0) << (g.firstErrors().empty() ? "" : g.firstErrors().front());
}

// A campaign runs to the end of the table from a fresh game too: Tumble's table is only known
// once its first level is up.
TEST_F(SimulatorTest, TheFirstTumbleCampaignOfAGamePlaysEveryRowOfTheTable) {
    // Targets of 1 and 2 points are low enough for random play with a single try, so the campaign
    // should stop only when the table ends.
    HeadlessGame& g = start(assetsWithLevels(
        "level,target_score,random_ball,prefab_name,rate0,rate1,rate2,rate3,rate4\n"
        "1,1,1,,10,10,10,0,0\n"
        "2,2,1,,10,10,10,0,0\n",
        "tumble_levels.csv"));
    Simulator sim(g);
    Simulator::Plan plan;
    plan.tumble = true;
    plan.tries = 1;
    plan.strategy = PlayStrategy::Kind::Random;
    std::vector<int> levels;
    sim.PlayCampaign(plan, 1, [&](const Simulator::Attempt& a) {
        EXPECT_TRUE(a.won) << "level " << a.level;
        levels.push_back(a.level);
    });
    EXPECT_EQ(levels, (std::vector<int>{1, 2}));
    EXPECT_EQ(g.errorCount(), 0) << (g.firstErrors().empty() ? "" : g.firstErrors().front());
}

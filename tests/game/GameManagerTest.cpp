// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "game/GameManager.h"
#include "platform/core/Resources.h"
#include "support/WorldFixture.h"

// Checks which table row a level index yields, and how CSV text becomes rows or is refused. The
// fixture builds a small world with one GameManager and fills its table by hand, so the level
// tests read no file. The plain tests below it parse text directly or load it through Resources,
// whose root is shared by the whole process and therefore has to be set before a load. Refusals
// show up in two ways: FromCsv throws, while a failed Load surfaces as a null level and a logged
// error.
class GameManagerTest : public WorldFixture {
  protected:
    GameManager* gm = nullptr;
    void SetUp() override {
        WorldFixture::SetUp();
        // The canvas and its two children have to exist before the GameManager is added, because
        // it looks them up as it is created.
        auto* canvas = world().CreateObject("Canvas");
        world().CreateObject("ballEraseEffectParent", canvas);
        world().CreateObject("explosionParent", canvas);
        gm = world().CreateObject("GameManager")->AddComponent<GameManager>();
    }
    // Builds rows numbered from 1 with evenly rising targets: table(3) gives targets 1000, 2000
    // and 3000. Rate0 holds the row's index as a tag, so a copied row still tells which row it
    // came from. Each call replaces the whole table but leaves mRepeatLevel as earlier lookups set
    // it.
    void table(int rows, int firstTarget = 1000, int step = 1000) {
        gm->mLevels = std::make_shared<Levels>();
        gm->mLevels->dataArray.emplace();
        for (int i = 0; i < rows; ++i) {
            auto r = std::make_shared<LevelsData>();
            r->SetLevel(i + 1);
            r->SetTarget_Score(firstTarget + step * i);
            r->SetRate0(i);
            gm->mLevels->dataArray->push_back(r);
        }
    }
    int rowOf(const std::shared_ptr<LevelsData>& d) { return d->Rate0(); }
};

TEST_F(GameManagerTest, CreationRegistersFindsTheCanvasAndSetsTheFrameRate) {
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_EQ(gm->canvas.get(), world().Find("Canvas"));
    EXPECT_EQ(gm->explosionParent.get(), world().Find("Canvas/explosionParent"));
    EXPECT_EQ(gm->ballEraseEffectParent.get(), world().Find("Canvas/ballEraseEffectParent"));
    EXPECT_EQ(world().targetFrameRate(), 60);
    EXPECT_FALSE(gm->canPlay);
}

TEST_F(GameManagerTest, EndlessLevelsRepeatLaterRowsWithRisingTargets) {
    table(30);
    int last = gm->mLevels->dataArray->back()->Target_Score();
    EXPECT_EQ(gm->GetLevel(29), gm->mLevels->dataArray->at(29))
        << "rows inside the table are the table's own";
    // The same pointer twice shows that a level inside the table is handed out without copying.
    EXPECT_EQ(gm->GetLevel(29), gm->GetLevel(29));
    struct Case {
        // The level and row are indexes from 0, and extra is what the target adds to the last
        // row's 30000. Past the end, rows 10 to 29 repeat in a cycle of 20 and each further level
        // adds 2200: level 49 is 19 levels past index 30, so it lands on row 29 with 19 * 2200
        // more.
        int level, row, extra;
    } cases[] = {{30, 10, 0}, {31, 11, 2200}, {49, 29, 19 * 2200}, {50, 10, 20 * 2200}};
    for (auto& c : cases) {
        auto d = gm->GetLevel(c.level);
        EXPECT_EQ(rowOf(d), c.row) << c.level;
        EXPECT_EQ(d->Level(), c.level + 1) << "the shown number goes on past the last row's 30";
        EXPECT_EQ(d->Target_Score(), last + c.extra) << c.level;
    }
    EXPECT_NE(gm->GetLevel(30), gm->GetLevel(30))
        << "a level past the end is a new copy every time";
    // Level 30 was served from row 10 and shown as number 31; the row keeps its own 11 because
    // only the copy is renumbered.
    EXPECT_EQ(gm->mLevels->dataArray->at(10)->Level(), 11) << "the source row is untouched";
}

TEST_F(GameManagerTest, ShortTablesLowerTheRepeatStartForGood) {
    table(8);
    std::vector<int> rows;
    for (int lv = 8; lv <= 13; ++lv) rows.push_back(rowOf(gm->GetLevel(lv)));
    // With 8 rows the cycle starts at row 3, so levels 8 to 12 take rows 3 to 7 and level 13
    // starts over.
    EXPECT_EQ(rows, (std::vector<int>{3, 4, 5, 6, 7, 3}));
    // The field counts from 1, so 4 means row 3.
    EXPECT_EQ(gm->mRepeatLevel, 4);

    table(2);
    // The lookups above left 4 here, and table() does not reset it.
    gm->mRepeatLevel = 11;
    rows.clear();
    for (int lv = 2; lv <= 5; ++lv) rows.push_back(rowOf(gm->GetLevel(lv)));
    // Two rows leave a start of 1, which is row 0, so both rows alternate.
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(gm->mRepeatLevel, 1);
}

TEST_F(GameManagerTest, BadIndexesAndTablesDoNotCrash) {
    table(1);
    EXPECT_EQ(rowOf(gm->GetLevel(-5)), 0) << "a negative stored level plays the first level";
    EXPECT_EQ(rowOf(gm->GetLevel(1)), 0) << "a one-row table repeats its row";
    EXPECT_EQ(rowOf(gm->GetLevel(7)), 0);
    // At 2200 a level the sum would be about 220 billion, far beyond a 32-bit int, so it has to be
    // clamped rather than wrap to a negative target.
    EXPECT_EQ(gm->GetLevel(100000000)->Target_Score(), INT32_MAX)
        << "far targets stop at the largest value";
    // The shown number is the index plus one, which would overflow here.
    EXPECT_EQ(gm->GetLevel(INT32_MAX)->Level(), INT32_MAX) << "and so do far level numbers";

    // The array exists but has no rows, so there is not even a first level to fall back on.
    table(0);
    EXPECT_EQ(gm->GetLevel(0), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "level table is empty"));
}

TEST(LevelsTest, ReadsTheNineColumnsAndRejectsBadRows) {
    // The text has Windows line ends and an empty prefab_name, and both must be accepted. The last
    // column is the one a stray carriage return would spoil, hence the check of Rate4.
    auto t = Levels::FromCsv(
        "level,target_score,random_ball,prefab_name,rate0,rate1,rate2,rate3,rate4\r\n"
        "1,1000,1,,20,20,20,20,20\r\n"
        "2,2500,0,heart,0,0,0,0,0\r\n",
        "levels");
    ASSERT_EQ(t->count(), 2);
    auto& r = *t->dataArray->at(1);
    EXPECT_EQ(r.Level(), 2);
    EXPECT_EQ(r.Target_Score(), 2500);
    EXPECT_EQ(r.Random_Ball(), 0);
    EXPECT_EQ(r.Prefab_Name(), "heart");
    EXPECT_EQ(t->dataArray->at(0)->Rate4(), 20);
    // A header without the expected columns is refused even though its row holds only numbers.
    EXPECT_THROW(Levels::FromCsv("level,target\n1,2\n", "x"), std::runtime_error);
    EXPECT_THROW(Levels::FromCsv("level,target_score,random_ball,prefab_name,rate0,rate1,rate2,"
                                 "rate3,rate4\n1,x,1,,1,1,1,1,1\n",
                                 "x"),
                 std::runtime_error);
}

// A table the game cannot use is refused with a line naming the file, the line and the column;
// a byte-order mark from a spreadsheet export is not an error.
TEST(LevelsTest, UnusableTablesNameFileLineAndColumn) {
    const std::string head =
        "level,target_score,random_ball,prefab_name,rate0,rate1,rate2,rate3,rate4\n";
    struct Case {
        std::string text;
        const char* error;  // nullptr: it loads
    } cases[] = {
        {"\xEF\xBB\xBF" + head + "1,750,1,,25,25,25,25,0\n", nullptr},
        {"", "t.csv is empty"},
        {"\n# nothing\n", "t.csv is empty"},
        {head, "t.csv has a header and no levels"},
        {head + "1,750,1,,25,x,25,25,0\n", "t.csv line 2, column rate1: 'x' is not a whole number"},
        {head + "1,,1,,25,25,25,25,0\n", "t.csv line 2, column target_score: '' is not"},
        {head + "1,750,1,,25,25,25,25,0\n2,9e9,1,,0,0,0,0,0\n",
         "t.csv line 3, column target_score: '9e9' is not a whole number"},
        {head + "1,99999999999,1,,25,25,25,25,0\n",
         "column target_score: 99999999999 is out of range"},
        {head + "1,750,1,,25,25,25,25,2147483647\n",
         "column rate4: 2147483647 is out of range (0 to 100)"},
        {head + "1,750,1,,-5,25,25,25,0\n", "column rate0: -5 is out of range"},
        {head + "1,-750,1,,25,25,25,25,0\n", "column target_score: -750 is out of range"},
    };
    for (auto& c : cases) {
        try {
            auto t = Levels::FromCsv(c.text, "t.csv");
            // Reached only when nothing was thrown, so a table that should have been refused fails
            // here.
            EXPECT_EQ(c.error, nullptr) << c.text;
            EXPECT_EQ(t->count(), 1) << c.text;
        } catch (const std::runtime_error& e) {
            // Has to stop the test: searching the message for a null pointer is undefined.
            ASSERT_NE(c.error, nullptr) << c.text << " threw " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
                << e.what() << "\nwanted: " << c.error;
        }
    }
}

TEST(LevelsTest, TheShippedTableLoads) {
    Resources::SetRoot(Resources::DefaultRoot());
    // Created before the load so that errors logged during it are caught.
    LogCapture log;
    auto t = Levels::Load("levels");
    EXPECT_GE(t->count(), 30);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    for (int i = 1; i < t->count(); ++i)
        EXPECT_GT(t->dataArray->at(i)->Target_Score(), t->dataArray->at(i - 1)->Target_Score())
            << "targets are cumulative, row " << i;
}

// Tumble deals every ball from the rates: a row whose rates deal none (an empty jar, won after
// the first check with a bonus and no tap) is refused like a rate out of range, with its line.
// The classic table keeps such rows: its designed layouts bring their own colours.
TEST(LevelsTest, TumbleRowsMustDealABall) {
    const std::string head =
        "level,target_score,random_ball,prefab_name,rate0,rate1,rate2,rate3,rate4\n";
    const std::string good = "1,750,1,,25,25,25,25,0\n";
    struct Case {
        std::string row;
        const char* error;  // nullptr: it loads
    } cases[] = {
        {"2,900,1,,0,0,0,0,0\n", "t.csv line 3: the rates 0,0,0,0,0 deal no ball"},
        {"2,900,0,heart,0,0,0,0,0\n", "t.csv line 3: the rates 0,0,0,0,0 deal no ball"},
        {"2,900,1,,1,1,1,1,1\n", "t.csv line 3: the rates 1,1,1,1,1 deal no ball"},
        {"2,900,1,,0,0,2,0,0\n", nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Without the third argument the same row loads, so the refusal below comes from the
        // stricter rule alone.
        EXPECT_EQ(Levels::FromCsv(head + good + c.row, "t.csv")->count(), 2)
            << "the classic rules take it";
        try {
            auto t = Levels::FromCsv(head + good + c.row, "t.csv", Levels::Rows::DealtFromRates);
            EXPECT_EQ(c.error, nullptr);
            EXPECT_EQ(t->count(), 2);
        } catch (const std::runtime_error& e) {
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

// An empty or broken table is reported under its own file's name, not the classic table's.
TEST(LevelsTest, AnEmptyTableIsNamedByItsFile) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    fs::path root = fs::temp_directory_path() / ("cp-levels-" + std::to_string(::getpid()));
    fs::create_directories(root);
    // The temporary stream closes at the end of the statement, so the file is on disk before it is
    // loaded. No file is written for missing_levels.
    std::ofstream(root / "tumble_levels.csv") << "";
    std::ofstream(root / "broken.csv") << "level,target\n";
    Resources::SetRoot(root);
    struct Case {
        const char* resource;
        const char* file;
    } cases[] = {{"tumble_levels", "tumble_levels.csv"},
                 {"broken", "broken.csv"},
                 {"missing_levels", "missing_levels.csv"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        // A new capture for each case, so a message from the case before cannot satisfy this one.
        LogCapture log;
        auto t = Levels::Load(c.resource, Levels::Rows::DealtFromRates);
        int repeat = 1;
        EXPECT_EQ(GameManager::LevelFrom(t.get(), repeat, 0), nullptr);
        EXPECT_TRUE(log.contains(LogLevel::Error,
                                 std::string("the level table is empty: add rows to ") + c.file))
            << (log.lines().empty() ? "" : log.lines().back().text);
    }
    // Later tests share this root, so it is put back before the directory goes.
    Resources::SetRoot(Resources::DefaultRoot());
    fs::remove_all(root);
}

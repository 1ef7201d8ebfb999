// SPDX-License-Identifier: MIT
// The finished runs kept beside the entries: ranked, cut to the best, in a table of their own,
// and written with the batch they belong to.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsBatch.h"
#include "platform/store/SqliteSettingsStore.h"

namespace fs = std::filesystem;

class RunsTableTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("cp-runs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    static int rowCount(const fs::path& file, const char* sql) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        int n = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    }
};

namespace {
// Twelve runs in an order that tests every rule: level first, then score, ties keep their order.
void addTwelve(SettingsStore& s) {
    const int runs[][2] = {{3, 900},  {7, 20000}, {7, 21000}, {1, 0},    {12, 33000}, {7, 21000},
                           {2, 1700}, {5, 8000},  {9, 23000}, {4, 7000}, {6, 9500},   {8, 21500}};
    int k = 0;
    for (auto& r : runs) s.AddRun({r[0], r[1], "2026-12-0" + std::to_string(k++ % 10)}, 10);
}
const std::vector<StoredRun> kBestTen = {
    {12, 33000, "2026-12-04"}, {9, 23000, "2026-12-08"}, {8, 21500, "2026-12-01"},
    {7, 21000, "2026-12-02"},  {7, 21000, "2026-12-05"}, {7, 20000, "2026-12-01"},
    {6, 9500, "2026-12-00"},   {5, 8000, "2026-12-07"},  {4, 7000, "2026-12-09"},
    {3, 900, "2026-12-00"}};
}  // namespace

TEST_F(RunsTableTest, BothStoresKeepTheTenBestRankedByLevelThenScore) {
    MemorySettingsStore mem;
    EXPECT_TRUE(mem.Runs().empty());
    addTwelve(mem);
    EXPECT_EQ(mem.Runs(), kBestTen);
    SqliteSettingsStore sql(dir / "settings.db");
    EXPECT_TRUE(sql.Runs().empty()) << "no table yet is no run yet";
    addTwelve(sql);
    EXPECT_EQ(sql.Runs(), kBestTen);
}

TEST_F(RunsTableTest, RunsLiveInATableOfTheirOwnAndSurviveReopening) {
    fs::path file = dir / "settings.db";
    {
        SqliteSettingsStore s(file);
        s.SetInt("currLevelUn", 4);
        addTwelve(s);
    }
    EXPECT_EQ(rowCount(file, "SELECT COUNT(*) FROM runs;"), 10) << "the two worst are gone";
    EXPECT_EQ(rowCount(file, "SELECT COUNT(*) FROM entries;"), 1) << "entries keep their shape";
    SqliteSettingsStore again(file);
    EXPECT_FALSE(again.recoveredFromCorruption());
    EXPECT_EQ(again.Runs(), kBestTen);
    EXPECT_EQ(again.GetInt("currLevelUn", 0), 4);
}

TEST_F(RunsTableTest, ARunIsStoredWithTheBatchItBelongsTo) {
    fs::path file = dir / "settings.db";
    SqliteSettingsStore s(file);
    s.SetInt("currLevelUn", 6);
    {
        SettingsBatch batch(s);
        s.AddRun({7, 21000, "2026-12-23 22:40"}, 10);
        s.SetInt("currLevelUn", 0);
        EXPECT_EQ(s.Runs().size(), 1u) << "this store reads its own batch";
        SqliteSettingsStore other(file);
        EXPECT_TRUE(other.Runs().empty()) << "another reader sees none of it yet";
        EXPECT_EQ(other.GetInt("currLevelUn", -1), 6);
    }
    SqliteSettingsStore other(file);
    EXPECT_EQ(other.Runs(), (std::vector<StoredRun>{{7, 21000, "2026-12-23 22:40"}}));
    EXPECT_EQ(other.GetInt("currLevelUn", -1), 0);
}

TEST_F(RunsTableTest, TextFromARunIsStoredAsDataNotSql) {
    SqliteSettingsStore s(dir / "settings.db");
    const std::string hostile = "x'); DROP TABLE entries; --";
    s.SetInt("k", 1);
    s.AddRun({1, 2, hostile}, 10);
    SqliteSettingsStore again(dir / "settings.db");
    EXPECT_EQ(again.Runs().front().date, hostile);
    EXPECT_EQ(again.GetInt("k", 0), 1);
}

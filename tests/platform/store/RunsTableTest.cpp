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

// Gives each test a folder of its own, named after the process and the test, so that tests running
// side by side do not share a database.
class RunsTableTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("cp-runs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended early under the same process number may have left.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Reads the file through a connection of its own, past the store's code. It returns -1 when
    // the query fails, so a missing table is told apart from an empty one, which counts 0. The
    // statement is finalized first because sqlite3_close refuses while one is open.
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
const std::vector<StoredRun> kBestTen = {{12, 33000, "2026-12-04"}, {9, 23000, "2026-12-08"},
                                         {8, 21500, "2026-12-01"},  {7, 21000, "2026-12-02"},
                                         {7, 21000, "2026-12-05"},  {7, 20000, "2026-12-01"},
                                         {6, 9500, "2026-12-00"},   {5, 8000, "2026-12-07"},
                                         {4, 7000, "2026-12-09"},   {3, 900, "2026-12-00"}};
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
        // The inner scope closes the store before its file is counted and reopened.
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
        // The batch ends with this scope. Until then its writes are visible through s only, so the
        // second store still reads level 6 and no run.
        SettingsBatch batch(s);
        s.AddRun({7, 21000, "2026-12-23 22:40"}, 10);
        s.SetInt("currLevelUn", 0);
        EXPECT_EQ(s.Runs().size(), 1u) << "this store reads its own batch";
        SqliteSettingsStore other(file);
        EXPECT_TRUE(other.Runs().empty()) << "another reader sees none of it yet";
        EXPECT_EQ(other.GetInt("currLevelUn", -1), 6);
    }
    // The run and the reset level now appear together.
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

// ------------------------------------------------------------------ records tables of another
// shape

#include "platform/core/Log.h"

namespace {
void rawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK)
        << (msg ? msg : "") << sql;
    sqlite3_free(msg);
    sqlite3_close(db);
}
}  // namespace

struct WrongRuns {
    const char* name;
    std::string sql;     // made on a store that holds currLevelUn 6
    const char* reason;  // what the log says is wrong
    // The old table's records that are still shown afterwards.
    std::vector<StoredRun> kept;
    friend void PrintTo(const WrongRuns& w, std::ostream* os) { *os << w.name; }
};

namespace {
const char* const kOurRuns =
    "CREATE TABLE runs (id INTEGER PRIMARY KEY AUTOINCREMENT, level INTEGER NOT NULL, "
    "score INTEGER NOT NULL, date TEXT NOT NULL);";
}  // namespace

class WrongRunsTableTest : public RunsTableTest, public ::testing::WithParamInterface<WrongRuns> {};

// A records table that the inserts cannot use is set aside when the store opens, with a line
// saying so; the settings are untouched and both keep being saved.
TEST_P(WrongRunsTableTest, IsSetAsideAndNeitherRecordsNorSettingsStopSaving) {
    const WrongRuns& c = GetParam();
    fs::path file = dir / "settings.db";
    {
        SqliteSettingsStore s(file);
        s.SetInt("currLevelUn", 6);
    }
    rawExec(file, c.sql);
    LogCapture log;
    {
        SqliteSettingsStore s(file);
        EXPECT_FALSE(s.recoveredFromCorruption()) << "only the records table is set aside";
        EXPECT_TRUE(log.contains(LogLevel::Error, c.reason));
        EXPECT_TRUE(log.contains(LogLevel::Error, "moved it to the table 'runs-aside-"));
        EXPECT_EQ(s.GetInt("currLevelUn", 0), 6);
        EXPECT_EQ(s.Runs(), c.kept);
        // The end of a run: its record and the fresh start together.
        {
            SettingsBatch batch(s);
            s.AddRun({6, 4200, "2027-01-02 10:00"}, 10);
            s.SetInt("currLevelUn", 0);
        }
        s.SetInt("scoreUn", 15);
        EXPECT_EQ(s.unsavedChanges(), 0u);
        EXPECT_EQ(log.count(LogLevel::Error), 1) << "the move is the only error";
    }
    SqliteSettingsStore again(file);
    EXPECT_EQ(again.GetInt("currLevelUn", -1), 0);
    EXPECT_EQ(again.GetInt("scoreUn", -1), 15);
    std::vector<StoredRun> want = c.kept;
    want.insert(want.begin(), {6, 4200, "2027-01-02 10:00"});
    EXPECT_EQ(again.Runs(), want);
    EXPECT_EQ(rowCount(file, "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'runs-aside-%';"),
              1)
        << "the old table (or the view's definition) is kept aside";
    EXPECT_EQ(log.count(LogLevel::Error), 1) << "reopening finds nothing more to set aside";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WrongRunsTableTest,
    ::testing::Values(
        WrongRuns{"OtherColumns",
                  "CREATE TABLE runs (id INTEGER PRIMARY KEY, lvl INTEGER, pts INTEGER, at TEXT);"
                  "INSERT INTO runs (lvl, pts, at) VALUES (3, 900, 'then');",
                  "has no 'level' column",
                  {}},
        WrongRuns{"AView",
                  "CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (4);"
                  "CREATE VIEW runs AS SELECT a AS id, a AS level, a AS score, 'x' AS date FROM t;",
                  "'runs' is a view",
                  {}},
        WrongRuns{"AnAbortingTrigger",
                  std::string(kOurRuns).append(
                      "INSERT INTO runs (level, score, date) VALUES (3, 900, 'then');"
                      "CREATE TRIGGER no_runs BEFORE INSERT ON runs BEGIN "
                      "SELECT RAISE(ABORT, 'no more runs'); END;"),
                  "has a trigger 'no_runs'",
                  {{3, 900, "then"}}},
        WrongRuns{"ARequiredColumnOfAnotherProgram",
                  "CREATE TABLE runs (id INTEGER PRIMARY KEY, level INTEGER, score INTEGER, "
                  "date TEXT, player TEXT NOT NULL);",
                  "a column 'player' that every write would need",
                  {}},
        WrongRuns{"TextLevels",
                  "CREATE TABLE runs (id INTEGER PRIMARY KEY, level TEXT, score INTEGER, "
                  "date TEXT);",
                  "column 'level' is TEXT, not INTEGER",
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A table of the right shape can still refuse a run (a check of another program's): the
// settings written with it are saved all the same, and the failure is told once, not queued
// again with every later change.
TEST_F(RunsTableTest, ARecordThatCannotBeWrittenNeverTakesTheSettingsWithIt) {
    fs::path file = dir / "settings.db";
    rawExec(file,
            "CREATE TABLE runs (id INTEGER PRIMARY KEY AUTOINCREMENT, level INTEGER NOT NULL "
            "CHECK (level > 100), score INTEGER NOT NULL, date TEXT NOT NULL);");
    LogCapture log;
    {
        SqliteSettingsStore s(file);
        s.SetInt("currLevelUn", 6);
        {
            SettingsBatch batch(s);
            s.AddRun({6, 4200, "2027-01-02 10:00"}, 10);
            s.SetInt("currLevelUn", 0);
            s.SetInt("scoreUn", 0);
        }
        EXPECT_EQ(s.unsavedChanges(), 0u);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_TRUE(log.contains(LogLevel::Error, "level 6 with 4200) could not be recorded"));
        EXPECT_TRUE(log.contains(LogLevel::Error, "the other changes were saved"));
        s.SetInt("guideUn", 2);
        s.SetInt("musicOnUn", 0);
        EXPECT_EQ(log.count(LogLevel::Error), 1) << "later changes do not fail with it";
    }
    SqliteSettingsStore again(file);
    EXPECT_EQ(again.GetInt("currLevelUn", -1), 0);
    EXPECT_EQ(again.GetInt("guideUn", -1), 2);
    EXPECT_EQ(again.GetInt("musicOnUn", -1), 0);
    EXPECT_TRUE(again.Runs().empty());
}

namespace {
struct BadRow {
    const char* name;
    const char* values;  // level, score, date
};
const BadRow kBadRows[] = {
    {"a level past 64 bits' end", "9223372036854775807, 100, 'a'"},
    {"a level whose low bits are 1", "4294967297, 100, 'b'"},
    {"a text score", "3, 'lots', 'c'"},
    {"a debt", "3, -5, 'd'"},
    {"level 0", "0, 100, 'e'"},
    {"a fractional level", "2.5, 100, 'f'"},
    {"a score past the game's numbers", "3, 2147483648, 'g'"},
    {"no date", "3, 100, NULL"},
};
}  // namespace

// Rows come from outside the game too: one it cannot have written is skipped with a warning
// (once), never shown as a wrapped or made-up number, and never takes a good run's place.
TEST_F(RunsTableTest, RowsTheGameCannotHaveWrittenAreSkippedWithAWarning) {
    fs::path file = dir / "settings.db";
    // Without NOT NULL and types that would refuse them: as another program may have made it.
    std::string sql =
        "CREATE TABLE runs (id INTEGER PRIMARY KEY AUTOINCREMENT, level INTEGER, score INTEGER, "
        "date TEXT); INSERT INTO runs (level, score, date) VALUES (2, 500, 'good');";
    for (const BadRow& r : kBadRows)
        sql += std::string("INSERT INTO runs (level, score, date) VALUES (") + r.values + ");";
    rawExec(file, sql);
    LogCapture log;
    SqliteSettingsStore s(file);
    EXPECT_EQ(s.Runs(), (std::vector<StoredRun>{{2, 500, "good"}}));
    for (const BadRow& r : kBadRows) {
        SCOPED_TRACE(r.name);
        std::string v = r.values;
        std::string level = v.substr(0, v.find(','));
        EXPECT_TRUE(log.contains(LogLevel::Warning, "(level " + level));
    }
    const int warnings = log.count(LogLevel::Warning);
    EXPECT_EQ(warnings, static_cast<int>(std::size(kBadRows)));
    s.Runs();
    EXPECT_EQ(log.count(LogLevel::Warning), warnings) << "each row is told of once";
    // Ten good runs: the bad rows, which rank first by their numbers, take none of the places.
    for (int i = 1; i <= 10; ++i) s.AddRun({i, i * 100, "run"}, 10);
    auto runs = s.Runs();
    ASSERT_EQ(runs.size(), 10u);
    EXPECT_EQ(runs.front(), (StoredRun{10, 1000, "run"}));
    EXPECT_EQ(runs[8], (StoredRun{2, 500, "good"}));
    EXPECT_EQ(runs.back(), (StoredRun{2, 200, "run"}));
    SqliteSettingsStore again(file);
    EXPECT_EQ(again.Runs(), runs);
}

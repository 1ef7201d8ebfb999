// SPDX-License-Identifier: MIT
// Tumble's best stars per level beside the entries: only ever raised, stored with the batch
// they belong to, and a table of the wrong shape set aside on opening.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsBatch.h"
#include "platform/store/SqliteSettingsStore.h"

namespace fs = std::filesystem;

// Checks how the stores keep a best star count per level, in memory and in SQLite. Each test works
// in its own scratch folder, filled through a store or, for contents a store would not write,
// through exec with plain SQLite. The inner blocks matter: leaving one closes its store, so later
// reads come from the file and exec changes a file no store holds open. Tests of damaged tables
// then open a new store and look at its log, its stars and the files beside it.
class StarsTableTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("cp-stars-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name is built from the process id and test name, so an earlier run that was
        // killed may have left files under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    static void exec(const fs::path& file, const char* sql) {
        sqlite3* db = nullptr;
        // A failed ASSERT returns from this helper only, and the calling test goes on.
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        char* msg = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
        sqlite3_free(msg);
        sqlite3_close(db);
    }
    // Names ending in .db-wal or .db-shm are left out, so a store moved aside together with its
    // journal files counts once.
    static int asides(const fs::path& folder) {
        int n = 0;
        for (auto& e : fs::directory_iterator(folder))
            n += e.path().filename().string().find(".corrupt-") != std::string::npos &&
                 e.path().extension() != ".db-wal" && e.path().extension() != ".db-shm";
        return n;
    }
    // Raises in an order that would lower a level if the store only overwrote.
    static void raiseSome(SettingsStore& s) {
        s.RaiseStars(0, 2);
        s.RaiseStars(3, 1);
        s.RaiseStars(0, 3);
        s.RaiseStars(0, 1);
        s.RaiseStars(3, 2);
    }
};

TEST_F(StarsTableTest, BothStoresKeepEachLevelsBestAndNeverLowerIt) {
    // Level 0 is given 2, 3, 1 and keeps 3; level 3 is given 1, 2 and keeps 2. Plain overwriting
    // would end with 1 for level 0.
    const std::map<int, int> best = {{0, 3}, {3, 2}};
    MemorySettingsStore mem;
    EXPECT_TRUE(mem.Stars().empty());
    raiseSome(mem);
    EXPECT_EQ(mem.Stars(), best);
    fs::path file = dir / "settings.db";
    {
        SqliteSettingsStore s(file);
        EXPECT_TRUE(s.Stars().empty()) << "no table yet is no level won yet";
        raiseSome(s);
        EXPECT_EQ(s.Stars(), best);
    }
    SqliteSettingsStore again(file);
    EXPECT_FALSE(again.recoveredFromCorruption());
    EXPECT_EQ(again.Stars(), best);
    // The best of 2 was stored by the earlier store object, so this raise has to be compared with
    // the row in the file.
    again.RaiseStars(3, 1);
    EXPECT_EQ(again.Stars(), best);
}

TEST_F(StarsTableTest, StarsAreStoredWithTheBatchTheyBelongTo) {
    fs::path file = dir / "settings.db";
    SqliteSettingsStore s(file);
    s.SetInt("tumbleLevelUn", 2);
    {
        SettingsBatch batch(s);
        s.SetInt("tumbleLevelUn", 3);
        s.RaiseStars(2, 3);
        EXPECT_EQ(s.Stars(), (std::map<int, int>{{2, 3}})) << "this store reads its own batch";
        // Declared after the batch, so it is closed again before the batch ends and writes.
        SqliteSettingsStore other(file);
        EXPECT_TRUE(other.Stars().empty()) << "another reader sees none of it yet";
        EXPECT_EQ(other.GetInt("tumbleLevelUn", -1), 2);
    }
    SqliteSettingsStore other(file);
    EXPECT_EQ(other.Stars(), (std::map<int, int>{{2, 3}}));
    EXPECT_EQ(other.GetInt("tumbleLevelUn", -1), 3);
}

// Only Tumble's stars need the table: a wrong one is renamed aside and a new one made, and the
// settings of the file are kept.
TEST_F(StarsTableTest, AStarsTableOfTheWrongShapeIsSetAsideAndTheSettingsKept) {
    struct Case {
        const char* name;
        const char* sql;
    } cases[] = {
        {"view",
         "CREATE TABLE t (a); CREATE VIEW tumble_stars AS SELECT a AS level, a AS stars FROM t;"},
        {"no primary key", "CREATE TABLE tumble_stars (level INTEGER, stars INTEGER);"},
        {"no stars", "CREATE TABLE tumble_stars (level INTEGER PRIMARY KEY, best INTEGER);"},
        {"extra column",
         "CREATE TABLE tumble_stars (level INTEGER PRIMARY KEY, stars INTEGER, who NOT NULL);"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path sub = dir / c.name;
        fs::create_directories(sub);
        fs::path file = sub / "settings.db";
        {
            SqliteSettingsStore s(file);
            s.SetInt("tumbleLevelUn", 4);
        }
        // These are plain CREATE statements, which fail if tumble_stars exists; the store above
        // raised no stars, so the name is still free.
        exec(file, c.sql);
        // Must exist before the store, because the table is checked, and the error logged, on
        // opening.
        LogCapture log;
        {
            SqliteSettingsStore s(file);
            EXPECT_FALSE(s.recoveredFromCorruption()) << "the file stays";
            EXPECT_TRUE(log.contains(LogLevel::Error, "tumble_stars"));
            EXPECT_TRUE(log.contains(LogLevel::Error, "moved it to the table"));
            EXPECT_EQ(asides(sub), 0);
            EXPECT_EQ(s.GetInt("tumbleLevelUn", 0), 4);
            s.RaiseStars(1, 2);
            // The one error is from opening; a failed raise would have added another.
            EXPECT_EQ(log.count(LogLevel::Error), 1) << "the new table takes the stars";
        }
        SqliteSettingsStore again(file);
        EXPECT_EQ(again.Stars(), (std::map<int, int>{{1, 2}}));
    }
}

TEST_F(StarsTableTest, RowsTheGameCannotHaveWrittenAreNotReadAsStars) {
    fs::path file = dir / "settings.db";
    {
        SqliteSettingsStore s(file);
        s.RaiseStars(0, 2);
    }
    // Needs the table that RaiseStars made above. By level, the good row 4 comes after the bad
    // rows -3, 1 and 2, so a reader that stopped at the first bad row would miss it.
    exec(file,
         "INSERT INTO tumble_stars VALUES (1, 99); INSERT INTO tumble_stars VALUES (2, 'x');"
         " INSERT INTO tumble_stars VALUES (-3, 2); INSERT INTO tumble_stars VALUES (4, 3);");
    SqliteSettingsStore s(file);
    EXPECT_EQ(s.Stars(), (std::map<int, int>{{0, 2}, {4, 3}}));
}

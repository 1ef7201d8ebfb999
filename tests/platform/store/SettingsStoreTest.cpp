// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "platform/core/Log.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("cp-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that crashed may have left a folder under the same process id, and old entries
        // would spoil the checks for missing keys.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // The stores are locals of the test bodies, so they are closed before their files are removed
    // here.
    void TearDown() override { fs::remove_all(dir); }
};

// Runs the same checks on either store, so a difference in behaviour shows up as a failure of one
// of them. The store must start without the key 'a', because the first two checks expect it to be
// missing.
template <class Store>
void exerciseKinds(Store& s) {
    EXPECT_EQ(s.GetInt("a", 7), 7);
    EXPECT_FALSE(s.HasKey("a"));
    s.SetInt("a", 5);
    s.SetFloat("f", 2.5f);
    s.SetString("s", "malay");
    EXPECT_EQ(s.GetInt("a", 0), 5);
    EXPECT_FLOAT_EQ(s.GetFloat("f", 0), 2.5f);
    EXPECT_EQ(s.GetString("s", ""), "malay");
    // Another kind under the same key reads as missing.
    EXPECT_EQ(s.GetInt("f", -1), -1);
    EXPECT_EQ(s.GetString("a", "none"), "none");
    s.SetInt("a", -3);
    EXPECT_EQ(s.GetInt("a", 0), -3);
    s.DeleteKey("a");
    EXPECT_FALSE(s.HasKey("a"));
}

TEST_F(SettingsStoreTest, MemoryAndSqliteStoresAgreeOnKinds) {
    MemorySettingsStore mem;
    exerciseKinds(mem);
    SqliteSettingsStore sql(dir / "settings.db");
    exerciseKinds(sql);
}

TEST_F(SettingsStoreTest, EntriesSurviveReopeningAndUseTheDocumentedTable) {
    {
        // The block closes this store, so the values below have to come from the file and not from
        // this object's memory.
        SqliteSettingsStore s(dir / "settings.db");
        s.SetInt("currLevelUn", 5);
        s.SetFloat("silverCoinUn", 2.5f);
        // The quotes and the SQL in this value would end the statement early if the store pasted
        // values into its SQL text.
        s.SetString("lang", "it's \"quoted\"; DROP TABLE entries;");
    }
    SqliteSettingsStore s(dir / "settings.db");
    EXPECT_EQ(s.GetInt("currLevelUn", 0), 5);
    EXPECT_FLOAT_EQ(s.GetFloat("silverCoinUn", 0), 2.5f);
    EXPECT_EQ(s.GetString("lang", ""), "it's \"quoted\"; DROP TABLE entries;");
    std::string out = dir / "out.txt";
    std::string cmd = "sqlite3 '" + (dir / "settings.db").string() +
                      "' \"SELECT kind FROM entries WHERE key='currLevelUn'\" > '" + out + "'";
    // The table is checked through the sqlite3 command line tool. Where the tool is not installed
    // the shell returns a non-zero status and this part is skipped rather than failed.
    if (std::system(cmd.c_str()) == 0) {
        std::ifstream in(out);
        std::string kind;
        in >> kind;
        EXPECT_EQ(kind, "int");
    }
}

TEST_F(SettingsStoreTest, ACorruptFileIsMovedAsideAndTheGameStartsOnDefaults) {
    {
        std::ofstream f(dir / "settings.db", std::ios::binary);
        // A SQLite file begins with a fixed signature, which this text does not have, so SQLite
        // refuses it as a database.
        f << "this is not a database at all, just some bytes that fill the header page..........";
    }
    // The capture has to exist before the store, because the recovery is logged while the store is
    // being constructed.
    LogCapture log;
    SqliteSettingsStore s(dir / "settings.db");
    EXPECT_TRUE(s.recoveredFromCorruption());
    EXPECT_TRUE(log.contains(LogLevel::Error, "settings store"));
    EXPECT_EQ(s.GetInt("currLevelUn", 0), 0);
    // Recovery has to leave a usable store behind, not just one that answers with defaults.
    s.SetInt("currLevelUn", 3);
    EXPECT_EQ(s.GetInt("currLevelUn", 0), 3);
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
        aside += e.path().filename().string().find("corrupt") != std::string::npos;
    EXPECT_EQ(aside, 1);
}

// A file whose table is fine but whose key index disagrees with it passes SQLite's quick check;
// reads and writes through the index then go astray (found by fuzzing the store). It counts as
// corrupt.
TEST_F(SettingsStoreTest, AStoreWithADamagedKeyIndexIsMovedAsideToo) {
    // The steps depend on their order: write through the store, close it, find the index page with
    // SQLite, close that, change the bytes, and only then open the store again.
    fs::path file = dir / "settings.db";
    {
        SqliteSettingsStore s(file);
        s.SetInt("currLevelUn", 4);
        s.SetString("lang", "ms");
    }
    int root = 0, pageSize = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        // Changes may still sit in the write-ahead log, and its pages would take precedence over
        // the main file. The checkpoint copies them into the file and the journal mode change
        // removes the log, so the edit below reaches the page that is really read.
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr,
                     nullptr, nullptr);
        // Returns the first column of the first row as a number, or 0 when the query fails or
        // finds nothing. Finalizing a null statement is harmless, so a failed prepare needs no
        // branch of its own.
        auto one = [db](const char* sql) {
            sqlite3_stmt* st = nullptr;
            int v = 0;
            if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                v = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
            return v;
        };
        root = one(
            "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'entries';");
        pageSize = one("PRAGMA page_size;");
        sqlite3_close(db);
    }
    // Page 1 always holds SQLite's schema table, so an index root is at least 2. A failed lookup
    // gives 0 and stops here, before the file is touched.
    ASSERT_GT(root, 1);
    {
        // One key in the index page no longer matches its row (five bytes, as the fuzzer had it).
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        std::string page(static_cast<size_t>(pageSize), '\0');
        // SQLite numbers its pages from 1. With a root of 3 and pages of 4096 bytes, the index
        // page starts at byte 8192.
        f.seekg(static_cast<std::streamoff>(root - 1) * pageSize);
        f.read(page.data(), pageSize);
        size_t at = page.find("currLevelUn");
        ASSERT_NE(at, std::string::npos);
        f.seekp(static_cast<std::streamoff>(root - 1) * pageSize + static_cast<std::streamoff>(at));
        // The new key has the same 11 bytes as the old one, so the lengths stored in the page stay
        // true and only the content is wrong. It also sorts after 'lang', where 'currLevelUn' came
        // before it.
        f.write("musicOvelUn", 11);
    }
    LogCapture log;
    SqliteSettingsStore s(file);
    EXPECT_TRUE(s.recoveredFromCorruption());
    EXPECT_TRUE(log.contains(LogLevel::Error, "settings store"));
    s.SetString("lang", "fil");
    EXPECT_EQ(s.GetString("lang", ""), "fil");
}

// A child writes entries one by one and reports each after the write returns; the parent kills it
// at a random moment and then finds every reported entry in the store.
TEST_F(SettingsStoreTest, EveryAcknowledgedWriteSurvivesAKill) {
    // A fixed seed gives the same kill targets in each run, though the exact moment of the kill
    // still depends on the scheduler.
    std::mt19937 rng(12345);
    for (int round = 0; round < 6; ++round) {
        fs::path db = dir / ("kill" + std::to_string(round) + ".db");
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        // The parent has no store open at this point. A SQLite connection must not be carried
        // across a fork, so each process opens its own afterwards.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Once the child has dropped its copy of the read end, its writes stop succeeding when
            // the parent is gone, and the endless loop below cannot outlive the test.
            close(pipefd[0]);
            Log::SetConsoleEnabled(false);
            SqliteSettingsStore s(db);
            for (int i = 0;; ++i) {
                // Fifty keys are used in turn, so entry 120 overwrites the value 70 in 'k20'.
                s.SetInt("k" + std::to_string(i % 50), i);
                s.SetString("last", std::to_string(i));
                // The report goes out only after both writes have returned; sent any earlier, it
                // would promise entries that might not be stored yet. An int is far below the size
                // up to which pipe writes are atomic, so the parent gets whole numbers.
                if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(0);
            }
        }
        // The parent must drop its own copy of the write end, or the draining loop below would
        // wait forever for the end of the pipe after the child is dead.
        close(pipefd[1]);
        // The kill comes after a report numbered 20 to 219 at the earliest. The child keeps
        // writing meanwhile, so it is usually somewhere inside a write by then.
        int target = 20 + static_cast<int>(rng() % 200);
        int last = -1, v = 0;
        while (last < target && read(pipefd[0], &v, sizeof v) == sizeof v) last = v;
        // SIGKILL cannot be caught, so the child's store gets no chance to flush or close
        // anything.
        kill(pid, SIGKILL);
        // Reports already in the pipe were acknowledged too.
        while (read(pipefd[0], &v, sizeof v) == sizeof v) last = v;
        close(pipefd[0]);
        int status = 0;
        // Waiting for the child means that its file locks are gone before the store is opened
        // below.
        waitpid(pid, &status, 0);
        ASSERT_GE(last, 0);
        SqliteSettingsStore s(db);
        EXPECT_FALSE(s.recoveredFromCorruption());
        // The last 50 entries cover each key once: with 120 as the last report these are 71 to
        // 120. The child may have stored entry 121 without reporting it, which leaves 121 in 'k21'
        // instead of 71, so the check is for at least i.
        for (int i = std::max(0, last - 49); i <= last; ++i)
            EXPECT_GE(s.GetInt("k" + std::to_string(i % 50), -1), i)
                << "round " << round << " entry " << i;
        EXPECT_GE(std::stoi(s.GetString("last", "-1")), last);
    }
}

// ------------------------------------------------------------------ batches

#include "platform/store/SettingsBatch.h"

TEST_F(SettingsStoreTest, ABatchReachesTheFileAtItsEndAndNotBefore) {
    fs::path file = dir / "settings.db";
    SqliteSettingsStore s(file);
    s.SetInt("currLevelUn", 1);
    s.SetInt("scoreUn", 100);
    {
        // Batches nest. The end of the inner one must not write anything to the file, which the
        // second store checks while the outer one is still open.
        SettingsBatch outer(s);
        s.SetInt("currLevelUn", 2);
        {
            SettingsBatch inner(s);
            s.SetInt("scoreUn", 250);
        }
        // This store reads its own batch; another reader of the file sees none of it yet.
        EXPECT_EQ(s.GetInt("scoreUn", 0), 250);
        SqliteSettingsStore other(file);
        EXPECT_EQ(other.GetInt("currLevelUn", 0), 1);
        EXPECT_EQ(other.GetInt("scoreUn", 0), 100);
    }
    // The outer batch has ended, so a newly opened reader finds both changes.
    SqliteSettingsStore other(file);
    EXPECT_EQ(other.GetInt("currLevelUn", 0), 2);
    EXPECT_EQ(other.GetInt("scoreUn", 0), 250);
}

// A child stores a level and its score in one batch, over and over; killed at any moment, the
// store holds a pair written together, never the new level with the old score.
TEST_F(SettingsStoreTest, AKillNeverSplitsABatch) {
    std::mt19937 rng(777);
    for (int round = 0; round < 6; ++round) {
        fs::path db = dir / ("batch" + std::to_string(round) + ".db");
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipefd[0]);
            Log::SetConsoleEnabled(false);
            SqliteSettingsStore s(db);
            for (int i = 1;; ++i) {
                {
                    SettingsBatch b(s);
                    s.SetInt("currLevelUn", i);
                    s.SetInt("scoreUn", i * 10);
                }
                if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(0);
            }
        }
        close(pipefd[1]);
        // Entries count from 1, so 0 stands for no report yet. A child killed that early leaves
        // level 0 and score 0, which still satisfies both checks below.
        int target = 5 + static_cast<int>(rng() % 100), last = 0, v = 0;
        while (last < target && read(pipefd[0], &v, sizeof v) == sizeof v) last = v;
        kill(pid, SIGKILL);
        while (read(pipefd[0], &v, sizeof v) == sizeof v) last = v;
        close(pipefd[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        SqliteSettingsStore s(db);
        int level = s.GetInt("currLevelUn", 0);
        // The level may be ahead of the last report when the kill falls between the end of a batch
        // and its report.
        EXPECT_GE(level, last) << "round " << round;
        EXPECT_EQ(s.GetInt("scoreUn", 0), level * 10) << "round " << round;
    }
}

// ------------------------------------------------------------------ hostile files

namespace {
// Runs SQL on a store file with SQLite itself, as another program would.
sqlite3* rawOpen(const fs::path& file) {
    // Creates the file when it does not exist. The caller has to close the connection.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    return db;
}
void rawExec(sqlite3* db, const char* sql) {
    char* msg = nullptr;
    // The message stays null on success, and streaming a null char pointer is not allowed, hence
    // the fallback to an empty string.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "") << sql;
    sqlite3_free(msg);
}
// Counts the copies set aside in a folder. Names that end in .db-wal are left out, so a copy kept
// together with its write-ahead log counts once.
int asideCount(const fs::path& dir) {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir))
        n += e.path().filename().string().find(".corrupt-") != std::string::npos &&
             e.path().extension() != ".db-wal";
    return n;
}
}  // namespace

// Another program holds the store: a rollback-journal store in a write transaction (it can
// still be read) or an exclusive lock (it cannot). Neither is corrupt: nothing is moved, what
// can be read is shown, and changes made meanwhile are written once the store is free.
TEST_F(SettingsStoreTest, ABusyStoreIsWaitedForAndNeverMovedAside) {
    struct Case {
        const char* name;
        const char* hold;
        bool readable;
    } cases[] = {
        {"write transaction", "BEGIN IMMEDIATE; UPDATE entries SET value = 9 WHERE key = 'b';",
         true},
        {"exclusive lock", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path sub = dir / c.name;
        fs::create_directories(sub);
        fs::path file = sub / "settings.db";
        sqlite3* other = rawOpen(file);
        // Rollback-journal mode matters here: BEGIN IMMEDIATE then takes a lock that still admits
        // readers, while the exclusive lock shuts them out as well.
        rawExec(other,
                "PRAGMA journal_mode=DELETE; CREATE TABLE entries (key TEXT PRIMARY KEY, kind "
                "TEXT NOT NULL, value NOT NULL); INSERT INTO entries VALUES ('currLevelUn', "
                "'int', 7), ('b', 'int', 1);");
        rawExec(other, c.hold);
        LogCapture log;
        {
            SqliteSettingsStore s(file, 50);
            EXPECT_FALSE(s.recoveredFromCorruption());
            EXPECT_FALSE(s.writable());
            EXPECT_EQ(asideCount(sub), 0);
            EXPECT_TRUE(log.contains(c.readable ? LogLevel::Warning : LogLevel::Error,
                                     "is in use by another program"));
            EXPECT_FALSE(log.contains(LogLevel::Error, "moved it"));
            EXPECT_EQ(s.GetInt("currLevelUn", 0), c.readable ? 7 : 0);
            s.SetInt("scoreUn", 120);
            EXPECT_TRUE(log.contains(LogLevel::Error, "write of 'scoreUn' failed"));
            // The value has not reached the file, so the store answers from the changes it is
            // still holding.
            EXPECT_EQ(s.GetInt("scoreUn", 0), 120);
            EXPECT_EQ(s.unsavedChanges(), 1u);
            rawExec(other, "ROLLBACK;");
            // With locking_mode=EXCLUSIVE the file lock outlasts the transaction, so the rollback
            // alone does not free the file; closing the connection does.
            sqlite3_close(other);
            // The next write also carries the waiting 'scoreUn' to the file, which takes the count
            // of unsaved changes from 1 to 0.
            s.SetInt("musicOnUn", 0);
            EXPECT_TRUE(s.writable());
            EXPECT_EQ(s.unsavedChanges(), 0u);
        }
        SqliteSettingsStore again(file);
        EXPECT_EQ(again.GetInt("currLevelUn", 0), 7);
        EXPECT_EQ(again.GetInt("scoreUn", 0), 120);
        // The default of 1 differs from the stored 0, so a lost entry cannot pass for a saved one.
        EXPECT_EQ(again.GetInt("musicOnUn", 1), 0);
    }
}

// A table the reads and writes cannot use is handled like a damaged file: kept aside with a
// line saying what is wrong, defaults, and saves that work from then on.
TEST_F(SettingsStoreTest, AnEntriesTableOfTheWrongShapeIsMovedAside) {
    // Each reason is a piece of the expected log line. The extra column is NOT NULL without a
    // default, so an insert that fills only key, kind and value would be refused.
    struct Case {
        const char* name;
        const char* sql;
        const char* reason;
    } cases[] = {
        {"no primary key", "CREATE TABLE entries (key TEXT, kind TEXT, value);",
         "'key' as its primary key"},
        {"other primary key", "CREATE TABLE entries (key TEXT, kind TEXT PRIMARY KEY, value);",
         "'key' as its primary key"},
        {"view",
         "CREATE TABLE t (a); CREATE VIEW entries AS SELECT a AS key, a AS kind, a AS value FROM "
         "t;",
         "is a view"},
        {"no kind", "CREATE TABLE entries (key TEXT PRIMARY KEY, value);", "no 'kind' column"},
        {"no value", "CREATE TABLE entries (key TEXT PRIMARY KEY, kind TEXT);",
         "no 'value' column"},
        {"extra column",
         "CREATE TABLE entries (key TEXT PRIMARY KEY, kind, value, owner NOT NULL);",
         "column 'owner'"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path sub = dir / c.name;
        fs::create_directories(sub);
        fs::path file = sub / "settings.db";
        sqlite3* raw = rawOpen(file);
        rawExec(raw, c.sql);
        sqlite3_close(raw);
        LogCapture log;
        {
            SqliteSettingsStore s(file);
            EXPECT_TRUE(s.recoveredFromCorruption());
            EXPECT_TRUE(log.contains(LogLevel::Error, c.reason));
            EXPECT_TRUE(log.contains(LogLevel::Error, "moved it to"));
            EXPECT_EQ(asideCount(sub), 1);
            s.SetInt("currLevelUn", 3);
            // One error in total, counted after the save: the reason and the move share a line,
            // and writing to the new file logs no further error.
            EXPECT_EQ(log.count(LogLevel::Error), 1);
        }
        SqliteSettingsStore again(file);
        EXPECT_FALSE(again.recoveredFromCorruption());
        EXPECT_EQ(again.GetInt("currLevelUn", 0), 3);
    }
}

TEST_F(SettingsStoreTest, RecoveriesInTheSameSecondKeepEveryCopy) {
    fs::path file = dir / "settings.db";
    for (int i = 0; i < 3; ++i) {
        {
            std::ofstream f(file, std::ios::binary | std::ios::trunc);
            // Each round damages the file with its own number, so the copies can be told apart by
            // content whatever names they were given.
            f << "damaged copy number " << i << std::string(200, 'x');
        }
        LogCapture log;
        SqliteSettingsStore s(file);
        EXPECT_TRUE(s.recoveredFromCorruption());
    }
    std::set<std::string> kept;
    for (auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().find(".corrupt-") == std::string::npos) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // The marker 'damaged copy number 0' is 21 characters long. Had a later recovery
        // overwritten an earlier copy, its marker would be missing from the set.
        kept.insert(text.substr(0, 21));
    }
    EXPECT_EQ(kept, (std::set<std::string>{"damaged copy number 0", "damaged copy number 1",
                                           "damaged copy number 2"}));
}

// A store in a folder the game may not write to is read, not ignored, and the log says what
// happened: nothing is moved. Run as a user without write access (root writes anywhere).
TEST_F(SettingsStoreTest, AStoreInAReadOnlyFolderIsReadAndTheLogSaysWhatHappened) {
    fs::path good = dir / "good", bad = dir / "bad";
    fs::create_directories(good);
    fs::create_directories(bad);
    {
        SqliteSettingsStore s(good / "settings.db");
        s.SetInt("currLevelUn", 6);
        s.SetString("lang", "ms");
    }
    {
        std::ofstream f(bad / "settings.db", std::ios::binary);
        f << std::string(600, 'z');
    }
    // The parent folder is included because the child's user has to pass through it to reach the
    // other two.
    for (auto& d : {dir, good, bad})
        fs::permissions(d, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    for (auto& f : {good / "settings.db", bad / "settings.db"})
        fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(pipefd[0]);
        Log::SetConsoleEnabled(false);
        // The group is changed first, since a process that has given up root may no longer change
        // it. Exit status 90 makes the parent's status check fail, so a failed switch is not taken
        // for a pass.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        std::string report;
        // A failed gtest expectation in the forked child would not count in the parent, so
        // failures are gathered as text and sent through the pipe.
        auto say = [&](bool ok, const std::string& what) {
            if (!ok) report += what + "\n";
        };
        {
            LogCapture log;
            SqliteSettingsStore s(good / "settings.db");
            say(!s.writable(), "a store in a read-only folder is not writable");
            say(s.GetInt("currLevelUn", 0) == 6, "the level was not read");
            say(s.GetString("lang", "") == "ms", "the language was not read");
            say(log.contains(LogLevel::Warning, "cannot be written"), "no 'cannot be written'");
            s.SetInt("currLevelUn", 7);
            say(s.GetInt("currLevelUn", 0) == 7, "a change is not read back this session");
            say(log.contains(LogLevel::Error, "write of 'currLevelUn' failed"),
                "the failed write is not logged");
            say(!s.recoveredFromCorruption(), "a good store counted as corrupt");
        }
        {
            LogCapture log;
            SqliteSettingsStore s(bad / "settings.db");
            say(log.contains(LogLevel::Error, "cannot be moved aside"),
                "a damaged store that cannot be moved does not say so");
            say(!log.contains(LogLevel::Error, "moved it to"), "the log claims a move");
            say(s.GetInt("currLevelUn", 4) == 4, "defaults are not used");
        }
        (void)!write(pipefd[1], report.data(), report.size());
        // Leaves at once, without returning into gtest. Otherwise the child would run TearDown and
        // the remaining tests as a second copy of the runner.
        _exit(0);
    }
    close(pipefd[1]);
    std::string report;
    char buf[256];
    // Reads until the child's end is closed, which is when read returns 0.
    for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) report.append(buf, n);
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(report, "");
    EXPECT_EQ(asideCount(bad), 0);
    SqliteSettingsStore s(good / "settings.db");
    // The child's change to 7 lived only in its session, so the file still holds 6.
    EXPECT_EQ(s.GetInt("currLevelUn", 0), 6);
}

// An entry whose stored value does not fit its kind reads as the nearest value that fits or as
// the default, with a warning: never the low 32 bits of a larger number, never text as 0.
TEST_F(SettingsStoreTest, StoredValuesThatDoNotFitTheirKindAreBoundedOrIgnored) {
    fs::path file = dir / "settings.db";
    {
        // The store creates its own table first, so the rows inserted below meet the real schema.
        SqliteSettingsStore s(file);
        s.SetInt("seed", 1);
    }
    sqlite3* raw = rawOpen(file);
    // 4294967297 is 2 to the power of 32 plus 1, so cutting it to 32 bits would give 1, a
    // believable but wrong value.
    rawExec(raw,
            "INSERT INTO entries VALUES ('big', 'int', 99999999999), ('small', 'int', "
            "-99999999999), ('wrapped', 'int', 4294967297), ('text', 'int', 'abc'), ('real', "
            "'int', 2.5), ('ftext', 'float', 'x'), ('fint', 'float', 3);");
    sqlite3_close(raw);
    LogCapture log;
    SqliteSettingsStore s(file);
    EXPECT_EQ(s.GetInt("big", 0), INT_MAX);
    EXPECT_EQ(s.GetInt("small", 0), INT_MIN);
    EXPECT_EQ(s.GetInt("wrapped", 0), INT_MAX) << "not the low bits, 1";
    EXPECT_EQ(s.GetInt("text", 7), 7);
    // A fraction under the kind 'int' is not rounded to 2 or 3; the caller's default is returned.
    EXPECT_EQ(s.GetInt("real", 7), 7);
    EXPECT_EQ(s.GetFloat("ftext", 1.5f), 1.5f);
    EXPECT_EQ(s.GetFloat("fint", 0.0f), 3.0f) << "a whole number is a number";
    // Seven rows are read once each, and only 'fint' fits its kind, which leaves six warnings.
    EXPECT_EQ(log.count(LogLevel::Warning), 6);
}

// A kill leaves the newest changes in settings.db-wal; with settings.db-shm gone and the folder
// read-only, the store cannot be read in place with its journal. A private copy of the files is
// read instead, so the player sees what was saved; where no copy can be made, the warning says
// that newer changes cannot be read yet. Run as a user without write access (root writes
// anywhere).
TEST_F(SettingsStoreTest, AReadOnlyStoreReadsTheChangesALeftOverJournalHolds) {
    struct Case {
        const char* name;
        bool tempWritable;  // whether a private copy can be made
        int charges;        // what the store shows
        const char* warning;
    } cases[] = {
        {"a private copy is read", true, 2, "cannot be written"},
        {"no copy can be made", false, 0, "cannot be read until the folder can be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = dir / (c.tempWritable ? "copy" : "nocopy");
        fs::path noTemp = dir / "notemp";
        fs::create_directories(folder);
        fs::create_directories(noTemp);
        fs::path file = folder / "settings.db";
        {
            SqliteSettingsStore s(file);
            s.SetInt("tumbleChargemBtnBombUn", 0);
        }
        // The changes reach the journal, then the game is killed before any checkpoint.
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            Log::SetConsoleEnabled(false);
            SqliteSettingsStore s(file);
            s.SetInt("tumbleChargemBtnBombUn", 2);
            _exit(0);
        }
        int status = 0;
        waitpid(writer, &status, 0);
        fs::path wal = file, shm = file;
        wal += "-wal";
        shm += "-shm";
        ASSERT_GT(fs::file_size(wal), 0u);
        fs::remove(shm);
        const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec |
                              fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec;
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(folder, readOnly);
        fs::permissions(noTemp, readOnly);
        for (const fs::path& f : {file, wal})
            fs::permissions(f,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipefd[0]);
            Log::SetConsoleEnabled(false);
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
            if (!c.tempWritable) setenv("TMPDIR", noTemp.c_str(), 1);
            std::string report;
            {
                LogCapture log;
                SqliteSettingsStore s(file);
                int got = s.GetInt("tumbleChargemBtnBombUn", -1);
                if (got != c.charges)
                    report += "read " + std::to_string(got) + " charges, not " +
                              std::to_string(c.charges) + "\n";
                if (!log.contains(LogLevel::Warning, c.warning))
                    report += std::string("no warning with '") + c.warning + "'\n";
                if (c.tempWritable && log.contains(LogLevel::Warning, "cannot be read until"))
                    report += "the warning says the changes cannot be read, but they were\n";
                if (s.writable()) report += "a read-only store counted as writable\n";
            }
            (void)!write(pipefd[1], report.data(), report.size());
            _exit(0);
        }
        close(pipefd[1]);
        std::string report;
        char buf[256];
        for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) report.append(buf, n);
        close(pipefd[0]);
        waitpid(pid, &status, 0);
        fs::permissions(folder, fs::perms::owner_all);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        EXPECT_EQ(report, "");
        SqliteSettingsStore back(file);
        EXPECT_EQ(back.GetInt("tumbleChargemBtnBombUn", -1), 2) << "the journal was left whole";
    }
}

// A header whose free-page list points past the file while it says it holds no free page
// passes the integrity check; the first write that frees a page (here a table set aside) then
// spoiled the file, and everything written after it was lost on reopening (found by fuzzing).
// It counts as damaged: moved aside, and what is written afterwards is kept.
TEST_F(SettingsStoreTest, ADamagedFreePageListIsMovedAsideBeforeAWriteSpoilsIt) {
    fs::path file = dir / "settings.db";
    sqlite3* raw = rawOpen(file);
    rawExec(raw,
            "CREATE TABLE entries (key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);"
            "INSERT INTO entries VALUES ('currLevelUn', 'int', 6);"
            "CREATE TABLE t (a); INSERT INTO t VALUES (4);"
            "CREATE VIEW runs AS SELECT a AS id, a AS level, a AS score, 'x' AS date FROM t;");
    sqlite3_close(raw);
    {
        // The first free-list trunk page (offset 32) far past the file's end; no free page.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(32);
        f.write("\x00\x10\x00\x00", 4);
    }
    LogCapture log;
    {
        SqliteSettingsStore s(file);
        EXPECT_TRUE(s.recoveredFromCorruption());
        EXPECT_TRUE(log.contains(LogLevel::Error, "damaged"));
        s.SetInt("currLevelUn", 7);
        s.AddRun({3, 900, "2027-01-02T10:00:00Z"}, 10);
    }
    SqliteSettingsStore again(file);
    EXPECT_FALSE(again.recoveredFromCorruption());
    EXPECT_EQ(again.GetInt("currLevelUn", -1), 7);
    EXPECT_EQ(again.Runs().size(), 1u);
    EXPECT_EQ(asideCount(dir), 1);
}

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/Log.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cp-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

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
        SqliteSettingsStore s(dir / "settings.db");
        s.SetInt("currLevelUn", 5);
        s.SetFloat("silverCoinUn", 2.5f);
        s.SetString("lang", "it's \"quoted\"; DROP TABLE entries;");
    }
    SqliteSettingsStore s(dir / "settings.db");
    EXPECT_EQ(s.GetInt("currLevelUn", 0), 5);
    EXPECT_FLOAT_EQ(s.GetFloat("silverCoinUn", 0), 2.5f);
    EXPECT_EQ(s.GetString("lang", ""), "it's \"quoted\"; DROP TABLE entries;");
    std::string out = dir / "out.txt";
    std::string cmd = "sqlite3 '" + (dir / "settings.db").string() + "' \"SELECT kind FROM entries WHERE key='currLevelUn'\" > '" + out + "'";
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
        f << "this is not a database at all, just some bytes that fill the header page..........";
    }
    LogCapture log;
    SqliteSettingsStore s(dir / "settings.db");
    EXPECT_TRUE(s.recoveredFromCorruption());
    EXPECT_TRUE(log.contains(LogLevel::Error, "settings store"));
    EXPECT_EQ(s.GetInt("currLevelUn", 0), 0);
    s.SetInt("currLevelUn", 3);
    EXPECT_EQ(s.GetInt("currLevelUn", 0), 3);
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir)) aside += e.path().filename().string().find("corrupt") != std::string::npos;
    EXPECT_EQ(aside, 1);
}

// A file whose table is fine but whose key index disagrees with it passes SQLite's quick check;
// reads and writes through the index then go astray (found by fuzzing the store). It counts as
// corrupt.
TEST_F(SettingsStoreTest, AStoreWithADamagedKeyIndexIsMovedAsideToo) {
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
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr,
                     nullptr, nullptr);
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
    ASSERT_GT(root, 1);
    {
        // One key in the index page no longer matches its row (five bytes, as the fuzzer had it).
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        std::string page(static_cast<size_t>(pageSize), '\0');
        f.seekg(static_cast<std::streamoff>(root - 1) * pageSize);
        f.read(page.data(), pageSize);
        size_t at = page.find("currLevelUn");
        ASSERT_NE(at, std::string::npos);
        f.seekp(static_cast<std::streamoff>(root - 1) * pageSize + static_cast<std::streamoff>(at));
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
    std::mt19937 rng(12345);
    for (int round = 0; round < 6; ++round) {
        fs::path db = dir / ("kill" + std::to_string(round) + ".db");
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipefd[0]);
            Log::SetConsoleEnabled(false);
            SqliteSettingsStore s(db);
            for (int i = 0;; ++i) {
                s.SetInt("k" + std::to_string(i % 50), i);
                s.SetString("last", std::to_string(i));
                if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(0);
            }
        }
        close(pipefd[1]);
        int target = 20 + static_cast<int>(rng() % 200);
        int last = -1, v = 0;
        while (last < target && read(pipefd[0], &v, sizeof v) == sizeof v) last = v;
        kill(pid, SIGKILL);
        // Reports already in the pipe were acknowledged too.
        while (read(pipefd[0], &v, sizeof v) == sizeof v) last = v;
        close(pipefd[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_GE(last, 0);
        SqliteSettingsStore s(db);
        EXPECT_FALSE(s.recoveredFromCorruption());
        for (int i = std::max(0, last - 49); i <= last; ++i)
            EXPECT_GE(s.GetInt("k" + std::to_string(i % 50), -1), i) << "round " << round << " entry " << i;
        EXPECT_GE(std::stoi(s.GetString("last", "-1")), last);
    }
}

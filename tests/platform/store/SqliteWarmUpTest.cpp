// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/store/SqliteWarmUp.h"

namespace fs = std::filesystem;

namespace {
fs::path scratchDir() {
    return fs::temp_directory_path() / ("cp-warm-up-" + std::to_string(::getpid()));
}

// Spread over calls, and nothing left behind: no scratch database, journal or WAL files.
TEST(SqliteWarmUpTest, RunsAStatementAtATimeAndLeavesNoFiles) {
    const fs::path dir = scratchDir();
    int calls = 1;
    {
        SqliteWarmUp warm(dir / "scratch.db");
        while (!warm.Step()) ASSERT_LT(++calls, 200);
        EXPECT_TRUE(warm.Step()) << "done stays done";
    }
    EXPECT_GT(calls, 10) << "one statement, or half of one, a call";
    EXPECT_TRUE(fs::is_empty(dir));
    fs::remove_all(dir);
}

// A scratch place that cannot hold a database ends the warm-up at once; stopped half-way, the
// files go too.
TEST(SqliteWarmUpTest, AnUnusablePlaceEndsItAndStoppingHalfWayCleansUp) {
    const fs::path dir = scratchDir();
    fs::create_directories(dir);
    std::ofstream(dir / "file") << "x";
    SqliteWarmUp blocked(dir / "file" / "scratch.db");
    EXPECT_TRUE(blocked.Step());
    {
        SqliteWarmUp halfWay(dir / "scratch.db");
        for (int i = 0; i < 8; ++i) ASSERT_FALSE(halfWay.Step());
        EXPECT_TRUE(fs::exists(dir / "scratch.db"));
    }
    EXPECT_FALSE(fs::exists(dir / "scratch.db"));
    EXPECT_FALSE(fs::exists(dir / "scratch.db-wal"));
    fs::remove_all(dir);
}
}  // namespace

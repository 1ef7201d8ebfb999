// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <stdexcept>

#include "sim/WorkerPool.h"

// Runs small jobs through the pool and checks what comes back to the parent process. Output
// arrives as lines without their newlines, grouped by worker number, and a failing worker surfaces
// in the parent as a runtime_error.
TEST(WorkerPoolTest, EachWorkerIsItsOwnProcessAndTheLinesComeBackInWorkerOrder) {
    pid_t parent = getpid();
    auto lines = WorkerPool::Run(3, [parent](int w, std::ostream& out) {
        out << "w" << w << " a " << (getpid() != parent) << "\n";
        out << "w" << w << " b\n";
        return 0;
    });
    EXPECT_EQ(lines,
              (std::vector<std::string>{"w0 a 1", "w0 b", "w1 a 1", "w1 b", "w2 a 1", "w2 b"}));
}

TEST(WorkerPoolTest, AFailingWorkerIsNamedWithItsError) {
    try {
        WorkerPool::Run(2, [](int w, std::ostream&) -> int {
            if (w == 1) throw std::runtime_error("board never ended");
            return 0;
        });
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("worker 1"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("board never ended"), std::string::npos) << e.what();
    }
    // A non-zero return value counts as a failure even when nothing was thrown.
    EXPECT_THROW(WorkerPool::Run(1, [](int, std::ostream&) { return 3; }), std::runtime_error);
}

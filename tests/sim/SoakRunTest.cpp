// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "sim/SoakRun.h"

namespace {
// Gives the flatness check hand-made blocks of memory, median frame time and object count, and
// compares its verdict with the expected one. The blocks stand in the order they were measured,
// and growth in any one of the three figures is enough to fail.
SoakRun::Block block(long rssKiB, double medianUs, long objects) {
    SoakRun::Block b;
    b.rssKiB = rssKiB;
    b.frameMedianUs = medianUs;
    b.objects = objects;
    return b;
}
}  // namespace

TEST(SoakRunTest, FlatMeansTheLastBlockCostsWhatTheFirstDid) {
    // 8 MiB is 8192 KiB, so growth of 8000 passes and 20000 does not. Going from 660 to 816
    // objects is tolerated, from 900 to 2100 is not.
    struct Case {
        const char* what;
        std::vector<SoakRun::Block> blocks;
        bool flat;
    } cases[] = {
        {"steady", {block(60000, 40, 900), block(61000, 41, 905), block(60500, 39, 900)}, true},
        {"memory within 8 MiB", {block(60000, 40, 900), block(68000, 40, 900)}, true},
        {"memory grows",
         {block(60000, 40, 900), block(64000, 40, 900), block(80000, 40, 900)},
         false},
        {"frames get dearer", {block(60000, 40, 900), block(60000, 55, 900)}, false},
        {"objects pile up",
         {block(60000, 40, 900), block(60000, 40, 1400), block(60000, 40, 2100)},
         false},
        {"pools settle a little late",
         {block(60000, 40, 660), block(60000, 40, 792), block(60000, 40, 816),
          block(60000, 40, 816)},
         true},
    };
    for (auto& c : cases) {
        std::string why;
        EXPECT_EQ(SoakRun::Flat(c.blocks, why), c.flat) << c.what << ": " << why;
        // A reason is given for a flat run too.
        EXPECT_FALSE(why.empty());
    }
}

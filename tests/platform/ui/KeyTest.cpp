// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/ui/Input.h"
#include "platform/ui/Key.h"
#include "support/WorldFixture.h"

// Checks that key names turn into keys and back unchanged, and that presses reach the game one
// frame at a time. QueueKey only holds a press back; the next step publishes it to both the
// world's input and the static Input calls, and the step after that drops it.
TEST(KeyNames, SdlNamesRoundTripAndOthersAreRefused) {
    for (const char* name :
         {"Left", "Right", "Up", "Down", "Return", "Space", "Escape", "P", "1", "2", "3", "4"}) {
        auto key = KeyFromName(name);
        ASSERT_TRUE(key) << name;
        EXPECT_STREQ(KeyName(*key), name);
    }
    // Matching is exact: another case, a trailing space or a doubled letter makes a name unknown.
    for (const char* name : {"", "left", "Enter", "5", "0", "F1", "Escape ", "PP"})
        EXPECT_FALSE(KeyFromName(name)) << "'" << name << "'";
}

class KeyInputTest : public WorldFixture {};

TEST_F(KeyInputTest, APressIsSeenByTheNextFrameOnlyInTheOrderItCame) {
    world().input().QueueKey(Key::Down);
    world().input().QueueKey(Key::Return);
    EXPECT_FALSE(world().input().GetKeyDown(Key::Down)) << "not before the frame";
    step();
    EXPECT_EQ(world().input().keysDown(), (std::vector<Key>{Key::Down, Key::Return}));
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
    EXPECT_FALSE(Input::GetKeyDown(Key::Up));
    step();
    EXPECT_TRUE(world().input().keysDown().empty()) << "a press lasts one frame";
    EXPECT_FALSE(Input::GetKeyDown(Key::Return));
}

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ResourceGroups.h"

class ResourceGroupsTest : public ::testing::Test {
  protected:
    using State = ResourceGroups::State;
    std::vector<std::string> fetched;
    void SetUp() override {
        ResourceGroups::Reset();
        ResourceGroups::SetFetch([this](const std::string& g) { fetched.push_back(g); });
    }
    void TearDown() override { ResourceGroups::Reset(); }
};

// Where every file ships with the game nobody announces a group: each counts as there.
TEST_F(ResourceGroupsTest, AGroupNobodyAnnouncedHasArrived) {
    EXPECT_TRUE(ResourceGroups::Arrived(ResourceGroups::kLater));
    EXPECT_TRUE(ResourceGroups::Arrived("anything"));
    EXPECT_EQ(ResourceGroups::Arrivals(), 0u);
}

TEST_F(ResourceGroupsTest, AnAnnouncedGroupIsComingUntilItArrivesAndOnlyItsOwnStateChanges) {
    ResourceGroups::Expect("later");
    EXPECT_EQ(ResourceGroups::Of("later"), State::coming);
    EXPECT_TRUE(ResourceGroups::Arrived("other"));
    ResourceGroups::Arrive("later");
    EXPECT_EQ(ResourceGroups::Of("later"), State::arrived);
    EXPECT_EQ(ResourceGroups::Arrivals(), 1u);
    // A late answer to an earlier try neither counts again nor undoes the arrival.
    ResourceGroups::Arrive("later");
    ResourceGroups::Fail("later");
    EXPECT_EQ(ResourceGroups::Of("later"), State::arrived);
    EXPECT_EQ(ResourceGroups::Arrivals(), 1u);
}

// Only a failed group is fetched again; one still coming or already there is left alone.
TEST_F(ResourceGroupsTest, RetryFetchesAFailedGroupOnly) {
    ResourceGroups::Expect("later");
    ResourceGroups::Retry("later");
    EXPECT_TRUE(fetched.empty()) << "still coming";
    ResourceGroups::Fail("later");
    EXPECT_EQ(ResourceGroups::Of("later"), State::failed);
    ResourceGroups::Retry("later");
    EXPECT_EQ(fetched, std::vector<std::string>{"later"});
    EXPECT_EQ(ResourceGroups::Of("later"), State::coming);
    ResourceGroups::Arrive("later");
    ResourceGroups::Retry("later");
    EXPECT_EQ(fetched.size(), 1u) << "arrived";
}

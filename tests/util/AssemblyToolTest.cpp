// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "util/AssemblyTool.h"

// Checks that a component type looked up by name can create a real instance, and that wrong case,
// an unknown name and the empty name all yield nullopt.
TEST(AssemblyToolTest, FindsRegisteredTypesByExactName) {
    auto t = AssemblyTool::SearchType("Image");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->name, "Image");
    auto made = t->Create();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<Image*>(made.get()), nullptr);

    EXPECT_EQ(AssemblyTool::SearchType("image"), std::nullopt);
    EXPECT_EQ(AssemblyTool::SearchType("NoSuchClass"), std::nullopt);
    EXPECT_EQ(AssemblyTool::SearchType(""), std::nullopt);
}

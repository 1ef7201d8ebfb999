// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SetupError.h"
#include "services/Singleton.h"
#include "support/WorldFixture.h"

// Exercises panels that exist at most once and are made from a prefab when first shown. Show looks
// for a living instance, hidden or not, and otherwise builds one from Prefabs/UI under the object
// named PanelsRoot, then activates it and moves it to the end of its siblings so that it is drawn
// on top. Hide only deactivates it, and Require demands an instance without creating one. The two
// panel types differ in name alone, which lets the tests check their order. Their registration is
// what lets the prefab files name them as component types.
class TestPanelA : public Singleton<TestPanelA> {
    CP_COMPONENT(TestPanelA)
  public:
    // Counts activations, which shows whether Show really switched the panel on or found it
    // already active.
    int enables = 0;
    void OnEnable() override { ++enables; }
};
REGISTER_COMPONENT(TestPanelA);

class TestPanelB : public Singleton<TestPanelB> {
    CP_COMPONENT(TestPanelB)
};
REGISTER_COMPONENT(TestPanelB);

class SingletonTest : public WorldFixture {
  protected:
    GameObject* root = nullptr;
    void SetUp() override {
        WorldFixture::SetUp();
        // The prefab's file name matches the panel's class name; that is how Show finds it.
        writeAsset("Prefabs/UI/TestPanelA.json",
                   R"({"name": "TestPanelA", "components": [{"type": "TestPanelA"}]})");
        writeAsset("Prefabs/UI/TestPanelB.json",
                   R"({"name": "TestPanelB", "components": [{"type": "TestPanelB"}]})");
        writeAsset("Scenes/Empty.json", R"({"objects": []})");
        auto* canvas = world().CreateObject("Canvas");
        // Show finds this object by its name, so the name is part of the contract.
        root = world().CreateObject("PanelsRoot", canvas);
    }
};

TEST_F(SingletonTest, ShowCreatesOnceUnderPanelsRootAndPutsItOnTop) {
    EXPECT_EQ(TestPanelA::Instance(), nullptr);
    TestPanelA::Hide();  // nothing to hide, nothing created
    EXPECT_EQ(root->childCount(), 0);
    TestPanelA::Show();
    TestPanelA* a = TestPanelA::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(TestPanelA::I(), a);
    EXPECT_EQ(a->gameObject()->parent(), root);
    TestPanelB::Show();
    // Index 1 is the last of two children, and later siblings are drawn over earlier ones.
    EXPECT_EQ(root->GetChild(1), TestPanelB::Instance()->gameObject())
        << "the last shown is drawn on top";
    // Moves the existing panel from index 0 to index 1, past the other one.
    TestPanelA::Show();
    EXPECT_EQ(root->childCount(), 2) << "no second instance";
    EXPECT_EQ(root->GetChild(1), a->gameObject());
    EXPECT_EQ(a->enables, 1) << "showing a shown panel does not activate it again";
}

TEST_F(SingletonTest, HiddenPanelsAreFoundAndReusedDestroyedOnesAreAbsent) {
    TestPanelA::Show();
    TestPanelA* a = TestPanelA::Instance();
    TestPanelA::Hide();
    EXPECT_FALSE(a->gameObject()->activeSelf());
    // The lookup includes inactive objects; otherwise the next Show would build a second panel.
    EXPECT_EQ(TestPanelA::Instance(), a);
    TestPanelA::Show();
    // Once for the first Show and once for the Show after Hide.
    EXPECT_EQ(a->enables, 2);
    world().DestroyImmediate(a->gameObject());
    // The lookup must not return a remembered pointer to a destroyed panel.
    EXPECT_EQ(TestPanelA::Instance(), nullptr);
    TestPanelA::Show();
    EXPECT_NE(TestPanelA::Instance(), nullptr);
}

TEST_F(SingletonTest, TemplatesInMemoryDoNotCountAndMissingPiecesAreErrors) {
    // Loading the prefab creates a template that carries the component, but only objects living in
    // the world count as instances.
    Resources::LoadPrefab("Prefabs/UI/TestPanelB");
    EXPECT_EQ(TestPanelB::Instance(), nullptr);
    writeAsset("Prefabs/UI/TestPanelB.json", R"({"name": "NoComponent"})");
    EXPECT_THROW(TestPanelB::Show(), std::runtime_error);
    // The object built from the faulty prefab must not stay behind under the root.
    EXPECT_EQ(root->childCount(), 0);
    world().DestroyImmediate(root);
    // Without a PanelsRoot there is nowhere to put the panel, which is an error and not a silent
    // no-op.
    EXPECT_THROW(TestPanelA::Show(), std::runtime_error);
}

// Require throws where Instance would return null, and its message gives the scene and the panel
// type. Once the panel is shown it returns that same instance by reference.
TEST_F(SingletonTest, RequireNamesTheSceneAndThePanelThatIsMissing) {
    world().LoadScene("Scenes/Empty");
    try {
        TestPanelA::Require();
        FAIL() << "Require of an absent panel returned";
    } catch (const SetupError& e) {
        EXPECT_STREQ(e.what(), "the scene 'Scenes/Empty' has no TestPanelA");
    }
    TestPanelA::Show();
    EXPECT_EQ(&TestPanelA::Require(), TestPanelA::Instance());
}

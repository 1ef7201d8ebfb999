// SPDX-License-Identifier: MIT
#include "game/PuzzleFixture.h"
#include "platform/ui/Image.h"

// Arms a power-up with its button and follows what becomes of it: armed, put back, replaced by
// another, or dropped on empty background. The fixture opens a level of six balls, and the tests
// then read the waiting icon, the armed button and the manager's canPlay flag. Arming turns
// canPlay off, and putting the power-up back or dropping it on nothing must turn it on again with
// all six balls still there.
class ArmedPowerUpTest : public PuzzleFixture {
  protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        layout("board", {"BBG", "RGG"});
        row(1, 100000, 0, "board");
        playLevel();
        sounds();
    }
    Image* imageOf(const Ref<Button>& b) { return b->gameObject()->GetComponent<Image>(); }
    GameObject* icon() { return game()->propIcon.get(); }
};

TEST_F(ArmedPowerUpTest, TheIconIsAtTheButtonAtOnceAndTheButtonLooksArmed) {
    // Read before the click, as the colour at rest can no longer be seen once the button is armed.
    Color rest = imageOf(game()->mBtnBomb)->color;
    click(game()->mBtnBomb);
    ASSERT_NE(icon(), nullptr);
    Vec3 button = game()->mBtnBomb->gameObject()->GetChild(0)->position();
    EXPECT_NEAR(icon()->position().x, button.x, 1e-4);
    EXPECT_NEAR(icon()->position().y, button.y, 1e-4);
    EXPECT_EQ(game()->armedButton(), game()->mBtnBomb.get());
    EXPECT_EQ(imageOf(game()->mBtnBomb)->color, PanelGame::kArmedColor);
    EXPECT_FLOAT_EQ(game()->mBtnBomb->gameObject()->localScale().x, PanelGame::kArmedScale);
    // If the two colours were equal, the armed colour check above would prove nothing.
    EXPECT_NE(rest, PanelGame::kArmedColor);
    EXPECT_FALSE(gm->canPlay);
    // Then it follows the pointer.
    world().input().Queue({PointerEvent::Kind::Move, {100, 200}});
    // The queued move is taken up when a frame runs.
    step();
    EXPECT_NEAR(icon()->anchoredPosition().x, 100, 1e-3);
    EXPECT_NEAR(icon()->anchoredPosition().y, 200, 1e-3);
}

TEST_F(ArmedPowerUpTest, PressingTheButtonAgainPutsItBack) {
    Color rest = imageOf(game()->mBtnSame)->color;
    click(game()->mBtnSame);
    ASSERT_NE(icon(), nullptr);
    click(game()->mBtnSame);
    step();
    EXPECT_EQ(icon(), nullptr);
    EXPECT_EQ(game()->armedButton(), nullptr);
    EXPECT_TRUE(gm->canPlay) << "taps count again";
    EXPECT_EQ(imageOf(game()->mBtnSame)->color, rest);
    EXPECT_FLOAT_EQ(game()->mBtnSame->gameObject()->localScale().x, 1);
    EXPECT_EQ(game()->mLeftBalls.size(), 6u) << "nothing was struck";
    EXPECT_FALSE(game()->chainRunning());
}

TEST_F(ArmedPowerUpTest, AnotherPowerUpTakesTheWaitingOnesPlace) {
    click(game()->mBtnBomb);
    click(game()->mBtnSame);
    ASSERT_NE(icon(), nullptr);
    EXPECT_EQ(game()->propType, PanelGame::kPropSame);
    EXPECT_EQ(game()->armedButton(), game()->mBtnSame.get());
    EXPECT_FLOAT_EQ(game()->mBtnBomb->gameObject()->localScale().x, 1) << "the bomb is at rest";
    int icons = 0;
    // Counts by name among the panel's children, so a replaced icon left behind would show up even
    // though propIcon no longer points to it.
    for (GameObject* g : game()->gameObject()->children()) icons += g->name() == "icon";
    EXPECT_EQ(icons, 1) << "one icon waits";
}

TEST_F(ArmedPowerUpTest, ADropOnNothingFadesTheIconAndPlayGoesOn) {
    click(game()->mBtnBomb);
    GameObject* dropped = icon();
    ASSERT_NE(dropped, nullptr);
    // The panel lets go of the icon at the drop, so the test keeps its own reference; it turns
    // false when the object is destroyed, which a raw pointer could not tell.
    Ref<GameObject> ref(dropped);
    tap(Vec2{0, -500});  // empty background
    EXPECT_EQ(icon(), nullptr);
    EXPECT_TRUE(gm->canPlay);
    EXPECT_EQ(game()->armedButton(), nullptr);
    ASSERT_TRUE(ref) << "still there, fading";
    // Six frames are 0.1 s, part of the way through the fade, so the alpha must lie strictly
    // between 0 and 1.
    step(6);
    ASSERT_TRUE(ref);
    float alpha = ref->GetComponent<Image>()->color.a;
    EXPECT_LT(alpha, 1.0f);
    EXPECT_GT(alpha, 0.0f);
    seconds(PanelGame::kDropFadeSeconds);
    step();
    EXPECT_FALSE(ref) << "and then gone";
    EXPECT_EQ(game()->mLeftBalls.size(), 6u);
}

// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstdint>

#include "game/LevelStars.h"
#include "platform/core/Ref.h"
#include "services/Singleton.h"

class Button;
class Image;
class Text;

// The won-level card, in rows that add up: the total before the level, what its pops and
// power-ups scored, the balls left and their bonus, and the new total; one to three stars by
// how far the level's gain went past what it needed, and the way on.
class PanelEnd : public Singleton<PanelEnd> {
    CP_COMPONENT(PanelEnd)
  public:
    Ref<Text> startScore;
    Ref<Text> levelScore;
    Ref<Text> remainBallsCount;
    Ref<Text> remainBallsScore;
    Ref<Text> totalScore;
    std::array<Ref<Image>, 3> stars;
    Ref<Button> btnNextLevel;

    static constexpr double kTwoStars = LevelStars::kTwoStars;
    static constexpr double kThreeStars = LevelStars::kThreeStars;
    // The rule of LevelStars: one to three stars for `points` scored where `needed` were needed.
    static int StarsFor(int32_t points, int32_t needed) { return LevelStars::For(points, needed); }
    int shownStars() const { return stars_; }

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void Deserialize(const Json& j, LoadContext& ctx) override;

  private:
    int stars_ = 0;
    float shownFor_ = 0;  // seconds the card has been up: the lit stars pop in one by one
};

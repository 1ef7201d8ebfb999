// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class AudioClip;

// One erase tier, chosen by the size of the tapped cluster. Per-tap copies carry the score.
class BallsEffect {
  public:
    std::string name;
    int32_t countHit = 0;
    std::shared_ptr<AudioClip> clip;        // played by each ball of the erase when it is destroyed
    std::shared_ptr<AudioClip> effectClip;  // played once when a tap selects this tier
    std::string effectUI;                   // badge under "assess/" of the level panel
    int32_t score = 0;
    std::string animClip;

    // Shallow copy: the clips are shared.
    std::shared_ptr<BallsEffect> Clone() const { return std::make_shared<BallsEffect>(*this); }
};

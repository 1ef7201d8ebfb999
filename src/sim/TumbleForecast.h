// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "game/TumblePile.h"
#include "sim/BoardModel.h"

class PanelGame;
class TumbleJar;

// Tumble's look-ahead: a copy of the jar's pile with the move's balls taken out, stepped until
// it settles (at most `maxSteps`), read back as the board the player would see next. The copy
// starts without the pile's contact history, so it foresees the fall closely, not exactly.
class TumbleForecast : public BoardForecast {
  public:
    // The forecast for the live board of `game` (its remaining balls in list order).
    static std::shared_ptr<const TumbleForecast> Of(const PanelGame& game, const TumbleJar& jar,
                                                    float hitDistance);
    TumbleForecast(std::unique_ptr<TumblePile> pile, std::vector<TumblePile::Key> keys,
                   float touchDistance);

    BoardModel After(const BoardModel& board, const std::vector<int>& removed) const override;

    int maxSteps = 60;

  private:
    std::unique_ptr<TumblePile> pile_;
    std::vector<TumblePile::Key> keys_;  // by board index
    float touch_;
};

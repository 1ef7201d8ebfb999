// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"

class BoardModel;
class PanelGame;

// Where the balls go after some are removed, when they fall (Tumble); see BoardModel::Forecast.
class BoardForecast {
  public:
    virtual ~BoardForecast() = default;
    // The board once `removed` (indices into `board`) are gone and the rest has settled.
    virtual BoardModel After(const BoardModel& board, const std::vector<int>& removed) const = 0;
};

// What a player sees of the board: the remaining balls in the level's list order (so index i
// is the script's `tapball i`), their colours and positions, and which same-coloured balls
// touch. Moves can be tried on a copy: removing balls never joins clusters (balls do not
// fall), but it can split them.
class BoardModel {
  public:
    struct Ball {
        int type = 0;
        Vec2 pos;
    };

    BoardModel() = default;
    // `touching[i]` lists the same-coloured balls that touch ball i.
    BoardModel(std::vector<Ball> balls, std::vector<std::vector<int>> touching);
    // Same-coloured balls closer than `touchDistance` touch.
    static BoardModel FromPositions(std::vector<Ball> balls, float touchDistance);
    // The live board, with the game's own overlap query deciding what touches.
    static BoardModel FromGame(const PanelGame& game, float hitDistance);

    int size() const { return static_cast<int>(balls_.size()); }
    const Ball& ball(int i) const { return balls_[i]; }
    bool alive(int i) const { return alive_[i]; }
    int aliveCount() const { return alive_count_; }

    // Clusters of at least `minSize` remaining balls, each listed from its lowest index, in
    // the order of their lowest index.
    std::vector<std::vector<int>> Clusters(int minSize = 2) const;
    bool HasMove() const;
    // Remaining balls closer than `radius` to `at`, and the remaining balls of a colour.
    std::vector<int> InRange(Vec2 at, float radius) const;
    std::vector<int> OfColour(int type) const;
    std::vector<int> Remaining() const;
    void Remove(const std::vector<int>& indices);

    // Tumble's boards fall: a forecast tells where the balls go after a move (none: they stay).
    void SetForecast(std::shared_ptr<const BoardForecast> f) { forecast_ = std::move(f); }
    const BoardForecast* forecast() const { return forecast_.get(); }

    // Points of the game's rules: a tapped cluster of n, 20 a ball for the power-ups, and the
    // end bonus for the balls left when no move is left.
    static int TapScore(int n) { return n >= 2 ? 5 * n * n + 5 : 0; }
    static constexpr int kPowerUpPointsPerBall = 20;
    static constexpr float kBombRadius = 1.5f;
    static int EndBonus(int left);

  private:
    std::vector<Ball> balls_;
    std::vector<std::vector<int>> touching_;
    std::vector<bool> alive_;
    int alive_count_ = 0;
    std::shared_ptr<const BoardForecast> forecast_;
};

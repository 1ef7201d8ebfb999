// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <string>

// Tumble's saved progress, under keys of its own so the classic player record is never
// touched: the level index, the banked score, the power-up charges (in the order of
// kPowerUps) and which power-up the next earned charge goes to.
class TumbleProgress {
  public:
    static constexpr int kPowerUpCount = 4;
    // The level panel's power-up buttons, in the order charges are handed out.
    static const std::array<std::string, kPowerUpCount> kPowerUps;

    // Reads every value from the settings store (missing or negative values read as 0).
    void Load();

    int level() const { return level_; }
    int banked() const { return banked_; }
    int charges(int powerUp) const;
    int nextTurn() const { return turn_; }
    // Index into kPowerUps of a button name, or -1.
    static int PowerUpIndex(const std::string& button);

    // A won level: the next level and the new banked score, stored together.
    void Won(int nextLevel, int banked);
    // Back to the first level with nothing banked; the charges are kept.
    void StartOver();
    // One power-up's charge used; false (nothing changes) when it has none.
    bool TakeCharge(int powerUp);
    // A charge taken for a power-up that was put back unused.
    void ReturnCharge(int powerUp);
    // `count` charges to the power-up whose turn it is; the turn passes to the next one.
    // Returns the power-up that got them.
    int Earn(int count);

  private:
    void save();
    int level_ = 0;
    int banked_ = 0;
    std::array<int, kPowerUpCount> charges_{};
    int turn_ = 0;
};

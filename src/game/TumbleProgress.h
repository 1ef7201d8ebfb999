// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <map>
#include <string>

// Tumble's saved progress, under keys of its own so the classic player record is never
// touched: the first level not yet won, the banked score, the bank of power-up charges (in
// the order of kPowerUps), which power-up the next earned charge goes to, and the best stars
// of every level won (a table of their own). It changes only when a level is won: an attempt
// spends and earns against a copy (TumbleAttempt), so a lost or abandoned one leaves it as it was.
class TumbleProgress {
  public:
    static constexpr int kPowerUpCount = 4;
    static constexpr int kMaxStars = 3;
    using Charges = std::array<int, kPowerUpCount>;
    // The level panel's power-up buttons, in the order charges are handed out.
    static const std::array<std::string, kPowerUpCount> kPowerUps;

    // Reads every value from the settings store (missing or negative values read as 0).
    void Load();

    int level() const { return level_; }
    int banked() const { return banked_; }
    int charges(int powerUp) const;
    const Charges& bank() const { return charges_; }
    int nextTurn() const { return turn_; }
    // Best stars of a level index, 0 for one never won.
    int stars(int level) const;
    const std::map<int, int>& allStars() const { return stars_; }
    // Index into kPowerUps of a button name, or -1.
    static int PowerUpIndex(const std::string& button);

    // A won attempt at level index `level`: the charges and the turn it ends with, its stars
    // (kept if better than the best), and for the first win of the level the next level and
    // the new banked score. All of it is one change of the store.
    void CommitWin(int level, int banked, const Charges& charges, int turn, int stars);
    // Back to the first level with nothing banked and no charges: the simulator's fresh
    // campaign (the game itself never sends a player back).
    void StartOver();

  private:
    void save(int starsLevel, int stars);
    int level_ = 0;
    int banked_ = 0;
    Charges charges_{};
    int turn_ = 0;
    std::map<int, int> stars_;
};

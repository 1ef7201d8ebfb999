// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "sim/PlayStrategy.h"

class HeadlessGame;

// Plays campaigns on the real game: from the first level with nothing banked, through the
// real panels: a won level goes on with the win panel's button, a lost one is revived (replayed)
// until the player's tries at that level run out, then skipped to the fail panel, whose
// restart begins the next campaign. Every deal is seeded from (campaign, level, attempt), so
// a campaign plays the same in any worker.
class Simulator {
  public:
    struct Plan {
        PlayStrategy::Kind strategy = PlayStrategy::Kind::Greedy;
        int powerUps = 0;     // per attempt
        int levels = 0;       // a campaign stops after this many levels won (0: the table's rows)
        int tries = 3;        // attempts at one level before giving up
        int thinkFrames = 6;  // frames between two moves
        bool tumble = false;  // play Tumble (the menu's Tumble button) instead of the classic game
        std::function<bool()> stop;  // asked after every attempt: end the campaign there
    };
    struct Attempt {
        uint64_t campaign = 0;
        int level = 0;    // from 1
        int attempt = 0;  // from 1
        int banked = 0;
        int target = 0;
        int score = 0;  // the level's points: running score at the end minus the banked score
        bool won = false;
        int taps = 0;
        int powerUps = 0;
        int left = 0;        // balls swept at the end
        double seconds = 0;  // game time of the attempt
    };
    using Sink = std::function<void(const Attempt&)>;

    explicit Simulator(HeadlessGame& game) : game_(game) {}
    // Plays one campaign; returns the number of attempts played.
    int PlayCampaign(const Plan& plan, uint64_t campaign, const Sink& sink);
    int tableRows(bool tumble = false) const;

    static uint64_t DealSeed(uint64_t campaign, int level, int attempt);
    static std::string CsvHeader();
    static std::string CsvLine(const std::string& series, const Attempt& a);

  private:
    Attempt playAttempt(const Plan& plan, PlayStrategy& strategy);
    bool makeMove(const PlayStrategy::Move& m, const Plan& plan);
    void startLevel(const std::string& button, uint64_t seed);
    void beginCampaign(uint64_t seed, bool tumble);
    HeadlessGame& game_;
};

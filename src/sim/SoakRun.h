// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// The soak: thousands of levels in one process on the real scene, with sound and power-ups,
// measured in blocks: memory, live scene objects, CPU time per frame and error lines. It is
// flat when the last block costs what the first did.
class SoakRun {
  public:
    struct Options {
        std::filesystem::path assets;
        long levels = 10000;
        long block = 1000;
        int thinkFrames = 6;
        int levelsPerCampaign = 0;  // 0: the level table's rows
        int powerUps = 2;           // per attempt, with the random player
    };
    struct Block {
        long firstLevel = 0, lastLevel = 0;
        long frames = 0;
        double frameMedianUs = 0, frameP99Us = 0, frameMaxUs = 0;
        long rssKiB = 0;
        long objects = 0;
        long errors = 0;
        long wins = 0;
        double wallSeconds = 0;
    };

    explicit SoakRun(Options options) : options_(std::move(options)) {}
    // Plays and prints the blocks and the verdict; 0 when flat and free of error lines.
    int Run(std::ostream& out);
    const std::vector<Block>& blocks() const { return blocks_; }
    std::string Json() const;

    // The verdict on a series of blocks (the first block warms the pools up and is the
    // reference): memory within max(8 MiB, 10 %) of the first block's, median frame cost within
    // 25 %, and live objects in the second half of the run within 10 % of the first half's most.
    static bool Flat(const std::vector<Block>& blocks, std::string& why);

  private:
    Options options_;
    std::vector<Block> blocks_;
    long peakKiB_ = 0;
};

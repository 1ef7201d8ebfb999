// SPDX-License-Identifier: MIT
#include "sim/SoakRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "app/HeadlessGame.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "sim/Simulator.h"

namespace {
// Plays attempts on one HeadlessGame until the asked number is reached, closes a block of figures
// at regular intervals and judges the blocks at the end. Run hands the play to a Simulator, whose
// sink counts attempts and wins; closeBlock turns the frame times, memory, scene objects and
// errors since the last block into a Block, prints it and stores it. Flat then compares the stored
// blocks, and its answer together with the error count gives the exit status. Json reads what Run
// has stored, so it has blocks to show only after Run.
long countObjects(const GameObject* g) {
    long n = 1;
    for (const GameObject* c : g->children()) n += countObjects(c);
    return n;
}

// Picks the value at rank q * (n - 1), rounded down: for 1000 frames and q = 0.99 that is index
// 989. nth_element reorders `v` in place, so a caller must not rely on the order in which the
// frames ran.
double quantileUs(std::vector<double>& v, double q) {
    if (v.empty()) return 0;
    size_t k = static_cast<size_t>(q * (v.size() - 1));
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[k] * 1e6;
}
}  // namespace

bool SoakRun::Flat(const std::vector<Block>& b, std::string& why) {
    // One block has nothing to be compared with and passes; no block at all fails. `why` is set in
    // both cases.
    if (b.size() < 2) {
        why = "fewer than two blocks";
        return b.size() == 1;
    }
    const Block& first = b.front();
    const Block& last = b.back();
    std::ostringstream w;
    bool flat = true;
    // The larger bound wins: a first block of 200000 KiB allows 20000 KiB more, while one of 40000
    // KiB allows 8192, since its tenth is just 4000.
    long allowKiB = std::max(8L * 1024, first.rssKiB / 10);
    if (last.rssKiB - first.rssKiB > allowKiB) {
        w << "memory grew from " << first.rssKiB << " KiB to " << last.rssKiB << " KiB; ";
        flat = false;
    }
    if (last.frameMedianUs > first.frameMedianUs * 1.25) {
        w << "the median frame went from " << first.frameMedianUs << " us to " << last.frameMedianUs
          << " us; ";
        flat = false;
    }
    // Pools grow to the most effects ever alive at once, so a few more objects may appear late;
    // a leak keeps adding them.
    long firstHalf = 0, secondHalf = 0;
    // With an odd count the middle block falls in the second half: five blocks split into two and
    // three.
    for (size_t i = 0; i < b.size(); ++i) {
        long& half = i < b.size() / 2 ? firstHalf : secondHalf;
        half = std::max(half, b[i].objects);
    }
    // The floor of 10 keeps a small scene from failing over a few objects: with 50 in the first
    // half, up to 60 pass.
    if (secondHalf > firstHalf + std::max(10L, firstHalf / 10)) {
        w << "live objects grew from at most " << firstHalf << " in the first half to "
          << secondHalf << " in the second; ";
        flat = false;
    }
    why = flat ? "flat" : w.str();
    return flat;
}

int SoakRun::Run(std::ostream& out) {
    HeadlessGame::Config cfg;
    cfg.assets = options_.assets;
    cfg.sound = true;
    HeadlessGame game(cfg);
    Simulator sim(game);
    game.SetRecording(true);
    game.frameCpuSeconds().reserve(1 << 20);

    long played = 0;
    long wins = 0;
    long errorsBefore = 0;
    auto blockStart = std::chrono::steady_clock::now();
    char line[256];
    std::snprintf(line, sizeof line, "%-13s %8s %10s %10s %10s %10s %8s %6s %6s %7s\n", "levels",
                  "frames", "median us", "p99 us", "max us", "RSS KiB", "objects", "wins", "errors",
                  "wall s");
    out << line << std::flush;
    auto closeBlock = [&] {
        Block b;
        b.lastLevel = played;
        b.firstLevel = blocks_.empty() ? 1 : blocks_.back().lastLevel + 1;
        auto& frames = game.frameCpuSeconds();
        b.frames = static_cast<long>(frames.size());
        b.frameMedianUs = quantileUs(frames, 0.5);
        b.frameP99Us = quantileUs(frames, 0.99);
        b.frameMaxUs = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end()) * 1e6;
        frames.clear();
        b.rssKiB = HeadlessGame::ResidentKiB();
        for (const GameObject* r : game.world().roots()) b.objects += countObjects(r);
        // errorCount() runs on over the whole soak, so a block's share is the difference from the
        // last reading.
        b.errors = game.errorCount() - errorsBefore;
        errorsBefore = game.errorCount();
        b.wins = wins;
        wins = 0;
        auto now = std::chrono::steady_clock::now();
        b.wallSeconds = std::chrono::duration<double>(now - blockStart).count();
        blockStart = now;
        blocks_.push_back(b);
        std::snprintf(line, sizeof line,
                      "%6ld-%-6ld %8ld %10.1f %10.1f %10.1f %10ld %8ld %6ld %6ld %7.1f\n",
                      b.firstLevel, b.lastLevel, b.frames, b.frameMedianUs, b.frameP99Us,
                      b.frameMaxUs, b.rssKiB, b.objects, b.wins, b.errors, b.wallSeconds);
        out << line << std::flush;
    };

    Simulator::Plan plan;
    plan.strategy = PlayStrategy::Kind::Random;
    plan.powerUps = options_.powerUps;
    plan.levels = options_.levelsPerCampaign;
    plan.thinkFrames = options_.thinkFrames;
    // PlayCampaign calls the sink before it asks this, so `played` already includes the attempt
    // just finished and the run ends at exactly options_.levels attempts.
    plan.stop = [&] { return played >= options_.levels; };
    for (uint64_t campaign = 1; played < options_.levels; ++campaign) {
        sim.PlayCampaign(plan, campaign, [&](const Simulator::Attempt& a) {
            ++played;
            wins += a.won ? 1 : 0;
            // The second test closes a short last block: 2500 levels in blocks of 1000 give
            // 1-1000, 1001-2000 and 2001-2500.
            if (played % options_.block == 0 || played == options_.levels) closeBlock();
        });
    }
    peakKiB_ = HeadlessGame::PeakResidentKiB();
    std::string why;
    bool flat = Flat(blocks_, why);
    long errors = game.errorCount();
    out << "peak RSS " << peakKiB_ << " KiB; " << errors << " error lines; " << why << "\n";
    for (auto& e : game.firstErrors()) out << "  error: " << e << "\n";
    return flat && errors == 0 ? 0 : 1;
}

std::string SoakRun::Json() const {
    std::ostringstream o;
    o << "{\"levels\": " << options_.levels << ", \"block\": " << options_.block
      << ", \"peakRssKiB\": " << peakKiB_ << ", \"blocks\": [";
    for (size_t i = 0; i < blocks_.size(); ++i) {
        const Block& b = blocks_[i];
        o << (i ? ", " : "") << "{\"first\": " << b.firstLevel << ", \"last\": " << b.lastLevel
          << ", \"frames\": " << b.frames << ", \"medianUs\": " << b.frameMedianUs
          << ", \"p99Us\": " << b.frameP99Us << ", \"maxUs\": " << b.frameMaxUs
          << ", \"rssKiB\": " << b.rssKiB << ", \"objects\": " << b.objects
          << ", \"wins\": " << b.wins << ", \"errors\": " << b.errors
          << ", \"wallSeconds\": " << b.wallSeconds << "}";
    }
    o << "]}\n";
    return o.str();
}

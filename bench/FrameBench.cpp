// SPDX-License-Identifier: MIT
// Frame cost of the real scene on the headless backend through a scripted heavy minute: the
// biggest clusters tapped, every power-up in every level (bomb, refresh, lightning, and the
// clear-all on every other level), a toast every two seconds, and the end sweep of the balls
// left on the other levels; won levels go on, lost ones are revived. CPU time of every frame.
// With --mode tumble the same minute is played in Tumble (the pile falling and settling after
// every pop, power-ups charged in advance), taps waiting for the pile to settle.
//   clusterpop_bench_frames [--seconds 60] [--mode classic|tumble] [--json FILE]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "platform/core/World.h"
#include "sim/BoardModel.h"
#include "ui/GameUtil.h"

namespace {
// Joined in front of a button's name for g.Click, so the closing slash has to stay: kBottom +
// "mBtnBomb" is the whole path of the bomb button.
const std::string kBottom = "Canvas/PanelsRoot/PanelGame/Bottom/";

// Counts what the script did over whole levels, the last one included, while the timings stop at
// the requested frame. `toasts` also supplies the number shown in the toast text.
struct Events {
    int levels = 0, taps = 0, bombs = 0, refreshes = 0, lightnings = 0, clearAlls = 0, toasts = 0,
        sweeps = 0;
};

// Nearest-rank quantile, rounded down: for 3,600 samples and q = 0.99 the index is 0.99 * 3,599 =
// 3,563.01, so entry 3,563 counted from zero. The vector is taken by value because sorting must
// not reorder the caller's samples.
double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * (v.size() - 1))];
}
}  // namespace

int main(int argc, char** argv) {
    double seconds = 60;
    std::string json;
    bool tumble = false;
    // An option that needs a value counts as unknown when it is the last word, so a bare "--json"
    // prints the usage and exits with 2. A mode other than "tumble" plays classic.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (a == "--mode" && i + 1 < argc)
            tumble = std::string(argv[++i]) == "tumble";
        else if (a == "--json" && i + 1 < argc)
            json = argv[++i];
        else {
            std::cerr << "usage: clusterpop_bench_frames [--seconds S] [--mode classic|tumble] "
                         "[--json FILE]\n";
            return 2;
        }
    }
    const size_t frames = static_cast<size_t>(seconds * 60);
    // Game() builds the game on its first call and returns once play has begun, so the panel and
    // the manager are looked up after it.
    HeadlessGame& g = bench::Game(/*sound=*/true, tumble);
    PanelGame* pg = PanelGame::Instance();
    float hit = GameManager::Instance()->mHitDistance;
    Events ev;
    // Far enough in the past that the first move shows a toast even at time 0.
    double lastToast = -10;
    // Runs once per move and measures in world time, so two seconds is the shortest gap between
    // toasts; a long wait between moves stretches it.
    auto maybeToast = [&] {
        double now = g.world().time();
        if (now - lastToast < 2) return;
        lastToast = now;
        GameUtil::Instance()->ShowToast("Combo x" + std::to_string(++ev.toasts));
    };
    // The next board snapshot should show a board at rest: no chain, no refresh and no ball still
    // moving.
    auto waitPlay = [&] {
        g.WaitFor(
            [&] {
                return g.Playable() && !pg->chainRunning() && !pg->freshing() && pg->BoardSettled();
            },
            20);
    };

    // Switched on after the start-up, whose frames would otherwise be among the samples.
    g.SetRecording(true);
    // The frame count is checked between levels only, so the last level is played out and may
    // record more samples than needed.
    while (g.frameCpuSeconds().size() < frames) {
        waitPlay();
        ++ev.levels;
        bool clearAtEnd = ev.levels % 2 == 0;
        // Taps and power-ups share this counter: moves 0 and 1 tap, 2 is the bomb, 3 taps, 4
        // refreshes, 5 taps, 6 is the lightning. The cap of 200 stops a level that never ends.
        for (int move = 0; move < 200 && !pg->ended(); ++move) {
            maybeToast();
            // Taken anew for each move, because TapBall is given indices from this snapshot and
            // the move before has changed the board.
            BoardModel board = BoardModel::FromGame(*pg, hit);
            auto clusters = board.Clusters(2);
            if (move == 2 && board.aliveCount() > 0) {
                // The bomb where it takes the most.
                int best = board.Remaining().front();
                // The strict comparison keeps the earlier ball on a tie, so the choice is
                // repeatable.
                for (int i : board.Remaining())
                    if (board.InRange(board.ball(i).pos, BoardModel::kBombRadius).size() >
                        board.InRange(board.ball(best).pos, BoardModel::kBombRadius).size())
                        best = i;
                g.Click(kBottom + "mBtnBomb");
                g.TapBall(best);
                ++ev.bombs;
            } else if (move == 4) {
                g.Click(kBottom + "mBtnFresh");
                ++ev.refreshes;
            } else if (move == 6 && board.aliveCount() > 0) {
                // Starting from the colour of a ball still on the board guarantees that
                // OfColour(colour) has a first entry below.
                int colour = board.ball(board.Remaining().front()).type;
                for (int t = 0; t < 5; ++t)
                    if (board.OfColour(t).size() > board.OfColour(colour).size()) colour = t;
                g.Click(kBottom + "mBtnSame");
                g.TapBall(board.OfColour(colour).front());
                ++ev.lightnings;
            } else if (!clusters.empty()) {
                auto big = *std::max_element(clusters.begin(), clusters.end(),
                                             [](auto& a, auto& b) { return a.size() < b.size(); });
                g.TapBall(big.front());
                ++ev.taps;
                // A tap moves on after four frames instead of going through the waitPlay at the
                // end of the loop body.
                g.Frames(4);
                continue;
            } else {
                // No cluster is left. Even levels press clear-all if balls remain; the other cases
                // count as an end sweep.
                if (clearAtEnd && board.aliveCount() > 0) {
                    g.Click(kBottom + "mBtnAll");
                    ++ev.clearAlls;
                } else {
                    ++ev.sweeps;
                }
                break;
            }
            waitPlay();
        }
        g.WaitFor([&] { return g.Shown("PanelEnd") || g.Shown("PanelRevival"); }, 60);
        g.Frames(10);
        if (g.Shown("PanelEnd"))
            g.Click("Canvas/PanelsRoot/PanelEnd/card/btnNextLevel");
        else
            g.Click("Canvas/PanelsRoot/PanelRevival/card/btnAds");
    }
    g.SetRecording(false);
    // Drops the samples past the requested length, so runs with the same --seconds compare equal
    // numbers of frames.
    std::vector<double> us(g.frameCpuSeconds().begin(), g.frameCpuSeconds().begin() + frames);
    for (double& v : us) v *= 1e6;
    double mean = 0;
    for (double v : us) mean += v / us.size();
    double median = quantile(us, 0.5), p90 = quantile(us, 0.9), p99 = quantile(us, 0.99),
           max = *std::max_element(us.begin(), us.end());
    long peak = HeadlessGame::PeakResidentKiB();

    std::printf(
        "Frame cost of the real scene (%s), headless, %zu frames (%.0f s of game time), CPU us "
        "per frame:\n",
        tumble ? "Tumble" : "classic", frames, seconds);
    std::printf("  %-8s %8s %8s %8s %8s %8s\n", "", "median", "p90", "p99", "max", "mean");
    std::printf("  %-8s %8.1f %8.1f %8.1f %8.1f %8.1f\n", "frame", median, p90, p99, max, mean);
    std::printf(
        "  events: %d levels, %d taps, %d bombs, %d refreshes, %d lightnings, %d clear-alls, %d "
        "toasts, "
        "%d end sweeps\n",
        ev.levels, ev.taps, ev.bombs, ev.refreshes, ev.lightnings, ev.clearAlls, ev.toasts,
        ev.sweeps);
    std::printf("  peak RSS %ld KiB; %d error lines\n", peak, g.errorCount());
    for (auto& e : g.firstErrors()) std::printf("  error: %s\n", e.c_str());
    if (!json.empty()) {
        Json j{{"mode", tumble ? "tumble" : "classic"},
               {"frames", frames},
               {"seconds", seconds},
               {"cpuUsPerFrame",
                {{"median", median}, {"p90", p90}, {"p99", p99}, {"max", max}, {"mean", mean}}},
               {"events",
                {{"levels", ev.levels},
                 {"taps", ev.taps},
                 {"bombs", ev.bombs},
                 {"refreshes", ev.refreshes},
                 {"lightnings", ev.lightnings},
                 {"clearAlls", ev.clearAlls},
                 {"toasts", ev.toasts},
                 {"endSweeps", ev.sweeps}}},
               {"peakRssKiB", peak},
               {"errors", g.errorCount()}};
        std::ofstream(json) << j.dump(2) << "\n";
    }
    // An error line logged by the game fails the run, even though the figures were printed.
    return g.errorCount() == 0 ? 0 : 1;
}

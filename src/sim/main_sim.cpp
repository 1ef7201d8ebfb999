// SPDX-License-Identifier: MIT
// clusterpop-sim: the level-balance simulator and the soak run. See --help.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/HeadlessGame.h"
#include "game/Levels.h"
#include "game/LevelsData.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "sim/BalanceReport.h"
#include "sim/Simulator.h"
#include "sim/SoakRun.h"
#include "sim/WorkerPool.h"

namespace fs = std::filesystem;

namespace {
// Reads the command line and runs either the soak in this process or the balance campaigns in
// worker processes. For balance, main pairs every strategy with every power-up allowance into a
// list of Series; playCampaigns deals their campaigns out to the workers, which send back text
// lines, and writeReport turns those into the table, the CSV files and the chart. The resource
// root is set before the workers are forked, and the parent uses it too when it loads the level
// table for the report. The exit status is 0 for success, 1 for a failed run and 2 for a bad
// command line.
const char* kUsage =
    "clusterpop-sim: plays levels of the real game (headless) with simulated players.\n"
    "\n"
    "Balance (default): campaigns from level 1; a lost level is replayed until the tries run out.\n"
    "  --mode MODE        classic (default) or tumble: the falling balls, with Tumble's table\n"
    "  --strategy LIST    random,greedy,lookahead (default: all three)\n"
    "  --power-ups LIST   power-ups a player may use per attempt, e.g. 0,1 (default 0)\n"
    "  --campaigns N      campaigns per player (default 100)\n"
    "  --levels N         levels per campaign (default: the rows of the level table)\n"
    "  --tries N          attempts at one level before giving up (default 3)\n"
    "  --seed N           number of the first campaign (default 1)\n"
    "  --jobs N           worker processes (default: one per core)\n"
    "  --out DIR          balance.csv, attempts.csv and balance.svg (default sim-out)\n"
    "Soak: --soak N       N levels in one process with the real scene, sound and power-ups;\n"
    "                     memory, frame cost and error lines per block of --block levels\n"
    "  --block N          levels per block (default 1000)\n"
    "  --soak-json FILE   the blocks as JSON\n"
    "Both: --assets DIR   the resource folder (default: the checkout's assets)\n"
    "      --think N      frames between two moves (default 6)\n";

// Empty items are dropped, so "0,,1" gives two items and "," gives none; the callers refuse an
// empty result.
std::vector<std::string> list(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    for (std::string item; std::getline(ss, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

// Returns 2, apart from the 1 of a run that failed, so `return fail(...)` both reports the mistake
// and sets the exit status.
int fail(const std::string& why) {
    std::cerr << "clusterpop-sim: " << why << "\n" << kUsage;
    return 2;
}

// One simulated player: a strategy with a fixed allowance. `name` goes into each CSV line and so
// ties an attempt back to its player.
struct Series {
    std::string name;
    PlayStrategy::Kind kind;
    int powerUps;
};

// The command line.
struct Args {
    std::vector<std::string> strategies{"random", "greedy", "lookahead"};
    std::vector<int> powerUps{0};
    int campaigns = 100, levels = 0, tries = 3, jobs = WorkerPool::DefaultWorkers(), think = 6;
    // `soak` at 0 selects the balance run; the option itself accepts just numbers above 0.
    long soak = 0, block = 1000;
    uint64_t firstSeed = 1;
    std::string outDir = "sim-out", assets, soakJson;
    fs::path assetsRoot;
    bool tumble = false;
};

// Fills `args`; a status to exit with when the program should stop here (help, a bad option).
std::optional<int> parseArgs(int argc, char** argv, Args& args) {
    // The names bind by position, so they must follow the fields of Args in order; a field added
    // there needs a name at the same place here.
    auto& [strategies, powerUps, campaigns, levels, tries, jobs, think, soak, block, firstSeed,
           outDir, assets, soakJson, assetsRoot, tumble] = args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves `i` past it, so the loop does not read a value as an
        // option; false when the command line ends first.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        auto number = [&](auto& v) {
            std::string s;
            if (!value(s)) return false;
            try {
                size_t used = 0;
                long long n = std::stoll(s, &used);
                // `used` must cover the whole text: "12x" stops after 2 of 3 characters and is
                // refused, as is a negative number. Text without a number, or one beyond long
                // long, makes stoll throw and ends in the catch.
                if (used != s.size() || n < 0) return false;
                v = static_cast<std::remove_reference_t<decltype(v)>>(n);
                return true;
            } catch (...) {
                return false;
            }
        };
        std::string s;
        bool ok = true;
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--mode") {
            ok = value(s) && (s == "classic" || s == "tumble");
            tumble = s == "tumble";
        } else if (a == "--strategy") {
            // An empty list is refused here; the names themselves are checked in main, and just
            // for a balance run.
            ok = value(s) && !(strategies = list(s)).empty();
        } else if (a == "--power-ups") {
            ok = value(s);
            // Cleared first so that the list replaces the default 0 instead of adding to it.
            powerUps.clear();
            for (auto& p : list(s)) {
                try {
                    powerUps.push_back(std::max(0, std::stoi(p)));
                } catch (...) {
                    ok = false;
                }
            }
            ok = ok && !powerUps.empty();
        } else if (a == "--campaigns") {
            ok = number(campaigns) && campaigns > 0;
        } else if (a == "--levels") {
            ok = number(levels);
        } else if (a == "--tries") {
            ok = number(tries) && tries > 0;
        } else if (a == "--seed") {
            ok = number(firstSeed);
        } else if (a == "--jobs") {
            ok = number(jobs) && jobs > 0;
        } else if (a == "--think") {
            ok = number(think);
        } else if (a == "--out") {
            ok = value(outDir);
        } else if (a == "--assets") {
            ok = value(assets);
        } else if (a == "--soak") {
            ok = number(soak) && soak > 0;
        } else if (a == "--block") {
            ok = number(block) && block > 0;
        } else if (a == "--soak-json") {
            ok = value(soakJson);
        } else {
            return fail("unknown option '" + a + "'");
        }
        if (!ok) return fail("bad value for " + a);
    }
    // Resolved after the loop, so --assets may stand anywhere on the line; --help has returned by
    // now and needs no assets.
    assetsRoot = assets.empty() ? Resources::DefaultRoot() : fs::path(assets);
    if (!fs::exists(assetsRoot / "Scenes" / "Main.json"))
        return fail("no Scenes/Main.json under '" + assetsRoot.string() + "' (use --assets DIR)");
    return std::nullopt;
}

// The strategies, tries, mode and --power-ups are not passed on: the soak has its own random
// player and keeps the default allowance of SoakRun::Options. The JSON is written whatever the
// verdict.
int runSoak(const Args& a) {
    SoakRun::Options o;
    o.assets = a.assetsRoot;
    o.levels = a.soak;
    o.block = a.block;
    o.thinkFrames = a.think;
    o.levelsPerCampaign = a.levels;
    SoakRun run(o);
    int status = run.Run(std::cout);
    if (!a.soakJson.empty()) std::ofstream(a.soakJson) << run.Json();
    return status;
}

// Every player's campaigns in worker processes: the attempts as CSV lines and "#error" lines.
std::vector<std::string> playCampaigns(const Args& a, const std::vector<Series>& series, int jobs) {
    const int campaigns = a.campaigns;
    long jobsTotal = static_cast<long>(series.size()) * campaigns;
    return WorkerPool::Run(
        jobs,
        [&](int worker, std::ostream& out) {
            HeadlessGame::Config cfg;
            cfg.assets = a.assetsRoot;
            cfg.sound = false;
            HeadlessGame game(cfg);
            Simulator sim(game);
            // Worker 3 of 8 takes jobs 3, 11, 19 and so on. Jobs are numbered player by player, so
            // this stride spreads a player's campaigns over the workers and a slow player does not
            // pile up on a few.
            for (long j = worker; j < jobsTotal; j += jobs) {
                // Job j is campaign j % campaigns of player j / campaigns: with 100 campaigns, job
                // 250 is the third player's, number firstSeed + 50. The players get the same
                // campaign numbers and so the same deal seeds, which makes their results
                // comparable.
                const Series& s = series[j / campaigns];
                Simulator::Plan plan;
                plan.strategy = s.kind;
                plan.powerUps = s.powerUps;
                plan.levels = a.levels;
                plan.tries = a.tries;
                plan.thinkFrames = a.think;
                plan.tumble = a.tumble;
                sim.PlayCampaign(plan, a.firstSeed + j % campaigns,
                                 [&](const Simulator::Attempt& at) {
                                     out << Simulator::CsvLine(s.name, at) << '\n';
                                 });
                // The parent counts the lines in the file for its progress report, so finished
                // attempts must not wait in the buffer.
                out.flush();
            }
            // Error lines travel in the same file behind a prefix that writeReport looks for; the
            // status stays 0, so they do not make WorkerPool::Run throw and lose the attempts.
            for (auto& e : game.firstErrors()) out << "#error " << e << '\n';
            return 0;
        },
        [](long attempts) { std::cerr << "  " << attempts << " attempts played\n"; });
}

// The table on standard output and balance.csv, attempts.csv and balance.svg in the out folder.
int writeReport(const Args& a, const std::vector<std::string>& lines, int jobs, double wall) {
    const std::string& outDir = a.outDir;
    std::vector<bool> designed;
    if (auto table = Levels::Load(a.tumble ? "tumble_levels" : "levels"); table && table->dataArray)
        for (auto& row : *table->dataArray) designed.push_back(row->Random_Ball() != 1);
    BalanceReport report;
    report.SetDesigned(designed);
    std::vector<std::string> errors;
    fs::create_directories(outDir);
    std::ofstream attemptsCsv(fs::path(outDir) / "attempts.csv");
    attemptsCsv << Simulator::CsvHeader() << '\n';
    long attempts = 0;
    for (auto& line : lines) {
        if (line.rfind("#error ", 0) == 0) {
            errors.push_back(line.substr(7));
        } else if (report.AddCsvLine(line)) {
            attemptsCsv << line << '\n';
            ++attempts;
        }
    }
    std::ofstream(fs::path(outDir) / "balance.csv") << report.Csv();
    std::ostringstream title;
    title << (a.tumble ? "ClusterPop Tumble level balance: " : "ClusterPop level balance: ")
          << a.campaigns << " campaigns per player, " << a.tries << " tries per level";
    const char* note = a.tumble ? "Balls fall, so the order of taps matters: the look-ahead player "
                                  "foresees the fall of each move, the greedy one pops the "
                                  "biggest cluster, the random one any cluster."
                                : BalanceReport::kClassicNote;
    std::ofstream(fs::path(outDir) / "balance.svg") << report.Svg(title.str(), note);
    std::cout << report.Table();
    std::printf(
        "%ld attempts in %.1f s on %d workers (%.0f attempts/s); wrote "
        "%s/{balance.csv,attempts.csv,balance.svg}\n",
        attempts, wall, jobs, attempts / std::max(wall, 1e-9), outDir.c_str());
    // The files are already written at this point: errors change the exit status, not the report.
    if (!errors.empty()) {
        std::cout << errors.size() << " error lines in the log, the first: " << errors.front()
                  << "\n";
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (auto status = parseArgs(argc, argv, args)) return *status;
    Log::SetConsoleEnabled(false);  // error lines are counted and reported instead
    if (args.soak > 0) return runSoak(args);

    std::vector<Series> series;
    for (auto& name : args.strategies) {
        auto kind = PlayStrategy::Parse(name);
        if (!kind) return fail("unknown strategy '" + name + "' (random, greedy, lookahead)");
        for (int p : args.powerUps)
            series.push_back({BalanceReport::SeriesName(name, p), *kind, p});
    }
    Resources::SetRoot(args.assetsRoot);
    const int campaigns = args.campaigns;
    long jobsTotal = static_cast<long>(series.size()) * campaigns;
    // No more workers than campaigns: 2 players with 1 campaign each start 2 processes even when
    // --jobs is 8.
    int jobs = static_cast<int>(std::min<long>(args.jobs, jobsTotal));
    auto started = std::chrono::steady_clock::now();
    std::cerr << "clusterpop-sim: " << series.size() << " players x " << campaigns
              << " campaigns on " << jobs << " worker processes\n";
    std::vector<std::string> lines;
    try {
        lines = playCampaigns(args, series, jobs);
    } catch (const std::exception& e) {
        // A failed worker ends the run before writeReport, so no report files are written.
        std::cerr << "clusterpop-sim: " << e.what() << "\n";
        return 1;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return writeReport(args, lines, jobs, wall);
}

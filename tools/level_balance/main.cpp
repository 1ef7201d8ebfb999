// SPDX-License-Identifier: MIT
// clusterpop-level-tuner: plays every row of the shipped level table many times with the
// greedy player (tests/game/GreedyPlayer.h) on the headless game and prints the level table
// with cumulative targets that make the pass rate fall gently while keeping each goal above what
// nearly every player carries into it, the pass rate each gives, the share of players who enter
// each level below its goal, and how the levels past the table fare under their fixed targets.
//
//   clusterpop-level-tuner [--deals N] [--assets DIR] [--out FILE] [--scores FILE] [--check]
//
// --deals: deals per random level (default 400); --out: write the table there as CSV;
// --check: keep the table's own targets and only report on them;
// --scores: the sampled scores, one line per level: read from FILE when it exists (the slow
// part is skipped, so the tuning itself can be tried again at once), written there otherwise.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "game/GreedyPlayer.h"
#include "game/LevelBalance.h"
#include "game/QuietGameManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/Settings.h"
#include "services/SimplePool.h"

REGISTER_COMPONENT(QuietGameManager);

int main(int argc, char** argv) {
    int deals = 400;
    std::string assets, out, scoresFile;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--deals" && i + 1 < argc)
            deals = std::max(10, std::atoi(argv[++i]));
        else if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--scores" && i + 1 < argc)
            scoresFile = argv[++i];
        else if (a == "--check")
            check = true;
        else {
            std::cerr << "usage: clusterpop-level-tuner [--deals N] [--assets DIR] [--out FILE] "
                         "[--scores FILE] [--check]\n";
            return 2;
        }
    }
    Log::SetConsoleLevel(LogLevel::Error);
    Resources::SetRoot(assets.empty() ? Resources::DefaultRoot() : std::filesystem::path(assets));
    Settings::Install(std::make_unique<MemorySettingsStore>());
    PlayerData::ResetForTests();
    SimplePool::Reset();
    World world;
    try {
        GreedyPlayer::LoadMainScene(world, QuietGameManager::kTypeName);
    } catch (const std::exception& e) {
        std::cerr << "clusterpop-level-tuner: " << e.what() << "\n";
        return 1;
    }
    GameManager* gm = GameManager::Instance();
    int rows = gm->mLevels->count();
    GreedyPlayer player(world);
    std::vector<std::vector<int>> scores;
    std::vector<bool> designed;
    std::vector<std::vector<int>> cached;
    if (!scoresFile.empty())
        if (std::ifstream in(scoresFile); in)
            for (std::string line; std::getline(in, line);) {
                std::vector<int> s;
                std::istringstream cells(line);
                for (std::string c; std::getline(cells, c, ',');) s.push_back(std::atoi(c.c_str()));
                if (!s.empty()) cached.push_back(std::move(s));
            }
    if (!cached.empty() && static_cast<int>(cached.size()) != rows) {
        std::cerr << "clusterpop-level-tuner: " << scoresFile << " has " << cached.size()
                  << " levels, the table " << rows << "\n";
        return 1;
    }
    for (int i = 0; i < rows; ++i) {
        const auto& row = *gm->mLevels->dataArray->at(i);
        designed.push_back(row.Random_Ball() != 1);
        int n = designed.back() ? 1 : deals;
        std::vector<int> s;
        if (!cached.empty())
            s = cached[i];
        else
            for (int d = 0; d < n; ++d) s.push_back(player.Play(i, 0, 90001 + 7919 * i + d).score);
        std::sort(s.begin(), s.end());
        std::cerr << "level " << row.Level() << (designed.back() ? " (designed)" : "")
                  << ": median " << s[s.size() / 2] << ", from " << s.front() << " to " << s.back()
                  << "\n";
        scores.push_back(std::move(s));
    }
    if (cached.empty() && !scoresFile.empty()) {
        std::ofstream f(scoresFile);
        for (auto& s : scores) {
            for (size_t k = 0; k < s.size(); ++k) f << (k ? "," : "") << s[k];
            f << "\n";
        }
    }
    std::vector<int> targets;
    if (check)
        for (int i = 0; i < rows; ++i)
            targets.push_back(gm->mLevels->dataArray->at(i)->Target_Score());
    else
        targets = LevelBalance::Tune(scores, designed, 4000, 11);
    auto c = LevelBalance::Simulate(scores, targets, 4000, 50, 3);
    auto percent = [](double share) { return static_cast<int>(share * 1000 + 0.5) / 10.0; };
    std::ofstream file;
    if (!out.empty()) file.open(out);
    std::ostream& csv = out.empty() ? std::cout : file;
    csv << "level,target_score,random_ball,prefab_name,rate0,rate1,rate2,rate3,rate4\n";
    for (int i = 0; i < rows; ++i) {
        const auto& r = *gm->mLevels->dataArray->at(i);
        csv << r.Level() << "," << targets[i] << "," << r.Random_Ball() << "," << r.Prefab_Name()
            << "," << r.Rate0() << "," << r.Rate1() << "," << r.Rate2() << "," << r.Rate3() << ","
            << r.Rate4() << "\n";
        std::cerr << "level " << r.Level() << ": target " << targets[i] << ", pass rate "
                  << percent(c.passRate[i]) << "%, entered below the goal by "
                  << percent(1 - c.AboveShare(i)) << "%\n";
    }
    std::cerr << "players who could not finish the table: " << c.gaveUp << " of 4000\n";
    // One round of the levels past the table, with the game's own targets (the last row's, then
    // 2200 more a level) over the rows they repeat: those goals are fixed by the rules, not tuned.
    int first = std::clamp(gm->mRepeatLevel, 1, rows) - 1;
    int tableLast = gm->mLevels->dataArray->at(rows - 1)->Target_Score();
    int cycle = rows - first;
    std::vector<std::vector<int>> endlessScores = scores;
    std::vector<int> endlessTargets = targets;
    for (int level = rows; level < rows + cycle; ++level) {
        endlessScores.push_back(scores[first + (level - rows) % cycle]);
        endlessTargets.push_back(gm->GetLevel(level)->Target_Score() - tableLast + targets.back());
    }
    auto e = LevelBalance::Simulate(endlessScores, endlessTargets, 4000, 50, 3);
    int opened = 0;
    for (int i = rows; i < rows + cycle; ++i)
        opened += e.AboveShare(i) > LevelBalance::kMaxAboveShare;
    std::cerr << "past the table (shown levels " << targets.size() + 1 << " to " << rows + cycle
              << ", +2200 a level): " << opened << " of " << cycle
              << " open already won for more than " << percent(LevelBalance::kMaxAboveShare)
              << "% of players; the first for " << percent(e.AboveShare(rows)) << "%\n";
    return 0;
}

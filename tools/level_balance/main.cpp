// clusterpop-level-tuner: plays every row of the shipped level table many times with the
// greedy player (tests/game/GreedyPlayer.h) on the headless game and prints the level table
// with cumulative targets that make the pass rate fall gently, and the pass rate each gives.
//
//   clusterpop-level-tuner [--deals N] [--assets DIR] [--out FILE]
//
// --deals: deals per random level (default 400); --out: write the table there as CSV.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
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
    std::string assets, out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--deals" && i + 1 < argc)
            deals = std::max(10, std::atoi(argv[++i]));
        else if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else {
            std::cerr << "usage: clusterpop-level-tuner [--deals N] [--assets DIR] [--out FILE]\n";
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
    for (int i = 0; i < rows; ++i) {
        const auto& row = *gm->mLevels->dataArray->at(i);
        designed.push_back(row.Random_Ball() != 1);
        int n = designed.back() ? 1 : deals;
        std::vector<int> s;
        for (int d = 0; d < n; ++d) s.push_back(player.Play(i, 0, 90001 + 7919 * i + d).score);
        std::sort(s.begin(), s.end());
        std::cerr << "level " << row.Level() << (designed.back() ? " (designed)" : "")
                  << ": median " << s[s.size() / 2] << ", from " << s.front() << " to " << s.back()
                  << "\n";
        scores.push_back(std::move(s));
    }
    auto targets = LevelBalance::Tune(scores, designed, 4000, 11);
    auto c = LevelBalance::Simulate(scores, targets, 4000, 50, 3);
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
                  << static_cast<int>(c.passRate[i] * 100 + 0.5) << "%\n";
    }
    std::cerr << "players who could not finish the table: " << c.gaveUp << " of 4000\n";
    return 0;
}

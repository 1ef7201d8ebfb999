#pragma once
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

// Level-balance arithmetic over scores the greedy player made on each level. A level's score
// depends only on its deal, not on the banked score, so players can be simulated by drawing
// from the sampled scores.
class LevelBalance {
  public:
    // The share of attempts aimed at for the i-th of n random levels: from 0.96 down to 0.55.
    static double AimedPassRate(int i, int n) { return 0.96 - 0.41 * i / std::max(1, n - 1); }

    struct Campaign {
        std::vector<double> passRate;  // won attempts / attempts, per level
        std::vector<int> attempts;
        int gaveUp = 0;
    };

    // Players through the table: a lost level is replayed (the revival) up to `tries` times; a
    // player who cannot win it stops there.
    static Campaign Simulate(const std::vector<std::vector<int>>& scores,
                             const std::vector<int>& targets, int players, int tries,
                             uint64_t seed) {
        std::mt19937_64 rng(seed);
        Campaign c;
        c.passRate.assign(scores.size(), 0);
        c.attempts.assign(scores.size(), 0);
        std::vector<int> won(scores.size(), 0);
        for (int p = 0; p < players; ++p) {
            long banked = 0;
            for (size_t lv = 0; lv < scores.size(); ++lv) {
                bool passed = false;
                for (int t = 0; t < tries && !passed; ++t) {
                    int s = scores[lv][std::uniform_int_distribution<size_t>(
                        0, scores[lv].size() - 1)(rng)];
                    ++c.attempts[lv];
                    if (banked + s >= targets[lv]) {
                        passed = true;
                        ++won[lv];
                        banked += s;
                    }
                }
                if (!passed) {
                    ++c.gaveUp;
                    break;
                }
            }
        }
        for (size_t lv = 0; lv < scores.size(); ++lv)
            c.passRate[lv] = c.attempts[lv] ? static_cast<double>(won[lv]) / c.attempts[lv] : 0;
        return c;
    }

    // Cumulative targets, level by level: players arrive with their carry (banked minus the
    // previous target); a random level's increment is the quantile of carry + score that lets the
    // aimed share through, capped so that a player with nothing to spare still wins one deal in
    // five. A fixed board (one score) asks for what it gives, so everyone wins it and keeps the
    // carry. Targets are multiples of 10.
    static std::vector<int> Tune(std::vector<std::vector<int>> scores,
                                 const std::vector<bool>& designed, int players, uint64_t seed) {
        for (auto& s : scores) std::sort(s.begin(), s.end());
        int randomCount = static_cast<int>(std::count(designed.begin(), designed.end(), false));
        std::mt19937_64 rng(seed);
        std::vector<long> carry(players, 0);
        std::vector<int> targets;
        long total = 0;
        int randomIndex = 0;
        for (size_t i = 0; i < scores.size(); ++i) {
            const auto& s = scores[i];
            auto draw = [&] {
                return s[std::uniform_int_distribution<size_t>(0, s.size() - 1)(rng)];
            };
            long inc;
            if (designed[i]) {
                inc = s.front() / 10 * 10;
            } else {
                double p = AimedPassRate(randomIndex++, randomCount);
                std::vector<long> reach;
                for (int pl = 0; pl < players; ++pl) reach.push_back(carry[pl] + draw());
                std::sort(reach.begin(), reach.end());
                inc = reach[static_cast<size_t>((1.0 - p) * (players - 1))];
                inc = std::min<long>(inc, s[static_cast<size_t>(0.8 * (s.size() - 1))]) / 10 * 10;
            }
            for (int pl = 0; pl < players; ++pl) {
                long got;
                do got = draw();
                while (carry[pl] + got < inc);
                carry[pl] += got - inc;
            }
            total += inc;
            targets.push_back(static_cast<int>(total));
        }
        return targets;
    }
};

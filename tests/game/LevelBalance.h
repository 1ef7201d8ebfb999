// SPDX-License-Identifier: MIT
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
    // The share of attempts aimed at for the i-th of n random levels: from 0.88 down to 0.58 over
    // the first quarter, then from 0.54 down to 0.42. The first levels can be easy because
    // everyone starts with nothing to spare; later the goal must stay above what the luckiest
    // players carry, and what they carry spreads with every level played, so the rest of the
    // table cannot be much easier than one attempt in two.
    static double AimedPassRate(int i, int n) {
        int q = std::max(1, n / 4);
        if (i < q) return 0.88 - 0.30 * i / q;
        return 0.54 - 0.12 * (i - q) / std::max(1, n - 1 - q);
    }

    // The share of players who may enter a level of the table with its goal already banked.
    static constexpr double kMaxAboveShare = 0.05;

    struct Campaign {
        std::vector<double> passRate;  // won attempts / attempts, per level
        std::vector<int> attempts;
        std::vector<int> entered;       // players who reached the level
        std::vector<int> enteredAbove;  // of them, those who came in with the goal already banked
        int gaveUp = 0;
        // The share of the players reaching a level who found it already won.
        double AboveShare(size_t lv) const {
            return entered[lv] ? static_cast<double>(enteredAbove[lv]) / entered[lv] : 0;
        }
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
        c.entered.assign(scores.size(), 0);
        c.enteredAbove.assign(scores.size(), 0);
        std::vector<int> won(scores.size(), 0);
        for (int p = 0; p < players; ++p) {
            long banked = 0;
            for (size_t lv = 0; lv < scores.size(); ++lv) {
                ++c.entered[lv];
                if (banked >= targets[lv]) ++c.enteredAbove[lv];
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

    // Cumulative targets, level by level, for a field of players who arrive with their carry
    // (banked minus the previous target). A fixed board (one score) asks for what it gives, so
    // everyone wins it and keeps the carry. A random level's increment stays above the carry of
    // all but `aboveShare` of the field, so that hardly anyone opens it already won, and at most
    // the score of one deal in five, so that a player with nothing to spare still wins it. In
    // that range it brings the share of won attempts nearest the aimed one, looking one random
    // level ahead: an easy level leaves the lucky players much to spare, and the next level must
    // then ask more of everyone. Targets are multiples of 10.
    static std::vector<int> Tune(std::vector<std::vector<int>> scores,
                                 const std::vector<bool>& designed, int players, uint64_t seed,
                                 double aboveShare = 0.03, int tries = 50) {
        for (auto& s : scores) std::sort(s.begin(), s.end());
        int randomCount = static_cast<int>(std::count(designed.begin(), designed.end(), false));
        std::mt19937_64 rng(seed);
        std::vector<long> carry(players, 0);
        std::vector<int> targets;
        long total = 0;
        int randomIndex = 0;
        for (size_t i = 0; i < scores.size(); ++i) {
            const auto& s = scores[i];
            long inc;
            if (designed[i]) {
                inc = s.front() / 10 * 10;
            } else {
                double aim = AimedPassRate(randomIndex, randomCount);
                size_t next = i + 1;
                while (next < scores.size() && designed[next]) ++next;
                double best = 1e9;
                inc = Floor(carry, aboveShare);
                for (long c : Candidates(carry, s, aboveShare, 30)) {
                    Outcome o = Play(carry, s, c, tries, 7);
                    double cost = Cost(o, aim, players);
                    if (next < scores.size() && !o.carry.empty()) {
                        // The fixed boards in between only add their rounding to the carry.
                        for (size_t k = i + 1; k < next; ++k)
                            for (long& x : o.carry) x += scores[k].front() % 10;
                        double nextAim = AimedPassRate(randomIndex + 1, randomCount);
                        double nextBest = 1e9;
                        for (long c2 : Candidates(o.carry, scores[next], aboveShare, 20))
                            nextBest = std::min(
                                nextBest,
                                Cost(Play(o.carry, scores[next], c2, tries, 9), nextAim, players));
                        cost += nextBest;
                    }
                    if (cost < best) best = cost, inc = c;
                }
                ++randomIndex;
            }
            Outcome o = Play(carry, s, inc, tries, rng());
            if (!o.carry.empty()) carry = std::move(o.carry);
            total += inc;
            targets.push_back(static_cast<int>(total));
        }
        return targets;
    }

  private:
    struct Outcome {
        double rate = 0;          // won attempts / attempts
        int gaveUp = 0;           // players who did not win in `tries` deals
        std::vector<long> carry;  // the winners' carries into the next level
    };

    // Each player replays the level (the revival) up to `tries` times; one who still falls
    // short stops there.
    static Outcome Play(const std::vector<long>& carry, const std::vector<int>& s, long inc,
                        int tries, uint64_t seed) {
        std::mt19937_64 rng(seed);
        std::uniform_int_distribution<size_t> pick(0, s.size() - 1);
        Outcome o;
        long attempts = 0, won = 0;
        for (long c : carry) {
            bool passed = false;
            for (int t = 0; t < tries && !passed; ++t) {
                ++attempts;
                if (long got = s[pick(rng)]; c + got >= inc) {
                    passed = true;
                    ++won;
                    o.carry.push_back(c + got - inc);
                }
            }
            if (!passed) ++o.gaveUp;
        }
        o.rate = attempts ? static_cast<double>(won) / attempts : 0;
        return o;
    }

    static double Cost(const Outcome& o, double aim, int players) {
        return (o.rate - aim) * (o.rate - aim) + 5.0 * o.gaveUp / players;
    }

    // The lowest increment that keeps all but `share` of the field below the goal.
    static long Floor(std::vector<long> carry, double share) {
        std::sort(carry.begin(), carry.end());
        long high = carry[static_cast<size_t>((1.0 - share) * (carry.size() - 1))];
        return (high / 10 + 1) * 10;
    }

    // Increments to try: `n` steps from the floor up to the score of one deal in five (the
    // scores are sorted).
    static std::vector<long> Candidates(const std::vector<long>& carry, const std::vector<int>& s,
                                        double share, int n) {
        long low = Floor(carry, share);
        long high = std::max<long>(low, s[static_cast<size_t>(0.8 * (s.size() - 1))] / 10 * 10);
        std::vector<long> out;
        for (int k = 0; k < n; ++k) {
            long c = std::max(low, (low + (high - low) * k / (n - 1)) / 10 * 10);
            if (out.empty() || c != out.back()) out.push_back(c);
        }
        return out;
    }
};

// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <string>
#include <vector>

#include "sim/Simulator.h"

// Pass rate and score per level for each simulated player (a "series": a strategy with its
// power-up allowance), as a table, a CSV and an SVG chart: pass rate by level on top, and
// below it the points each player scored on the level against the points the level asks of a
// player who arrives with exactly the previous target banked.
class BalanceReport {
  public:
    struct Row {
        std::string series;
        int level = 0;
        int target = 0;
        int need = 0;  // target minus the previous level's target
        bool designed = false;
        int attempts = 0;
        int wins = 0;
        int campaigns = 0;  // campaigns that reached the level
        double passRate = 0;
        int scoreP10 = 0, scoreMedian = 0, scoreP90 = 0;
        double meanTaps = 0;
    };

    // Levels whose layout is designed (fixed colours) are shaded in the chart.
    void SetDesigned(const std::vector<bool>& designedByLevelIndex) {
        designed_ = designedByLevelIndex;
    }
    void Add(const std::string& series, const Simulator::Attempt& a);
    // A line written by Simulator::CsvLine; false when it is not one.
    bool AddCsvLine(const std::string& line);

    std::vector<std::string> Series() const { return order_; }
    std::vector<Row> Rows() const;
    std::string Table() const;
    std::string Csv() const;
    // `note`: the line under the title (what the chart's mode means for the players).
    std::string Svg(const std::string& title, const std::string& note = kClassicNote) const;
    static constexpr const char* kClassicNote =
        "Balls do not fall, so with taps only every player scores the same on a deal: lines "
        "that coincide are drawn nested, the random player's widest.";

    // "greedy-p0" reads "greedy, taps only"; "lookahead-p1" reads "lookahead, 1 power-up".
    static std::string SeriesName(const std::string& strategy, int powerUps);
    static std::string SeriesLabel(const std::string& series);

  private:
    struct Cell {
        int target = 0;
        int attempts = 0, wins = 0;
        long taps = 0;
        std::vector<int> scores;
        std::vector<uint64_t> campaigns;
    };
    int targetOf(int level) const;
    std::vector<std::string> order_;
    std::map<std::string, std::map<int, Cell>> cells_;
    std::vector<bool> designed_;
};

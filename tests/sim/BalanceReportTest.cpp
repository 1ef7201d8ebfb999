// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "sim/BalanceReport.h"

namespace {
// Feeds hand-made attempts into the report and checks the rows, CSV, table and SVG chart built
// from them. Attempts are grouped by series and level, and a series name such as "greedy-p0"
// carries both the strategy and its power-up allowance. This helper fills in the fields the
// statistics depend on; the test that reads CSV lines back sets the remaining ones itself.
Simulator::Attempt attempt(uint64_t campaign, int level, int n, int target, int score, bool won) {
    Simulator::Attempt a;
    a.campaign = campaign;
    a.level = level;
    a.attempt = n;
    a.target = target;
    a.score = score;
    a.won = won;
    a.taps = 10;
    return a;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one character after the last hit, so overlapping matches count too.
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}
}  // namespace

TEST(BalanceReportTest, PassRatesScoresAndNeedsPerLevelAndSeries) {
    BalanceReport r;
    // The first flag belongs to level 1, so this marks level 2 as designed.
    r.SetDesigned({false, true});
    // greedy: level 1 won by both campaigns, level 2 lost once, then won.
    r.Add("greedy-p0", attempt(1, 1, 1, 750, 900, true));
    r.Add("greedy-p0", attempt(2, 1, 1, 750, 1100, true));
    r.Add("greedy-p0", attempt(1, 2, 1, 1700, 400, false));
    r.Add("greedy-p0", attempt(1, 2, 2, 1700, 1000, true));
    r.Add("random-p1", attempt(1, 1, 1, 750, 2590, true));
    auto rows = r.Rows();
    // Three groups come out of five attempts: greedy level 1, greedy level 2 and random level 1,
    // in that order.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].series, "greedy-p0");
    EXPECT_EQ(rows[0].need, 750);
    EXPECT_DOUBLE_EQ(rows[0].passRate, 1.0);
    EXPECT_EQ(rows[0].campaigns, 2);
    EXPECT_EQ(rows[1].level, 2);
    // The need is what a level adds to the target before it: 1700 - 750 = 950. Level 1 has nothing
    // before it and needs its full 750.
    EXPECT_EQ(rows[1].need, 950);
    EXPECT_TRUE(rows[1].designed);
    EXPECT_DOUBLE_EQ(rows[1].passRate, 0.5);
    EXPECT_EQ(rows[1].attempts, 2);
    EXPECT_EQ(rows[1].campaigns, 1) << "a campaign reaches a level once, however often it tries";
    // With only the scores 400 and 1000, the percentiles are scores that were really made;
    // interpolating would give 460 and 940.
    EXPECT_EQ(rows[1].scoreP10, 400);
    EXPECT_EQ(rows[1].scoreP90, 1000);
    EXPECT_EQ(rows[2].series, "random-p1");

    std::string csv = r.Csv();
    // One header line and three rows.
    EXPECT_EQ(count(csv, "\n"), 4) << csv;
    EXPECT_NE(csv.find("greedy-p0,2,1700,950,1,1,2,1,0.5000,400,"), std::string::npos) << csv;
    std::string table = r.Table();
    EXPECT_NE(table.find("greedy, taps only"), std::string::npos) << table;
    EXPECT_NE(table.find("random, 1 power-up"), std::string::npos) << table;
    EXPECT_NE(table.find("2*"), std::string::npos) << "designed levels are marked\n" << table;
}

TEST(BalanceReportTest, TheChartHasALineAndABandPerSeriesAndShadesDesignedLevels) {
    BalanceReport r;
    r.SetDesigned({false, true, false});
    for (int level = 1; level <= 3; ++level) {
        r.Add("greedy-p0", attempt(1, level, 1, 1000 * level, 900 + level, true));
        r.Add("lookahead-p1", attempt(1, level, 1, 1000 * level, 2590, true));
    }
    std::string svg = r.Svg("test chart");
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // prefix.
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("test chart"), std::string::npos);
    EXPECT_EQ(count(svg, "<path"), 4) << "pass rate and median score for two series";
    EXPECT_EQ(count(svg, "<polygon"), 2) << "one score band per series";
    EXPECT_EQ(count(svg, "fill=\"#f1e8d0\""), 3) << "level 2 in both charts and the legend";
    // Two series of three levels give six dots, so only one of the two charts draws them.
    EXPECT_EQ(count(svg, "<circle"), 6);
    EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos) << "a power-up allowance is dashed";
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_NE(svg.find("Balls do not fall"), std::string::npos) << "the classic note by default";
    std::string tumble = r.Svg("test chart", "Balls fall");
    EXPECT_NE(tumble.find(">Balls fall</text>"), std::string::npos);
    EXPECT_EQ(tumble.find("Balls do not fall"), std::string::npos);
}

TEST(BalanceReportTest, AttemptLinesReadBack) {
    Simulator::Attempt a = attempt(42, 7, 2, 9770, 1234, true);
    a.banked = 8000;
    a.powerUps = 1;
    a.left = 3;
    a.seconds = 7.5;
    BalanceReport r;
    // A header or a malformed line is refused and adds no row, so the log of a run can be fed in
    // line by line.
    EXPECT_FALSE(r.AddCsvLine(Simulator::CsvHeader()));
    EXPECT_FALSE(r.AddCsvLine("greedy-p0,x,1"));
    EXPECT_TRUE(r.AddCsvLine(Simulator::CsvLine("greedy-p0", a)));
    auto rows = r.Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].level, 7);
    EXPECT_EQ(rows[0].target, 9770);
    EXPECT_EQ(rows[0].scoreMedian, 1234);
    EXPECT_EQ(rows[0].campaigns, 0) << "a second attempt does not count as reaching the level";
}

TEST(BalanceReportTest, SeriesLabels) {
    // The three cases cover the wordings of the label: no power-ups, the singular and the plural.
    EXPECT_EQ(BalanceReport::SeriesLabel(BalanceReport::SeriesName("greedy", 0)),
              "greedy, taps only");
    EXPECT_EQ(BalanceReport::SeriesLabel(BalanceReport::SeriesName("random", 1)),
              "random, 1 power-up");
    EXPECT_EQ(BalanceReport::SeriesLabel(BalanceReport::SeriesName("lookahead", 3)),
              "lookahead, 3 power-ups");
}

// SPDX-License-Identifier: MIT
#include "sim/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

namespace {
int quantile(std::vector<int> v, double q) {
    // size() - 1 is unsigned and would wrap round on an empty list.
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(std::lround(q * (v.size() - 1)))];
}

// Plain split with no quoting. An empty cell in the middle is kept but one at the end is not:
// "a,,b" gives three cells, "a,b," gives two.
std::vector<std::string> splitCsv(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, ',');) out.push_back(cell);
    return out;
}

// `f` must hold exactly one conversion, for a double. Text beyond 63 characters is cut.
std::string fmt(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// Strategy colours; a power-up allowance draws the same colour dashed.
std::string colourOf(const std::string& series) {
    // rfind with position 0 can match only at the start, so this is a prefix test and the power-up
    // suffix plays no part.
    if (series.rfind("random", 0) == 0) return "#d1495b";
    if (series.rfind("lookahead", 0) == 0) return "#2e9e6b";
    return "#2e6fd1";
}
// Players whose lines coincide (with taps only all three score the same on a deal) stay
// visible as nested lines: the random player's widest, the look-ahead's narrowest.
double widthOf(const std::string& series) {
    if (series.rfind("random", 0) == 0) return 6;
    if (series.rfind("lookahead", 0) == 0) return 2;
    return 4;
}
// Reads what follows the last "-p": "greedy-p0" is solid, "greedy-p2" dashed, and a name without
// the marker solid.
bool dashed(const std::string& series) {
    auto p = series.rfind("-p");
    return p != std::string::npos && series.substr(p + 2) != "0";
}
}  // namespace

// The "-p" joint is what SeriesLabel and dashed() split on, so the three must change together.
std::string BalanceReport::SeriesName(const std::string& strategy, int powerUps) {
    return strategy + "-p" + std::to_string(powerUps);
}

std::string BalanceReport::SeriesLabel(const std::string& series) {
    auto p = series.rfind("-p");
    if (p == std::string::npos) return series;
    // atoi gives 0 when no digits follow the marker, which then reads as taps only.
    int n = std::atoi(series.c_str() + p + 2);
    std::string name = series.substr(0, p);
    if (n == 0) return name + ", taps only";
    return name + ", " + std::to_string(n) + (n == 1 ? " power-up" : " power-ups");
}

void BalanceReport::Add(const std::string& series, const Simulator::Attempt& a) {
    // Must come before the cell lookup below, which creates the series entry. It keeps the order
    // of first appearance, which the map, sorted by name, would lose.
    if (!cells_.count(series)) order_.push_back(series);
    Cell& c = cells_[series][a.level];
    // The latest attempt's target stands for the cell; a level is expected to have the same target
    // in each attempt.
    c.target = a.target;
    ++c.attempts;
    c.wins += a.won ? 1 : 0;
    c.taps += a.taps;
    c.scores.push_back(a.score);
    // Retries carry a higher attempt number, so a campaign that needs three tries at a level adds
    // three attempts but one campaign.
    if (a.attempt == 1) c.campaigns.push_back(a.campaign);
}

// Expects exactly twelve cells, and tells the header line by its first cell. Add runs only after
// each number has been converted, so a line that fails half way leaves the report untouched.
bool BalanceReport::AddCsvLine(const std::string& line) {
    auto f = splitCsv(line);
    if (f.size() != 12 || f[0] == "series") return false;
    try {
        Simulator::Attempt a;
        a.campaign = std::stoull(f[1]);
        a.level = std::stoi(f[2]);
        a.attempt = std::stoi(f[3]);
        a.banked = std::stoi(f[4]);
        a.target = std::stoi(f[5]);
        a.score = std::stoi(f[6]);
        a.won = f[7] == "1";
        a.taps = std::stoi(f[8]);
        a.powerUps = std::stoi(f[9]);
        a.left = std::stoi(f[10]);
        a.seconds = std::stod(f[11]);
        Add(f[0], a);
        return true;
    } catch (const std::exception&) {
        // stoi, stoull and stod throw on text that is no number and on values out of range.
        return false;
    }
}

// Takes the target from the first series, by name, that has the level. This relies on the series
// having been played against the same targets.
int BalanceReport::targetOf(int level) const {
    for (auto& [series, levels] : cells_) {
        auto it = levels.find(level);
        if (it != levels.end()) return it->second.target;
    }
    // Stands for "no attempt recorded at this level"; Rows tests for it before it subtracts.
    return 0;
}

// Flattens the cells into one row per series and level: series in order of first appearance,
// levels ascending within each because the inner map is sorted. Table, Csv and Svg all start from
// these rows.
std::vector<BalanceReport::Row> BalanceReport::Rows() const {
    std::vector<Row> rows;
    for (const std::string& s : order_) {
        for (auto& [level, c] : cells_.at(s)) {
            Row r;
            r.series = s;
            r.level = level;
            r.target = c.target;
            int previous = level > 1 ? targetOf(level - 1) : 0;
            // Level 1 asks for its whole target. With targets 1000 and 3000, level 2 needs 2000;
            // if level 1 was never recorded the difference is unknown and the need stays 0.
            r.need = level == 1 || previous > 0 ? c.target - previous : 0;
            // Levels count from 1, the list from 0. A level beyond the end of the list counts as
            // not designed.
            r.designed = level - 1 < static_cast<int>(designed_.size()) && designed_[level - 1];
            r.attempts = c.attempts;
            r.wins = c.wins;
            r.campaigns = static_cast<int>(c.campaigns.size());
            // The cast keeps the division from being done in integers, where a rate below 1 would
            // become 0.
            r.passRate = c.attempts ? static_cast<double>(c.wins) / c.attempts : 0;
            r.scoreP10 = quantile(c.scores, 0.1);
            r.scoreMedian = quantile(c.scores, 0.5);
            r.scoreP90 = quantile(c.scores, 0.9);
            r.meanTaps = c.attempts ? static_cast<double>(c.taps) / c.attempts : 0;
            rows.push_back(r);
        }
    }
    return rows;
}

std::string BalanceReport::Csv() const {
    std::ostringstream out;
    // The column order here must match the order in which the loop below writes the fields.
    out << "series,level,target,need,designed,campaigns,attempts,wins,pass_rate,score_p10,score_"
           "median,score_p90,"
           "mean_taps\n";
    for (const Row& r : Rows())
        out << r.series << ',' << r.level << ',' << r.target << ',' << r.need << ','
            << (r.designed ? 1 : 0) << ',' << r.campaigns << ',' << r.attempts << ',' << r.wins
            << ',' << fmt("%.4f", r.passRate) << ',' << r.scoreP10 << ',' << r.scoreMedian << ','
            << r.scoreP90 << ',' << fmt("%.2f", r.meanTaps) << '\n';
    return out.str();
}

// Turns the rows round: one line per level, one group of columns per series. The rows are first
// indexed by series and level, so that a missing combination can be told from a real one.
std::string BalanceReport::Table() const {
    std::map<std::pair<std::string, int>, Row> byKey;
    std::set<int> levels;
    for (const Row& r : Rows()) {
        byKey[{r.series, r.level}] = r;
        levels.insert(r.level);
    }
    std::ostringstream out;
    char buf[160];
    std::snprintf(buf, sizeof buf, "%-5s %7s %6s ", "level", "target", "need");
    out << buf;
    for (const std::string& s : order_) {
        // A series cell is 28 characters wide here and in the three formats below, so a width
        // changed in one must change in all. A label longer than 26 characters is not cut and
        // pushes the rest of the line to the right.
        std::snprintf(buf, sizeof buf, "| %-26s", SeriesLabel(s).c_str());
        out << buf;
    }
    out << "\n" << std::string(20, ' ');
    for (size_t i = 0; i < order_.size(); ++i) {
        std::snprintf(buf, sizeof buf, "| %5s %6s %12s ", "pass", "tries", "median score");
        out << buf;
    }
    out << "\n";
    for (int level : levels) {
        int target = targetOf(level);
        int previous = level > 1 ? targetOf(level - 1) : 0;
        bool designed = level - 1 < static_cast<int>(designed_.size()) && designed_[level - 1];
        std::snprintf(buf, sizeof buf, "%-5s %7d %6d ",
                      (std::to_string(level) + (designed ? "*" : "")).c_str(), target,
                      target - previous);
        out << buf;
        for (const std::string& s : order_) {
            auto it = byKey.find({s, level});
            if (it == byKey.end()) {
                // This series has no attempt at the level, so dashes hold its place and later
                // columns do not shift.
                std::snprintf(buf, sizeof buf, "| %5s %6s %12s ", "-", "-", "-");
            } else {
                const Row& r = it->second;
                std::snprintf(buf, sizeof buf, "| %4.0f%% %6d %12d ", 100 * r.passRate, r.attempts,
                              r.scoreMedian);
            }
            out << buf;
        }
        out << "\n";
    }
    out << "* designed layout (fixed colours); pass = won attempts / attempts at the level\n";
    return out.str();
}

// Builds the chart as text, in painting order: SVG draws later elements over earlier ones, so the
// shaded columns come first, then the grid, the grey bars, and last the bands, lines and dots of
// each series. Positions come from the lambdas x, y1 and y2, which both charts and their labels
// share.
std::string BalanceReport::Svg(const std::string& title, const std::string& note) const {
    std::vector<Row> rows = Rows();
    // Starting at 1 keeps the logarithm and the divisions below defined when there are no rows or
    // no points.
    int maxLevel = 1, maxScore = 1;
    for (const Row& r : rows) {
        maxLevel = std::max(maxLevel, r.level);
        // The axis must hold both the upper edge of the bands and the grey bars, whichever is
        // higher.
        maxScore = std::max({maxScore, r.scoreP90, r.need});
    }
    // A round top for the score axis.
    double step = std::pow(10.0, std::floor(std::log10(maxScore)));
    // Rounds up to a multiple of the leading power of ten: 3456 has step 1000 and gives 4000,
    // while 100 stays 100.
    int scoreTop = static_cast<int>(std::ceil(maxScore / step) * step);
    // The plot is 1100 - 70 - 250 = 780 wide; the wide right margin holds the legend.
    const double W = 1100, left = 70, right = 250, plotW = W - left - right;
    const double top1 = 80, h1 = 260, top2 = top1 + h1 + 80, h2 = 260, H = top2 + h2 + 60;
    // Level 1 sits on the left edge and the last level on the right one: with 11 levels the
    // distance is 78, so level 3 is at 70 + 156 = 226. A single level is centred, which also
    // avoids a division by zero.
    auto x = [&](double level) {
        return left + (maxLevel == 1 ? plotW / 2 : (level - 1) * plotW / (maxLevel - 1));
    };
    // SVG's y grows downwards, hence 1 - rate: rate 1 is at 80, 0.75 at 145 and 0 at 340.
    auto y1 = [&](double rate) { return top1 + h1 * (1 - rate); };
    auto y2 = [&](double score) { return top2 + h2 * (1 - score / scoreTop); };
    // Distance between neighbouring levels. Columns of this width centred on their levels meet
    // without a gap.
    double slot = maxLevel > 1 ? plotW / (maxLevel - 1) : plotW;

    std::ostringstream o;
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
      << "\" viewBox=\"0 0 " << W << ' ' << H
      << "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"12\">\n";
    o << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    o << "<text x=\"" << left << "\" y=\"30\" font-size=\"18\" font-weight=\"bold\">" << title
      << "</text>\n";
    o << "<text x=\"" << left << "\" y=\"50\" fill=\"#555555\">" << note << "</text>\n";
    // Designed levels: shaded columns in both charts.
    for (int level = 1; level <= maxLevel; ++level) {
        if (!(level - 1 < static_cast<int>(designed_.size()) && designed_[level - 1])) continue;
        for (auto [t, h] : {std::pair{top1, h1}, std::pair{top2, h2}})
            o << "<rect x=\"" << fmt("%.1f", x(level) - slot / 2) << "\" y=\"" << t << "\" width=\""
              << fmt("%.1f", slot) << "\" height=\"" << h
              << "\" fill=\"#f1e8d0\" stroke=\"none\"/>\n";
    }
    // Axes and grid.
    o << "<text x=\"" << left << "\" y=\"" << top1 - 12
      << "\" font-weight=\"bold\">Pass rate (won attempts / attempts)</text>\n";
    for (int p = 0; p <= 100; p += 25) {
        o << "<line x1=\"" << left << "\" x2=\"" << left + plotW << "\" y1=\"" << y1(p / 100.0)
          << "\" y2=\"" << y1(p / 100.0) << "\" stroke=\"#dddddd\"/>\n";
        o << "<text x=\"" << left - 8 << "\" y=\"" << y1(p / 100.0) + 4 << "\" text-anchor=\"end\">"
          << p << "%</text>\n";
    }
    o << "<text x=\"" << left << "\" y=\"" << top2 - 12
      << "\" font-weight=\"bold\">Points scored on the level "
      << "(median, band 10%-90%) and points needed (grey bars)</text>\n";
    // Grid lines at the quarters of the axis: a top of 4000 gives 0, 1000, 2000, 3000 and 4000.
    for (int k = 0; k <= 4; ++k) {
        double v = scoreTop * k / 4.0;
        o << "<line x1=\"" << left << "\" x2=\"" << left + plotW << "\" y1=\"" << y2(v)
          << "\" y2=\"" << y2(v) << "\" stroke=\"#dddddd\"/>\n";
        o << "<text x=\"" << left - 8 << "\" y=\"" << y2(v) + 4 << "\" text-anchor=\"end\">"
          << static_cast<long>(v) << "</text>\n";
    }
    // Thins out the labels so that they do not run together: 30 levels are labelled 1, 5, 10 and
    // so on up to 30.
    int tick = maxLevel <= 20 ? 1 : maxLevel <= 50 ? 5 : 10;
    for (int level = 1; level <= maxLevel; ++level) {
        if (level != 1 && level % tick != 0) continue;
        for (double b : {top1 + h1, top2 + h2})
            o << "<text x=\"" << fmt("%.1f", x(level)) << "\" y=\"" << b + 16
              << "\" text-anchor=\"middle\">" << level << "</text>\n";
    }
    o << "<text x=\"" << left + plotW / 2 << "\" y=\"" << top2 + h2 + 38
      << "\" text-anchor=\"middle\">level</text>\n";
    // Points needed: the same for every series.
    std::set<int> drawn;
    for (const Row& r : rows) {
        // `rows` repeats a level for each series that reached it; insert reports false from the
        // second time on, so each bar is drawn once. A need of 0 or less has no bar, as a
        // rectangle cannot have a negative height.
        if (!drawn.insert(r.level).second || r.need <= 0) continue;
        double bw = slot * 0.6;
        o << "<rect x=\"" << fmt("%.1f", x(r.level) - bw / 2) << "\" y=\""
          << fmt("%.1f", y2(r.need)) << "\" width=\"" << fmt("%.1f", bw) << "\" height=\""
          << fmt("%.1f", top2 + h2 - y2(r.need))
          << "\" fill=\"#c9c9c9\" stroke=\"none\"><title>level " << r.level << ": " << r.need
          << " points needed with the previous target banked</title></rect>\n";
    }
    // One line per series in each chart.
    double legendY = top1 + 10;
    for (const std::string& s : order_) {
        // Points into `rows`, which must not change while these pointers are in use. The levels
        // are already ascending, as the paths need.
        std::vector<const Row*> mine;
        for (const Row& r : rows)
            if (r.series == s) mine.push_back(&r);
        std::string colour = colourOf(s);
        std::string dash = dashed(s) ? " stroke-dasharray=\"6 4\"" : "";
        std::ostringstream pass, band, median;
        // A path starts with M (move) and goes on with L (line); tellp shows whether a point has
        // been written yet.
        for (const Row* r : mine)
            pass << (pass.tellp() > 0 ? " L" : "M") << fmt("%.1f", x(r->level)) << ','
                 << fmt("%.1f", y1(r->passRate));
        // The band's outline runs left to right along the 90% scores, then back along the 10%
        // ones. Without the reversal the polygon would cross itself.
        for (const Row* r : mine)
            band << fmt("%.1f", x(r->level)) << ',' << fmt("%.1f", y2(r->scoreP90)) << ' ';
        for (auto it = mine.rbegin(); it != mine.rend(); ++it)
            band << fmt("%.1f", x((*it)->level)) << ',' << fmt("%.1f", y2((*it)->scoreP10)) << ' ';
        for (const Row* r : mine)
            median << (median.tellp() > 0 ? " L" : "M") << fmt("%.1f", x(r->level)) << ','
                   << fmt("%.1f", y2(r->scoreMedian));
        // Nearly transparent, so that overlapping bands and the bars below remain visible.
        o << "<polygon points=\"" << band.str() << "\" fill=\"" << colour
          << "\" fill-opacity=\"0.12\" stroke=\"none\"/>\n";
        // Paths rather than polylines: some renderers close a polyline.
        o << "<path d=\"" << median.str() << "\" fill=\"none\" stroke=\"" << colour
          << "\" stroke-width=\"" << widthOf(s) * 0.75 << "\"" << dash << "/>\n";
        o << "<path d=\"" << pass.str() << "\" fill=\"none\" stroke=\"" << colour
          << "\" stroke-width=\"" << widthOf(s) << "\"" << dash << "/>\n";
        // The dots keep a series with a single level visible, since its path has no length. Their
        // title elements serve as tooltips.
        for (const Row* r : mine)
            o << "<circle cx=\"" << fmt("%.1f", x(r->level)) << "\" cy=\""
              << fmt("%.1f", y1(r->passRate)) << "\" r=\"3.5\" fill=\"" << colour << "\"><title>"
              << SeriesLabel(s) << ", level " << r->level << ": " << fmt("%.0f", 100 * r->passRate)
              << "% of " << r->attempts << " attempts, median " << r->scoreMedian
              << " points</title></circle>\n";
        o << "<line x1=\"" << left + plotW + 20 << "\" x2=\"" << left + plotW + 50 << "\" y1=\""
          << legendY << "\" y2=\"" << legendY << "\" stroke=\"" << colour << "\" stroke-width=\""
          << widthOf(s) << "\"" << dash << "/>\n";
        o << "<text x=\"" << left + plotW + 58 << "\" y=\"" << legendY + 4 << "\">"
          << SeriesLabel(s) << "</text>\n";
        // The next legend entry goes 20 lower; the two keys after the loop carry on from here,
        // below however many series there are.
        legendY += 20;
    }
    o << "<rect x=\"" << left + plotW + 20 << "\" y=\"" << legendY - 6
      << "\" width=\"30\" height=\"12\" "
      << "fill=\"#f1e8d0\" stroke=\"none\"/>\n<text x=\"" << left + plotW + 58 << "\" y=\""
      << legendY + 4 << "\">designed layout</text>\n";
    legendY += 20;
    o << "<rect x=\"" << left + plotW + 20 << "\" y=\"" << legendY - 6
      << "\" width=\"30\" height=\"12\" "
      << "fill=\"#c9c9c9\" stroke=\"none\"/>\n<text x=\"" << left + plotW + 58 << "\" y=\""
      << legendY + 4 << "\">points needed</text>\n";
    o << "</svg>\n";
    return o.str();
}

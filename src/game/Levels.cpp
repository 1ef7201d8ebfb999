// SPDX-License-Identifier: MIT
#include "game/Levels.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace {
// Splits one line at its commas and trims spaces around each cell. Quotes have no special meaning,
// so a cell cannot contain a comma.
std::vector<std::string> splitCells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream ss(line);
    while (std::getline(ss, cell, ',')) {
        while (!cell.empty() && (cell.back() == '\r' || cell.back() == ' ')) cell.pop_back();
        size_t start = cell.find_first_not_of(' ');
        cells.push_back(start == std::string::npos ? std::string() : cell.substr(start));
    }
    // getline yields nothing after a final comma, so the last empty cell is added by hand: "a,b,"
    // gives three cells.
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
}

// Parses a whole cell as a number within lo to hi. The check is done on the 64-bit value, before
// the cast could cut it down. The message starts with `where`, so the reader can find the cell.
int32_t toInt(const std::string& s, const std::string& where, int64_t lo = INT32_MIN,
              int64_t hi = INT32_MAX) {
    long long v = 0;
    try {
        size_t used = 0;
        v = std::stoll(s, &used);
        // stoll stops at the first character it cannot use, so "12x" or "1.5" would pass as 12 or
        // 1 without this check. An empty cell makes stoll itself throw.
        if (used != s.size()) throw std::invalid_argument(s);
    } catch (const std::exception&) {
        throw std::runtime_error(where + ": '" + s + "' is not a whole number");
    }
    if (v < lo || v > hi)
        throw std::runtime_error(where + ": " + s + " is out of range (" + std::to_string(lo) +
                                 " to " + std::to_string(hi) + ")");
    return static_cast<int32_t>(v);
}
}  // namespace

// Goes through the text once: the first line that is neither blank nor a comment must be the
// header, and each later one becomes a row. The first bad line throws, so a caller gets a complete
// table or none.
std::shared_ptr<Levels> Levels::FromCsv(const std::string& text, const std::string& source,
                                        Rows rows) {
    static const char* kColumns[] = {"level", "target_score", "random_ball", "prefab_name", "rate0",
                                     "rate1", "rate2",        "rate3",       "rate4"};
    auto table = std::make_shared<Levels>();
    table->SheetName = source;
    // dataArray is an optional, and push_back below needs it to hold a vector.
    table->dataArray.emplace();
    // A byte-order mark from a spreadsheet export is not part of the first header name.
    std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    std::string line;
    int lineNo = 0;
    bool header = false;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in an editor.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto cells = splitCells(line);
        if (!header) {
            // Only the first nine header cells are compared, in this fixed order, because the rows
            // are read by position. Data rows must have exactly nine.
            for (int i = 0; i < 9; ++i)
                if (i >= static_cast<int>(cells.size()) || cells[i] != kColumns[i])
                    throw std::runtime_error(source + " line " + std::to_string(lineNo) +
                                             ": the header must be level,target_score,random_ball,"
                                             "prefab_name,rate0,rate1,rate2,rate3,rate4");
            header = true;
            continue;
        }
        if (cells.size() != 9)
            throw std::runtime_error(source + " line " + std::to_string(lineNo) +
                                     ": expected 9 cells, found " + std::to_string(cells.size()));
        auto where = [&](int col) {
            return source + " line " + std::to_string(lineNo) + ", column " + kColumns[col];
        };
        auto row = std::make_shared<LevelsData>();
        row->SetLevel(toInt(cells[0], where(0)));
        // The lower bound of 0 rejects a negative target.
        row->SetTarget_Score(toInt(cells[1], where(1), 0));
        row->SetRandom_Ball(toInt(cells[2], where(2)));
        row->SetPrefab_Name(cells[3]);
        // A rate is a share of the board in percent; more would overflow the ball counts.
        row->SetRate0(toInt(cells[4], where(4), 0, 100));
        row->SetRate1(toInt(cells[5], where(5), 0, 100));
        row->SetRate2(toInt(cells[6], where(6), 0, 100));
        row->SetRate3(toInt(cells[7], where(7), 0, 100));
        row->SetRate4(toInt(cells[8], where(8), 0, 100));
        if (rows == Rows::DealtFromRates) {
            int dealt = 0;
            // Each colour is rounded down on its own: with 72 balls a rate of 1 gives 72 / 100 = 0
            // and a rate of 2 gives 144 / 100 = 1. Five rates of 1 therefore deal nothing and are
            // refused.
            for (int c = 4; c < 9; ++c)
                dealt += GameManager::BallsCount * toInt(cells[c], where(c)) / 100;
            if (dealt == 0)
                throw std::runtime_error(source + " line " + std::to_string(lineNo) +
                                         ": the rates " + cells[4] + "," + cells[5] + "," +
                                         cells[6] + "," + cells[7] + "," + cells[8] +
                                         " deal no ball; a level needs a rate of 2 or more");
        }
        table->dataArray->push_back(row);
    }
    if (!header)
        throw std::runtime_error(source +
                                 " is empty: it needs the header level,target_score,random_ball,"
                                 "prefab_name,rate0,rate1,rate2,rate3,rate4 and one line a level");
    // A table returned from here has at least one row, so an empty one means that loading failed.
    if (table->dataArray->empty()) throw std::runtime_error(source + " has a header and no levels");
    return table;
}

std::string Levels::FileName() const {
    // Drops the folders and adds ".csv" only when there is no extension: "data/tumble_levels"
    // becomes "tumble_levels.csv", while "levels.txt" keeps its name. A table without a name gives
    // "levels.csv".
    std::filesystem::path p(SheetName.empty() ? "levels" : SheetName);
    if (!p.has_extension()) p += ".csv";
    return p.filename().string();
}

// Neither a failed read nor a parse error leaves this function as an exception; both end in an
// empty table, never null. Callers find out from count() being 0.
std::shared_ptr<Levels> Levels::Load(const std::string& resourcePath, Rows rows) {
    std::optional<std::string> text;
    std::string file = resourcePath;
    try {
        // Uses the resolved path for messages when there is one, otherwise the path as it was
        // asked for.
        if (auto p = Resources::Resolve(resourcePath, {".csv", ".txt", ""})) file = p->string();
        text = Resources::LoadText(resourcePath);
    } catch (const std::exception& e) {
        Log::Error(std::string("level table cannot be read: ") + e.what());
    }
    if (!text) {
        Log::Error("level table '" + resourcePath + "' not found under " +
                   Resources::Root().string());
        auto empty = std::make_shared<Levels>();
        empty->SheetName = file;
        empty->dataArray.emplace();
        return empty;
    }
    try {
        // One bad line discards the whole table, since FromCsv throws before returning any rows.
        return FromCsv(*text, file, rows);
    } catch (const std::exception& e) {
        Log::Error(std::string("level table is broken: ") + e.what());
        auto empty = std::make_shared<Levels>();
        empty->SheetName = file;
        empty->dataArray.emplace();
        return empty;
    }
}

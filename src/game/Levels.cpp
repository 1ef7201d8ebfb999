#include "game/Levels.h"

#include <sstream>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace {
std::vector<std::string> splitCells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream ss(line);
    while (std::getline(ss, cell, ',')) {
        while (!cell.empty() && (cell.back() == '\r' || cell.back() == ' ')) cell.pop_back();
        size_t start = cell.find_first_not_of(' ');
        cells.push_back(start == std::string::npos ? std::string() : cell.substr(start));
    }
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
}

int32_t toInt(const std::string& s, const std::string& where) {
    try {
        size_t used = 0;
        long v = std::stol(s, &used);
        if (used != s.size() || v < INT32_MIN || v > INT32_MAX) throw std::out_of_range(s);
        return static_cast<int32_t>(v);
    } catch (const std::exception&) {
        throw std::runtime_error(where + ": '" + s + "' is not a whole number");
    }
}
}  // namespace

std::shared_ptr<Levels> Levels::FromCsv(const std::string& text, const std::string& source) {
    static const char* kColumns[] = {"level", "target_score", "random_ball", "prefab_name", "rate0",
                                     "rate1", "rate2",        "rate3",       "rate4"};
    auto table = std::make_shared<Levels>();
    table->SheetName = source;
    table->dataArray.emplace();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool header = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto cells = splitCells(line);
        if (!header) {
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
        std::string where = source + " line " + std::to_string(lineNo);
        auto row = std::make_shared<LevelsData>();
        row->SetLevel(toInt(cells[0], where + " level"));
        row->SetTarget_Score(toInt(cells[1], where + " target_score"));
        row->SetRandom_Ball(toInt(cells[2], where + " random_ball"));
        row->SetPrefab_Name(cells[3]);
        row->SetRate0(toInt(cells[4], where + " rate0"));
        row->SetRate1(toInt(cells[5], where + " rate1"));
        row->SetRate2(toInt(cells[6], where + " rate2"));
        row->SetRate3(toInt(cells[7], where + " rate3"));
        row->SetRate4(toInt(cells[8], where + " rate4"));
        table->dataArray->push_back(row);
    }
    return table;
}

std::shared_ptr<Levels> Levels::Load(const std::string& resourcePath) {
    auto text = Resources::LoadText(resourcePath);
    if (!text) {
        Log::Error("level table '" + resourcePath + "' not found under " +
                   Resources::Root().string());
        auto empty = std::make_shared<Levels>();
        empty->dataArray.emplace();
        return empty;
    }
    try {
        return FromCsv(*text, resourcePath);
    } catch (const std::exception& e) {
        Log::Error(std::string("level table is broken: ") + e.what());
        auto empty = std::make_shared<Levels>();
        empty->dataArray.emplace();
        return empty;
    }
}

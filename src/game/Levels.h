// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/LevelsData.h"

// The level table asset: rows in level order, read from a CSV text resource with the header
// level,target_score,random_ball,prefab_name,rate0,rate1,rate2,rate3,rate4.
class Levels {
  public:
    std::string SheetName;
    std::string WorksheetName;
    std::optional<std::vector<std::shared_ptr<LevelsData>>> dataArray;

    // A missing table is replaced by an empty one on activation; an existing one is kept.
    void OnEnable() {
        if (!dataArray) dataArray.emplace();
    }
    int count() const { return dataArray ? static_cast<int>(dataArray->size()) : 0; }

    // Parses the table; throws std::runtime_error naming the line and column on bad data.
    static std::shared_ptr<Levels> FromCsv(const std::string& text, const std::string& source);
    // Loads a text resource; a missing or broken table is reported in the log and gives an
    // empty table.
    static std::shared_ptr<Levels> Load(const std::string& resourcePath);
};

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

    // What every row must hold beyond its cells' ranges. Classic levels may take their colours
    // from a designed layout, rates all 0; Tumble deals every ball from the rates, so a row
    // whose rates deal none would be an empty jar, won with no tap.
    enum class Rows { Any, DealtFromRates };

    // Parses the table; throws std::runtime_error naming the line and column on bad data.
    static std::shared_ptr<Levels> FromCsv(const std::string& text, const std::string& source,
                                           Rows rows = Rows::Any);
    // Loads a text resource; a missing or broken table is reported in the log and gives an
    // empty table, named after the file (its SheetName) so that messages point at it.
    static std::shared_ptr<Levels> Load(const std::string& resourcePath, Rows rows = Rows::Any);
    // The file a table came from, as the player finds it in the assets ("tumble_levels.csv").
    std::string FileName() const;
};

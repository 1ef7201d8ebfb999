// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>

// One row of the level table.
class LevelsData {
  public:
    int32_t Level() const { return level; }
    // The setters store what they are given; the ranges are checked in Levels::FromCsv, so values
    // set elsewhere are not checked.
    void SetLevel(int32_t v) { level = v; }
    int32_t Target_Score() const { return target_score; }
    void SetTarget_Score(int32_t v) { target_score = v; }
    int32_t Random_Ball() const { return random_ball; }
    void SetRandom_Ball(int32_t v) { random_ball = v; }
    const std::string& Prefab_Name() const { return prefab_name; }
    void SetPrefab_Name(std::string v) { prefab_name = std::move(v); }
    int32_t Rate0() const { return rate0; }
    void SetRate0(int32_t v) { rate0 = v; }
    int32_t Rate1() const { return rate1; }
    void SetRate1(int32_t v) { rate1 = v; }
    int32_t Rate2() const { return rate2; }
    void SetRate2(int32_t v) { rate2 = v; }
    int32_t Rate3() const { return rate3; }
    void SetRate3(int32_t v) { rate3 = v; }
    int32_t Rate4() const { return rate4; }
    void SetRate4(int32_t v) { rate4 = v; }

    // A separate copy, so GameManager::LevelFrom can change the number and target of a repeated
    // level without touching the table's row.
    std::shared_ptr<LevelsData> Clone() const { return std::make_shared<LevelsData>(*this); }

  private:
    int32_t level = 0;
    int32_t target_score = 0;
    int32_t random_ball = 0;
    std::string prefab_name;
    // Percent of the board for one colour, 0 to 100 when read from a table: 25 of 72 balls is 18.
    // Nothing requires the five to add up to 100.
    int32_t rate0 = 0;
    int32_t rate1 = 0;
    int32_t rate2 = 0;
    int32_t rate3 = 0;
    int32_t rate4 = 0;
};

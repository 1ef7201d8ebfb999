// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "sim/BoardModel.h"

// Balls on a grid 1 unit apart from a picture of rows (digits are colours, '.' is empty);
// side by side touch, diagonals do not.
inline BoardModel boardFromRows(const std::vector<std::string>& rows) {
    std::vector<BoardModel::Ball> balls;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] != '.')
                balls.push_back(
                    {rows[r][c] - '0', {static_cast<float>(c), -static_cast<float>(r)}});
    return BoardModel::FromPositions(balls, 1.2f);
}

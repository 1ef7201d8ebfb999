// SPDX-License-Identifier: MIT
// The level table on arbitrary text: it parses or throws std::runtime_error, nothing else. A
// parsed table has rows, and every value the game computes from a row stays in range.
#include <stdexcept>

#include "FuzzSupport.h"
#include "game/GameManager.h"
#include "game/Levels.h"
#include "game/PanelGame.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    fuzz::Quiet();
    std::string text = fuzz::Text(data, size);
    try {
        auto table = Levels::FromCsv(text, "fuzz.csv");
        if (!table || !table->dataArray || table->dataArray->empty())
            fuzz::Fail("a parsed table without rows");
        for (auto& row : *table->dataArray) {
            if (!row) fuzz::Fail("a null row");
            if (row->Target_Score() < 0) fuzz::Fail("a negative target");
            for (int c = 0; c < 5; ++c) {
                int n = PanelGame::getLevelBallCount(*row, c);
                if (n < 0 || n > GameManager::BallsCount) fuzz::Fail("a ball count out of range");
            }
        }
    } catch (const std::runtime_error&) {
        // a broken table is reported, which is the expected answer to most inputs
    }
    // Tumble's rules: every row it takes deals at least one ball into the jar.
    try {
        auto table = Levels::FromCsv(text, "fuzz.csv", Levels::Rows::DealtFromRates);
        for (auto& row : *table->dataArray) {
            int dealt = 0;
            for (int c = 0; c < 5; ++c) dealt += PanelGame::getLevelBallCount(*row, c);
            if (dealt == 0) fuzz::Fail("a Tumble row that deals no ball");
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}

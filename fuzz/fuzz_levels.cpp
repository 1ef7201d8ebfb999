// The level table on arbitrary text: it parses or throws std::runtime_error, nothing else.
#include <stdexcept>

#include "FuzzSupport.h"
#include "game/Levels.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    fuzz::Quiet();
    std::string text = fuzz::Text(data, size);
    try {
        auto table = Levels::FromCsv(text, "fuzz.csv");
        if (!table || !table->dataArray) fuzz::Fail("a parsed table without rows");
        for (auto& row : *table->dataArray)
            if (!row) fuzz::Fail("a null row");
    } catch (const std::runtime_error&) {
        // a broken table is reported, which is the expected answer to most inputs
    }
    return 0;
}

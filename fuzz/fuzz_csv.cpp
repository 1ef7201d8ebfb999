// SPDX-License-Identifier: MIT
// The CSV reader on arbitrary text: the cutting steps directly, and the whole read of a
// resource file (byte-order mark, NUL check, keyed rows) through a scratch assets root.
#include <fstream>

#include "FuzzSupport.h"
#include "localisation/CSVReader.h"
#include "platform/core/Resources.h"

namespace {
std::string join(const std::vector<std::string>& parts, const std::string& sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    fuzz::Quiet();
    std::string text = fuzz::Text(data, size);

    // Cutting a line into cells only removes the separating commas.
    auto cells = CSVReader::SplitCells(text);
    if (join(cells, ",") != text) fuzz::Fail("cells do not join back into the line");
    for (auto& c : cells)
        if (CSVReader::CleanCell(c).find('\\') != std::string::npos)
            fuzz::Fail("a cleaned cell kept a backslash");

    CSVReader::ResetForTests();
    auto rows = CSVReader::ParseText(text);
    for (auto& row : rows)
        if (row.size() > CSVReader::header.size())
            fuzz::Fail("a row has more columns than the header");

    static const bool rootSet = [] {
        Resources::SetRoot(fuzz::Scratch());
        return true;
    }();
    (void)rootSet;
    {
        std::ofstream out(fuzz::Scratch() / "table.csv", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    Resources::ClearCache();
    CSVReader::ResetForTests();
    auto table = CSVReader::ReadDict("table");
    for (auto& [key, row] : table)
        if (!row.count("key")) fuzz::Fail("a keyed row without its key column");
    return 0;
}

// SPDX-License-Identifier: MIT
#include "localisation/CSVReader.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>

#include "platform/core/ProcessState.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

CP_REGISTER_RESET(CSVReader, &CSVReader::ResetForTests);

std::vector<std::string> CSVReader::header;
std::vector<std::string> CSVReader::language;

namespace {
std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Characters stripped from both ends of a cell.
constexpr char TRIM_CHARS[] = {'"'};

bool isTrimChar(char c) {
    return std::find(std::begin(TRIM_CHARS), std::end(TRIM_CHARS), c) != std::end(TRIM_CHARS);
}

std::string trimQuotes(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isTrimChar(s[b])) ++b;
    while (e > b && isTrimChar(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string removeBackslashes(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\\'), s.end());
    return s;
}

// Steps (a) and (b) of cleaning a cell: what the header and "language" tests look at.
std::string bareCell(const std::string& cell) {
    return removeBackslashes(trimQuotes(cell));
}

std::optional<std::string> loadTableText(const std::string& file) {
    std::optional<std::string> text;
    try {
        text = Resources::LoadText(file);
    } catch (const std::exception& e) {
        Log::Error("table '" + file + "' cannot be read: " + e.what());
        return std::nullopt;
    }
    if (!text) {
        Log::Error("table '" + file + "' not found under " + Resources::Root().string() +
                   " (expected a .csv text file)");
        return std::nullopt;
    }
    if (text->find('\0') != std::string::npos) {
        Log::Error("table '" + file + "' is not a text file");
        return std::nullopt;
    }
    // Editors on some systems put a byte-order mark first; it would hide the header's "key".
    if (text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
    return text;
}
}  // namespace

std::vector<std::string> CSVReader::SplitLines(const std::string& text) {
    // Leftmost match of "\r\n|\n\r": at each position a CR LF or LF CR pair ends the line and
    // the scan goes on after the pair, so "\r\n\r" is one break and a lone "\r".
    std::vector<std::string> lines;
    size_t start = 0, i = 0;
    while (i + 1 < text.size()) {
        char a = text[i], b = text[i + 1];
        if ((a == '\r' && b == '\n') || (a == '\n' && b == '\r')) {
            lines.push_back(text.substr(start, i - start));
            i += 2;
            start = i;
        } else {
            ++i;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> CSVReader::SplitCells(const std::string& line) {
    // A comma separates cells when an even number of quote characters follows it up to the
    // end of the line, which is exactly what the look-ahead of SPLIT_RE accepts. Counting the
    // quotes once makes this linear, where a backtracking engine is quadratic or worse and can
    // exhaust the stack on long lines.
    size_t quotesAfter = static_cast<size_t>(std::count(line.begin(), line.end(), '"'));
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            --quotesAfter;
        } else if (c == ',' && quotesAfter % 2 == 0) {
            cells.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    cells.push_back(line.substr(start));
    return cells;
}

std::string CSVReader::CleanCell(const std::string& cell) {
    std::string s = bareCell(cell);
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        out.push_back(s[i]);
        if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
    }
    return out;
}

std::vector<CSVReader::Row> CSVReader::ParseText(const std::string& text) {
    std::vector<Row> result;
    std::vector<std::string> lines = SplitLines(text);
    if (lines.size() < 2) return result;

    size_t headerLine = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> cells = SplitCells(lowerAscii(lines[i]));
        if (bareCell(cells[0]) == "key") {
            header = std::move(cells);
            headerLine = i;
            break;
        }
    }
    // Without a header row there are no rows, whatever an earlier read left in `header`.
    if (header.empty() || headerLine == lines.size()) return result;

    for (size_t i = headerLine; i < lines.size(); ++i) {
        std::vector<std::string> cells = SplitCells(lines[i]);
        if (bareCell(cells[0]) == "language") language = cells;
        Row row;
        size_t width = std::min(header.size(), cells.size());
        for (size_t k = 0; k < width; ++k) row[header[k]] = CleanCell(cells[k]);
        result.push_back(std::move(row));
    }
    return result;
}

std::vector<CSVReader::Row> CSVReader::Read(const std::string& file) {
    std::optional<std::string> text = loadTableText(file);
    if (!text) return {};
    std::vector<Row> rows = ParseText(*text);
    // The header is among the rows; a table with nothing else would show raw keys everywhere.
    size_t data = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        auto it = rows[i].find("key");
        data += it != rows[i].end() && !it->second.empty();
    }
    if (data == 0) {
        std::string name = file;
        try {
            if (auto p = Resources::Resolve(file, {".csv", ".txt", ".json", ""}))
                name = p->string();
        } catch (const std::exception&) {
        }
        std::string what = text->find_first_not_of(" \t\r\n") == std::string::npos ? "is empty"
                           : rows.empty() ? "has no header row whose first cell is key"
                                          : "has a header and no rows";
        bool loneEnds = text->find('\n') != std::string::npos &&
                        text->find("\r\n") == std::string::npos &&
                        text->find("\n\r") == std::string::npos;
        Log::Error(
            "table '" + name + "' " + what + (loneEnds ? " as read" : "") +
            ": every line, the header's too, must end in CR LF or LF CR" +
            (loneEnds ? " (this file's lines end in LF alone, so it reads as one line)" : ""));
    }
    return rows;
}

CSVReader::Table CSVReader::ReadDict(const std::string& file) {
    Table table;
    std::vector<Row> rows = Read(file);
    int keyless = 0;
    for (Row& row : rows) {
        auto it = row.find("key");
        if (it == row.end()) {
            ++keyless;
            continue;
        }
        std::string key = it->second;
        std::string lower = lowerAscii(key);
        if (table.count(lower)) Log::Error("Key:" + key + " Exist");
        table[lower] = std::move(row);
    }
    if (keyless > 0)
        Log::Error("table '" + file + "': " + std::to_string(keyless) +
                   " rows have no \"key\" column (write the header's first cell as key, without "
                   "quotes); they are left out");
    return table;
}

void CSVReader::ResetForTests() {
    header.clear();
    language.clear();
}

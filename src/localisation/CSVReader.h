// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <string>
#include <vector>

// Reads a comma-separated text resource into rows, or into rows keyed by their "key" column.
// Class-level only. Besides the rows, every read leaves the table's header row (`header`) and
// its "language" row (`language`) behind for the language lookup and the language picker.
//
// Format: lines end at CR LF or LF CR (a lone CR or LF is part of the line); cells are cut at
// commas outside double-quoted stretches; the header row is the first line whose first cell
// reads "key" in any letter case; cell values lose their surrounding quotes and every
// backslash, and a doubled quote becomes one.
class CSVReader {
  public:
    // Column name -> cell text. Columns beyond a short row are absent, not empty.
    using Row = std::map<std::string, std::string>;
    // Lower-cased key -> row.
    using Table = std::map<std::string, Row>;

    // The patterns the two cutting steps implement, kept as the reference their linear scans
    // are tested against.
    static constexpr const char* SPLIT_RE = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";
    static constexpr const char* LINE_SPLIT_RE = "\r\n|\n\r";

    // Rows of the text resource at `file`, beginning with the header row itself. A missing or
    // unreadable resource is logged as an error naming the path and gives no rows.
    static std::vector<Row> Read(const std::string& file);
    // The rows of `Read` by lower-cased "key"; a repeated key is logged and the later row wins.
    static Table ReadDict(const std::string& file);

    // Header cells of the last table read, lower-cased, otherwise as split.
    static std::vector<std::string> header;
    // Cells of the last row read whose first cell is "language", exactly as split.
    static std::vector<std::string> language;

    // The cutting and cleaning steps, one by one.
    static std::vector<std::string> SplitLines(const std::string& text);
    static std::vector<std::string> SplitCells(const std::string& line);
    static std::string CleanCell(const std::string& cell);
    static std::vector<Row> ParseText(const std::string& text);

    // Forgets `header` and `language`. They are class-level and would otherwise carry one
    // test's table (or an earlier world's) into the next.
    static void ResetForTests();
};

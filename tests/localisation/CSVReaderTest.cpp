// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>

#include "localisation/CSVReader.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace fs = std::filesystem;

namespace {
// The pattern's own splits: every match cuts, empty pieces (also a trailing one) kept.
std::vector<std::string> regexSplit(const std::string& s, const std::regex& re) {
    // The reference for the comparisons below: start is the end of the last match, and the text
    // between two matches becomes a piece, even when it is empty.
    std::vector<std::string> out;
    size_t start = 0;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator();
         ++it) {
        size_t pos = static_cast<size_t>(it->position(0));
        out.push_back(s.substr(start, pos - start));
        start = pos + static_cast<size_t>(it->length(0));
    }
    // Added even when nothing is left, so "a," gives "a" and an empty piece.
    out.push_back(s.substr(start));
    return out;
}
}  // namespace

// Tests read real files through Resources, from a temporary folder that carries the test's name so
// that tests do not share one. CSVReader keeps header and language in static members, which would
// leak from one test into the next, so they are reset on both sides.
class CSVReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Saved before the switch, because the root is shared by the whole process and TearDown
        // has to put it back.
        oldRoot_ = Resources::Root();
        dir_ = fs::temp_directory_path() /
               ("cp_csv_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        Resources::SetRoot(dir_);
        CSVReader::ResetForTests();
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot_);
        fs::remove_all(dir_);
        CSVReader::ResetForTests();
    }
    void write(const std::string& name, const std::string& text) {
        // Binary mode keeps the line endings exactly as given; text mode on Windows would turn LF
        // into CR LF and change what is tested. The temporary stream closes at the end of the
        // statement, so the file is complete before it is read.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::vector<CSVReader::Row> read(const std::string& text) {
        // The same file is overwritten on every call, and Read takes its name without the
        // extension.
        write("t.csv", text);
        return CSVReader::Read("t");
    }

    fs::path oldRoot_;
    fs::path dir_;
};

TEST_F(CSVReaderTest, CellSplitMatchesThePatternOnTableOfCases) {
    const std::regex re(CSVReader::SPLIT_RE);
    // A comma cuts when an even number of quotes follows it. In "a,b with its single quote in
    // front, none follows and the comma cuts; in a,"b one follows and it does not.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {""}},
        {",", {"", ""}},
        {"a,b,c", {"a", "b", "c"}},
        {"\"a, b\",c", {"\"a, b\"", "c"}},
        {"a,\"b,c\"", {"a", "\"b,c\""}},
        {"\"x\"\"y, z\"\"\",w", {"\"x\"\"y, z\"\"\"", "w"}},
        {"a,\"b", {"a,\"b"}},  // an unbalanced quote keeps the comma before it
        {"\"a,b", {"\"a", "b"}},
        {"a,,b,", {"a", "", "b", ""}},
    };
    // The written expectation pins the meaning, and the comparison with the pattern shows that the
    // hand-made splitter and SPLIT_RE agree.
    for (auto& [line, want] : cases) {
        EXPECT_EQ(CSVReader::SplitCells(line), want) << "line: " << line;
        EXPECT_EQ(CSVReader::SplitCells(line), regexSplit(line, re)) << "line: " << line;
    }
}

TEST_F(CSVReaderTest, CellSplitMatchesThePatternOnRandomLines) {
    const std::regex re(CSVReader::SPLIT_RE);
    std::mt19937 rng(12345);
    // With three characters, lines of 0 to 12 are dense in commas and quotes, including unbalanced
    // ones. The fixed seed makes a failure repeatable.
    const char alphabet[] = {'a', ',', '"'};
    for (int n = 0; n < 5000; ++n) {
        std::string line(rng() % 13, ' ');
        for (char& c : line) c = alphabet[rng() % 3];
        ASSERT_EQ(CSVReader::SplitCells(line), regexSplit(line, re)) << "line: " << line;
    }
}

TEST_F(CSVReaderTest, LineSplitMatchesThePatternOnRandomTexts) {
    const std::regex re(CSVReader::LINE_SPLIT_RE);
    std::mt19937 rng(777);
    // One letter and both break characters give CR LF, LF CR, lone and doubled breaks in many
    // mixtures.
    const char alphabet[] = {'a', '\r', '\n'};
    for (int n = 0; n < 3000; ++n) {
        std::string text(rng() % 13, ' ');
        for (char& c : text) c = alphabet[rng() % 3];
        ASSERT_EQ(CSVReader::SplitLines(text), regexSplit(text, re));
    }
}

TEST_F(CSVReaderTest, LongLineSplitsInLinearTime) {
    // A line the recursive regex engine cannot take: 200000 characters of quoted cells.
    std::string line;
    for (int i = 0; i < 20000; ++i) line += "\"a,b\",cd,";
    auto t0 = std::chrono::steady_clock::now();
    auto cells = CSVReader::SplitCells(line);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    // Each of the 20000 rounds adds two cells, and the comma at the very end adds an empty one:
    // 40001.
    EXPECT_EQ(cells.size(), 40001u);
    EXPECT_EQ(cells[0], "\"a,b\"");
    EXPECT_EQ(cells[1], "cd");
    // Recounting the quotes behind each of the 60000 commas would take billions of steps, so this
    // generous limit still catches a quadratic splitter.
    EXPECT_LT(ms, 1000);
}

TEST_F(CSVReaderTest, BareLineFeedsMakeOneLineAndNoRows) {
    // LF alone does not break a line, so the text is one line, and a single line gives no rows.
    EXPECT_TRUE(read("key,english\nhello,Hello\n").empty());
}

TEST_F(CSVReaderTest, HeaderAloneNeedsALineBreakToYieldRows) {
    EXPECT_TRUE(read("key,english").empty());
    auto rows = read("key,english\r\n");
    // The break leaves two lines, the header and an empty one. The header line is itself returned
    // as row 0.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("key"), "key");
    EXPECT_EQ(rows[0].at("english"), "english");
    EXPECT_EQ(rows[1].at("key"), "");
    EXPECT_EQ(rows[1].count("english"), 0u);  // the empty line has one cell only
}

TEST_F(CSVReaderTest, LinesAboveTheHeaderAreSkippedAndItsCaseIsFree) {
    for (std::string key : {"key", "Key", "KEY", "\"KEY\""}) {
        // The text uses CR LF and LF CR side by side. The two lines above the header give no rows,
        // which leaves the header, hi and bye.
        auto rows = read("comment line\r\n,,\r\n" + key + ",English\r\nhi,Hello\n\rbye,Bye");
        ASSERT_EQ(rows.size(), 3u) << key;
        EXPECT_EQ(CSVReader::header.back(), "english") << key;
        // Looked up through header[0] because the quoted variant keeps its quotes in the column
        // name, so "key" would not be found there.
        EXPECT_EQ(rows[1].at(CSVReader::header[0]), "hi");
        EXPECT_EQ(rows[2].at("english"), "Bye");
    }
}

TEST_F(CSVReaderTest, QuotedHeaderKeyIsFoundButNamesItsColumnWithQuotes) {
    LogCapture log;
    write("q.csv", "\"key\",english\r\nhi,Hello\r\n");
    auto rows = CSVReader::Read("q");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(CSVReader::header[0], "\"key\"");
    EXPECT_EQ(rows[1].count("key"), 0u);
    EXPECT_EQ(rows[1].at("\"key\""), "hi");
    // Such a table has no usable keys: reported, and the keyless rows are left out.
    auto dict = CSVReader::ReadDict("q");
    EXPECT_TRUE(dict.empty());
    EXPECT_TRUE(log.contains(LogLevel::Error, "'q'"));
}

TEST_F(CSVReaderTest, CellCleaning) {
    // Quotes at both ends go, a pair left inside becomes one, and backslashes are dropped. So "say
    // ""hi""" loses one quote in front and three at the end, and the pair before hi becomes a
    // single quote.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"a, b\"", "a, b"},
        {"\"say \"\"hi\"\"\"", "say \"hi"},  // the doubled quote at the end goes too
        {"\"a \"\"b\"\" c\"", "a \"b\" c"},  // a doubled quote inside becomes one
        {"a\\nb", "anb"},                    // backslashes vanish anywhere
        {"\"\"\"x\"", "x"},                  // every leading quote goes
        {"  spaced  ", "  spaced  "},
        {"\"\"", ""},
        {"a\"\"\"\"b", "a\"\"b"},  // pairs are replaced one by one, left to right
    };
    for (auto& [cell, want] : cases) EXPECT_EQ(CSVReader::CleanCell(cell), want) << cell;

    // The whole path: the quoted comma must survive the cell split before the cleaning takes the
    // quotes off.
    auto rows = read("key,english\r\nk,\"one, two\"");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].at("english"), "one, two");
}

TEST_F(CSVReaderTest, HeaderIsLowerCasedButNotTrimmedLanguageRowIsKeptAsSplit) {
    auto rows = read("Key,Desc,ENGLISH,Malay \r\nlanguage,,\"Eng\\lish\",Bahasa");
    // The trailing space stays part of the column name, so a lookup has to use "malay " with it.
    EXPECT_EQ(CSVReader::header, (std::vector<std::string>{"key", "desc", "english", "malay "}));
    // language holds the raw cells, with quotes and backslash, while the same cell in rows[1]
    // below is cleaned to English.
    EXPECT_EQ(CSVReader::language,
              (std::vector<std::string>{"language", "", "\"Eng\\lish\"", "Bahasa"}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("english"), "ENGLISH");  // the header row keeps its cells as written
    EXPECT_EQ(rows[1].at("english"), "English");
    EXPECT_EQ(rows[1].at("malay "), "Bahasa");
}

TEST_F(CSVReaderTest, RowWidthFollowsTheShorterOfHeaderAndRow) {
    auto rows = read("key,a,b\r\nlong,1,2,3,4\r\nshort,1");
    ASSERT_EQ(rows.size(), 3u);
    // Three header cells against five row cells give 3 entries, and three against two give 2. A
    // column the row does not reach is absent, not empty, so at() would throw for it.
    EXPECT_EQ(rows[1].size(), 3u);
    EXPECT_EQ(rows[1].at("b"), "2");
    EXPECT_EQ(rows[2].size(), 2u);
    EXPECT_EQ(rows[2].count("b"), 0u);
}

TEST_F(CSVReaderTest, RepeatedHeaderCellTakesTheLaterValue) {
    auto rows = read("key,x,x\r\nk,first,second\r\n");
    EXPECT_EQ(rows[1].at("x"), "second");
    // Both x cells are stored under one name, which leaves key and x.
    EXPECT_EQ(rows[1].size(), 2u);
}

TEST_F(CSVReaderTest, DuplicateKeysAreReportedAndTheLaterRowWins) {
    LogCapture log;
    // Keys are compared in lower case, so ABC meets abc. The blank line and the empty one after
    // the last break share the empty key, which makes the second error. The header row is stored
    // as well, under "key".
    write("d.csv", "key,english\r\nabc,one\r\nABC,two\r\n\r\nmid,m\r\n");
    auto dict = CSVReader::ReadDict("d");
    EXPECT_TRUE(log.contains(LogLevel::Error, "Key:ABC Exist"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Key: Exist"));
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_EQ(dict.at("abc").at("english"), "two");
    EXPECT_EQ(dict.at("key").at("english"), "english");
    EXPECT_EQ(dict.count(""), 1u);
    EXPECT_EQ(dict.at("mid").at("english"), "m");
}

TEST_F(CSVReaderTest, ByProductsSurviveReadsThatDoNotReachThem) {
    // header and language change when a read reaches their rows, so after a read that gives none
    // they still describe an earlier table.
    read("key,english\r\nlanguage,English\r\n");
    ASSERT_EQ(CSVReader::language.size(), 2u);
    EXPECT_TRUE(read("key,one line only").empty());
    EXPECT_EQ(CSVReader::header.size(), 2u);
    // No header row: no rows, although an earlier header is still there.
    EXPECT_TRUE(read("a,b\r\nc,d\r\n").empty());
    EXPECT_EQ(CSVReader::header[1], "english");
    // A later "language" row replaces an earlier one within a read.
    read("key,x\r\nlanguage,One\r\nlanguage,Two\r\n");
    EXPECT_EQ(CSVReader::language[1], "Two");
}

TEST_F(CSVReaderTest, MissingOrBinaryResourceIsLoggedAndGivesNoRows) {
    LogCapture log;
    EXPECT_TRUE(CSVReader::Read("nope").empty());
    EXPECT_TRUE(log.contains(LogLevel::Error, "nope"));
    log.clear();
    // The length is given because the text holds a zero byte, at which a plain C string would end:
    // 7 characters of text and 3 bytes of binary make 10.
    write("bin.csv", std::string("key,a\r\n\0\x01\x02", 10));
    EXPECT_TRUE(CSVReader::ReadDict("bin").empty());
    EXPECT_TRUE(log.contains(LogLevel::Error, "bin"));
    log.clear();
    // A name that climbs out of the root is answered with one error and no rows.
    EXPECT_TRUE(CSVReader::Read("../outside").empty());
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST_F(CSVReaderTest, ByteOrderMarkDoesNotHideTheHeader) {
    // The mark's three bytes would otherwise join the first cell, which would then no longer equal
    // key, and no header would be found.
    auto rows = read("\xEF\xBB\xBFkey,english\r\nhi,Hello");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].at("key"), "hi");
}

// A table that yields no rows says so, naming the file and the line endings it needs, instead
// of leaving every text a raw key; a table with rows says nothing.
TEST_F(CSVReaderTest, ATableWithNoRowsIsAnErrorNamingTheFileAndTheLineEndings) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // nullptr: no error
    } cases[] = {
        {"empty", "", "is empty"},
        {"blank", "\r\n\r\n", "is empty"},
        {"header only", "key,english\r\n", "has a header and no rows"},
        {"LF alone", "key,english\nhi,Hello\n", "this file's lines end in LF alone"},
        {"no header", "a,b\r\nc,d\r\n", "no header row whose first cell is key"},
        {"one row", "key,english\r\nhi,Hello\r\n", nullptr},
        {"LF CR", "key,english\n\rhi,Hello", nullptr},
    };
    for (auto& c : cases) {
        // Made anew for each case, so an error from an earlier case cannot satisfy or spoil the
        // checks of this one.
        LogCapture log;
        // The log matters here, not the returned rows. For the header alone, read gives two rows,
        // the header and an empty one, yet neither counts as content and the error is still due.
        read(c.text);
        if (!c.error) {
            EXPECT_EQ(log.count(LogLevel::Error), 0) << c.name;
            continue;
        }
        EXPECT_TRUE(log.contains(LogLevel::Error, c.error)) << c.name;
        EXPECT_TRUE(log.contains(LogLevel::Error, "t.csv")) << c.name << ": the file is named";
        EXPECT_TRUE(log.contains(LogLevel::Error, "CR LF or LF CR")) << c.name;
    }
}

// SPDX-License-Identifier: MIT
// The option table that --help and the manual page are written from agrees with the parser.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// Runs Options::Parse on a command line shaped like main's: a program name goes in first as
// argv[0], so `args` holds only the options. Taking `args` by value gives writable strings that
// live until Parse returns.
bool parseArgs(std::vector<std::string> args, Options& o, std::string& error) {
    args.insert(args.begin(), "clusterpop");
    std::vector<char*> argv;
    // Pointers are collected only after the insert above, which moves the strings and would leave
    // earlier pointers stale.
    for (auto& a : args) argv.push_back(a.data());
    return o.Parse(static_cast<int>(argv.size()), argv.data(), error);
}

// A valid value for each kind of option argument the table names.
const std::map<std::string, std::string> kSampleValues = {
    {"FILE", "level.txt"}, {"DIR", "/tmp/cp"},       {"N", "7"},
    {"WxH", "720x1280"},   {"URL", "https://a.b/c"}, {"RESOURCE", "Scenes/Main"},
};

}  // namespace

TEST(OptionTable, EveryListedOptionIsAcceptedAndNeedsExactlyItsValue) {
    for (const OptionSpec& option : Options::Table()) {
        SCOPED_TRACE(option.name);
        Options o;
        std::string error;
        // An empty value text marks a plain flag; the pointer itself must not be null.
        if (*option.value == 0) {
            EXPECT_TRUE(parseArgs({option.name}, o, error)) << error;
            continue;
        }
        // A new kind of argument in the table needs an entry in kSampleValues; stopping here keeps
        // at() below from throwing.
        ASSERT_TRUE(kSampleValues.count(option.value)) << "no sample for " << option.value;
        EXPECT_TRUE(parseArgs({option.name, kSampleValues.at(option.value)}, o, error)) << error;
        // A fresh object, so nothing set by the successful parse can affect this one.
        Options bare;
        EXPECT_FALSE(parseArgs({option.name}, bare, error)) << "accepted without its value";
    }
}

TEST(OptionTable, HelpAndManualPageDescribeEveryOptionTheSameWay) {
    std::string usage = Options::Usage();
    std::string man = Options::ManPage("9.9", "2030-01-01");
    // rfind from position 0 matches only at the very start, so the header must open the page.
    EXPECT_EQ(man.rfind(".TH CLUSTERPOP 6 \"2030-01-01\" \"ClusterPop 9.9\"", 0), 0u) << man;
    for (const OptionSpec& option : Options::Table()) {
        std::string name = option.name;
        EXPECT_NE(usage.find("  " + name), std::string::npos) << name;
        // In roff a minus is written \- ; the help line follows the option's .TP entry.
        auto roff = [](const std::string& text) {
            std::string out;
            for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
            return out;
        };
        size_t at = man.find(".TP\n.B " + roff(name));
        ASSERT_NE(at, std::string::npos) << name << " missing from the manual page";
        std::string help = option.help;
        // The first two words: for "Show the list" the inner find gives 4, the outer 8, leaving
        // "Show the". Help with fewer than two spaces is kept whole.
        std::string firstWords = help.substr(0, help.find(' ', help.find(' ') + 1));
        // Searching from `at` keeps a match in an earlier option's entry from counting.
        EXPECT_NE(man.find(roff(firstWords), at), std::string::npos) << name;
    }
    EXPECT_EQ(usage.find("{data-dir}"), std::string::npos);
    EXPECT_EQ(man.find("{data-dir}"), std::string::npos);
}

TEST(OptionTable, AnOptionOutsideTheTableIsRefused) {
    Options o;
    std::string error;
    EXPECT_FALSE(parseArgs({"--no-such-option"}, o, error));
    EXPECT_NE(error.find("--no-such-option"), std::string::npos) << error;
}

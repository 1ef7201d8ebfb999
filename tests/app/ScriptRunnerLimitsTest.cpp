// SPDX-License-Identifier: MIT
// What the script runner refuses, and how it says so: numbers only in the plain decimal form a
// script writes, lines and scripts of bounded size, a screenshot that was not saved reported as
// a failure, and error lines that quote a bounded, printable part of the script.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ScriptRunner.h"
#include "platform/core/World.h"

namespace {
struct Result {
    int status = 0;
    std::string err;
};

Result run(const std::string& script, size_t maxBytes = SIZE_MAX) {
    World world;
    ScriptRunner::Hooks hooks;
    hooks.runFrame = [&world] {
        world.StepFrames(1);
        return true;
    };
    // A host whose picture cannot be saved (the windowed game's reasons are tested end to end).
    hooks.screenshot = [](const std::string& file, std::string& why) {
        if (file == "saved.png") return true;
        why = "Is a directory";
        return false;
    };
    ScriptRunner runner(world, hooks);
    runner.LimitScriptBytes(maxBytes);
    std::istringstream in(script);
    std::ostringstream out, err;
    Result r;
    r.status = runner.Run(in, out, err, false);
    r.err = err.str();
    return r;
}

bool printable(const std::string& s) {
    for (unsigned char c : s)
        if ((c < 0x20 && c != '\n') || c >= 0x7f) return false;
    return true;
}
}  // namespace

TEST(ScriptRunnerLimits, RefusedLinesEndTheRunWithTheirLineAndAReason) {
    struct Case {
        const char* name;
        std::string script;
        const char* error;  // "" for a script that runs to its end
    } cases[] = {
        {"a hexadecimal time", "frames 1\nseconds 0x10\n", "script line 2: seconds needs"},
        {"a hexadecimal fraction", "seconds 0x1p4\n", "script line 1: seconds needs"},
        {"a time that underflows", "seconds 1e-400\n", "script line 1: seconds needs"},
        {"a point past the largest float", "tap 1e39 0\n", "script line 1: tap needs X and Y"},
        {"a negative point past it", "move 0 -1e39\n", "script line 1: move needs X and Y"},
        {"infinity", "down inf 0\n", "script line 1: down needs X and Y"},
        {"not a number", "up nan 0\n", "script line 1: up needs X and Y"},
        {"a point with a unit", "tap 10px 0\n", "script line 1: tap needs X and Y"},
        {"plain decimals", "tap -12.5 3e2\nseconds +0.25\nmove .5 -0\n", ""},
        {"a screenshot that was not saved", "frames 1\nscreenshot shots/\n",
         "script line 2: screenshot 'shots/' was not saved: Is a directory"},
        {"a screenshot that was", "screenshot saved.png\n", ""},
        {"a line past 64 KiB", "frames 1\n" + std::string(70000, 'a') + "\n",
         "script line 2: longer than 65536 bytes; it starts 'aaaa"},
        {"a line of 64 KiB exactly", "# " + std::string(65534, 'a') + "\nframes 1\n", ""},
        {"a stream with no line end", std::string(1 << 20, '\0'),
         "script line 1: longer than 65536 bytes; it starts '\\x00\\x00"},
        {"raw bytes in a command", "fr\xff\x1b[31mames 1\n",
         "unknown command 'fr\\xFF\\x1B[31mames'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result r = run(c.script);
        if (!*c.error) {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            continue;
        }
        EXPECT_EQ(r.status, ScriptRunner::kScriptError);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_LT(r.err.size(), 400u) << "an error quotes at most 200 bytes of the line";
        EXPECT_TRUE(printable(r.err)) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line";
    }
}

TEST(ScriptRunnerLimits, ABadLineIsQuotedByItsFirst200BytesOnly) {
    std::string name = "fly" + std::string(1000, 'x');
    Result r = run(name + "\n");
    EXPECT_EQ(r.status, ScriptRunner::kScriptError);
    EXPECT_NE(r.err.find("unknown command 'fly" + std::string(197, 'x') + "... (1003 bytes)'"),
              std::string::npos)
        << r.err;
    // A cut never splits a character: 199 bytes of 'x' and then a two-byte letter.
    r = run("z" + std::string(198, 'x') + "\xc3\xa9" + std::string(50, 'y') + "\n");
    EXPECT_NE(r.err.find(std::string(198, 'x') + "... ("), std::string::npos) << r.err;
}

TEST(ScriptRunnerLimits, AScriptPastItsSizeStopsAtTheLineThatCrossesIt) {
    std::string script;
    for (int i = 0; i < 100; ++i) script += "frames 0\n";  // 9 bytes a line
    EXPECT_EQ(run(script, script.size()).status, 0) << "exactly the limit is fine";
    Result r = run(script, 500);
    EXPECT_EQ(r.status, ScriptRunner::kScriptError);
    EXPECT_NE(r.err.find("script line 56: the script is larger than 500 bytes"), std::string::npos)
        << r.err;
}

// SPDX-License-Identifier: MIT
// The script runner one line at a time, as the browser drives it: each command says how many
// frames it still needs, and the frames it asks for are exactly those `Run` would run.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ScriptRunner.h"
#include "platform/core/ProcessState.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

namespace {
// Feeds a ScriptRunner one script line at a time and checks how many frames that line takes, what
// it prints and how it is refused. Host ties the runner's hooks to its own World, so a dump
// reports that world's frame count. FramesFor starts a line, then alternates BeforeFrame with one
// world frame until the runner is no longer busy. The hooks hold the Host's address, so a Host
// must stay where it was built.
struct Host {
    World world;
    ScriptRunner::Hooks hooks;
    std::unique_ptr<ScriptRunner> runner;
    Host() {
        hooks.runFrame = [this] {
            world.StepFrames(1);
            return true;
        };
        hooks.dump = [this] { return "{\"frame\":" + std::to_string(world.frameCount()) + "}"; };
        runner = std::make_unique<ScriptRunner>(world, hooks);
    }
    // Frames the browser runs for one line, or -1 when the line is refused.
    int FramesFor(const std::string& line, std::string* output = nullptr,
                  std::string* error = nullptr, int lineNo = 1) {
        std::string out, err;
        // A refused line returns -1 before any frame is run, which keeps it apart from 0, an
        // accepted line that needs no frames.
        if (!runner->Start(line, lineNo, out, err)) {
            if (error) *error = err;
            return -1;
        }
        if (output) *output = out;
        int n = 0;
        // The runner is asked before the first step, so a line without frames leaves the world
        // untouched.
        while (runner->busy()) {
            runner->BeforeFrame();
            world.StepFrames(1);
            ++n;
        }
        return n;
    }
};
}  // namespace

TEST(ScriptRunnerStep, CommandsNeedTheFramesTheyName) {
    // Seconds turn into frames at 60 a second, so half a second is 30. A tap takes two frames
    // where down and up take one each.
    struct Case {
        const char* line;
        int frames;
    } cases[] = {
        {"frames 0", 0},    {"frames 7", 7}, {"seconds 0.5", 30},
        {"tap 10 20", 2},   {"down 1 1", 1}, {"move 2 2", 1},
        {"up 3 3", 1},      {"dump", 0},     {"network off", 0},
        {"# a comment", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        Host h;
        EXPECT_EQ(h.FramesFor(c.line), c.frames) << c.line;
    }
}

TEST(ScriptRunnerStep, SameFramesAsTheBlockingRun) {
    const char* script = "frames 5\ntap 0 0\nseconds 0.25\ndump\n";
    Host blocking;
    std::istringstream in(script);
    std::ostringstream out, err;
    ASSERT_EQ(blocking.runner->Run(in, out, err, false), 0) << err.str();

    Host stepped;
    std::string dumped, line;
    std::istringstream lines(script);
    int total = 0;
    for (int n = 1; std::getline(lines, line); ++n) {
        std::string o;
        // A refused line would add -1 here and break the total below.
        total += stepped.FramesFor(line, &o, nullptr, n);
        dumped += o;
    }
    // 5 frames, 2 for the tap and 0.25 s x 60 = 15; the dump adds none.
    EXPECT_EQ(total, 5 + 2 + 15);
    EXPECT_EQ(stepped.world.frameCount(), blocking.world.frameCount());
    EXPECT_EQ(dumped, out.str());
    // The dump hook returns no line break, so the one expected here is added by the runner.
    EXPECT_EQ(dumped, "{\"frame\":22}\n");
}

TEST(ScriptRunnerStep, BadLinesNameTheirLineAndRunNoFrames) {
    Host h;
    std::string error;
    EXPECT_EQ(h.FramesFor("jump 3", nullptr, &error, 7), -1);
    EXPECT_EQ(error, "script line 7: unknown command 'jump'");
    EXPECT_EQ(h.FramesFor("frames -1", nullptr, &error, 8), -1);
    // Searching backwards from position 0 can match at the very start only, so this tests the
    // beginning of the message and leaves its ending open.
    EXPECT_EQ(error.rfind("script line 8: frames needs a count of frames", 0), 0u) << error;
    EXPECT_EQ(h.FramesFor("tapball 0", nullptr, &error, 9), -1);
    EXPECT_EQ(error, "script line 9: there is no ball 0 on the board");
    EXPECT_EQ(h.world.frameCount(), 0);
}

TEST(ScriptRunnerStep, ANewLineDropsWhatIsLeftOfTheOldOne) {
    Host h;
    std::string out, err;
    ASSERT_TRUE(h.runner->Start("frames 100", 1, out, err));
    h.runner->BeforeFrame();
    // One of the 100 frames has been used; the second line must replace the other 99, giving 2 and
    // not 101.
    ASSERT_TRUE(h.runner->Start("frames 2", 2, out, err));
    int n = 0;
    // The world is not stepped here: BeforeFrame alone uses up the count.
    while (h.runner->busy()) {
        h.runner->BeforeFrame();
        ++n;
    }
    EXPECT_EQ(n, 2);
}

TEST(ScriptRunnerStep, WindowAndInsetsChangeTheScreenAndRefuseBadSizes) {
    Host h;
    std::pair<int, int> asked{0, 0};
    h.hooks.setWindow = [&](int w, int hgt) {
        asked = {w, hgt};
        Canvas::SetWindow(static_cast<float>(w), static_cast<float>(hgt));
    };
    // Built again once setWindow is filled in, so that the constructor is given hooks that include
    // it.
    h.runner = std::make_unique<ScriptRunner>(h.world, h.hooks);
    EXPECT_EQ(h.FramesFor("window 844 390"), 0);
    EXPECT_EQ(asked, (std::pair{844, 390}));
    EXPECT_TRUE(Canvas::landscape());
    EXPECT_EQ(h.FramesFor("insets 0 47 0 34.5"), 0);
    EXPECT_FLOAT_EQ(Canvas::insets().w, 34.5f);
    // Missing, zero, negative, fractional, oversized, surplus and non-numeric values must each be
    // refused with the line's number.
    for (const char* bad :
         {"window", "window 844", "window 0 390", "window 844 -1", "window 844.5 390",
          "window 99999 390", "window 844 390 1", "insets 1 2 3", "insets -1 0 0 0",
          "insets 0 0 0 x", "insets 0 0 0 nan"}) {
        std::string err;
        EXPECT_EQ(h.FramesFor(bad, nullptr, &err, 4), -1) << bad;
        EXPECT_EQ(err.rfind("script line 4: ", 0), 0u) << bad << ": " << err;
    }
    // A host without a window of its own to size (a browser page) refuses it, saying why.
    Host page;
    std::string err;
    EXPECT_EQ(page.FramesFor("window 390 844", nullptr, &err), -1);
    EXPECT_NE(err.find("browser"), std::string::npos) << err;
    // Canvas is changed through static calls, so its size does not belong to this Host; the
    // process state is reset before another test runs.
    ProcessState::ResetAll();
}

// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Key.h"

class World;

// Runs the commands of a script (see the automation notes in the README) against the game.
// The host supplies how one frame is run (headless or windowed) and the game-specific hooks.
class ScriptRunner {
  public:
    struct Hooks {
        std::function<bool()> runFrame;  // false: the window was closed
        std::function<double()> frameSeconds;
        std::function<std::optional<Vec2>(int)> ballPosition;  // canvas point of ball I
        std::function<void(bool)> setNetwork;
        // Saves the next drawn frame to the file; false with the reason when it was not saved.
        std::function<bool(const std::string& file, std::string& why)> screenshot;
        // Resizes the window to W x H points; unset where the window's size is not the game's
        // to choose (a browser page).
        std::function<void(int, int)> setWindow;
        std::function<std::string()> dump;
    };
    // Script errors end the run with this exit status.
    static constexpr int kScriptError = 2;
    // The longest line a script may have; a longer one is an error, not read on and on.
    static constexpr size_t kMaxLineBytes = 64 * 1024;
    // A script file's largest size (standard input, a driver's session, has no bound but the
    // line's). A larger script is an error at the line that crosses it.
    static constexpr size_t kMaxScriptBytes = 64u * 1024 * 1024;

    ScriptRunner(World& world, Hooks hooks) : world_(world), hooks_(std::move(hooks)) {}
    // Returns the exit status: 0 at the end or on `quit`, 2 on a script error (reported on `err`).
    int Run(std::istream& in, std::ostream& out, std::ostream& err, bool flushEach);
    bool quitRequested() const { return quit_; }
    // Bounds the bytes Run reads from now on (kMaxScriptBytes for a file).
    void LimitScriptBytes(size_t max) { maxScriptBytes_ = max; }
    // Script text as an error message quotes it: at most its first 200 bytes, printable.
    static std::string Quote(const std::string& text);

    // One line at a time, for a host that cannot block in a loop of frames (the browser runs
    // one frame per animation frame). `Start` checks and begins line number `lineNo`: false,
    // with "script line N: reason" in `error`, for a bad line; a dump's JSON line goes to
    // `output`. While `busy()`, the host calls `BeforeFrame()` before each frame it runs and
    // the command is finished once `busy()` turns false. `Run` drives the same steps.
    bool Start(const std::string& line, int lineNo, std::string& output, std::string& error);
    bool busy() const;
    void BeforeFrame();
    // Drops the rest of the command in progress (the window closed under it).
    void Cancel();

    // Canvas point (origin at the centre) of the centre of an object's rectangle.
    static Vec2 CentreOf(const class GameObject& obj);

  private:
    // One frame of a command: the pointer event queued before it, if any.
    struct FrameStep {
        std::optional<int> kind;
        Vec2 point;
        std::optional<Key> key;  // pressed and released before the frame
        float wheel = 0;         // mouse-wheel notches before the frame
    };
    enum class LineRead { Line, End, TooLong, TooBig };
    LineRead ReadLine(std::istream& in, std::string& line, size_t& total);
    void press(Vec2 p);  // down, then up one frame later
    World& world_;
    Hooks hooks_;
    std::deque<FrameStep> steps_;
    long framesLeft_ = 0;          // `frames N`: plain frames still to run
    std::optional<double> until_;  // `seconds`: frames until the game time reaches this
    bool quit_ = false;
    bool closed_ = false;
    size_t maxScriptBytes_ = SIZE_MAX;
};

#pragma once
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "platform/core/Math.h"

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
        std::function<void(const std::string&)> screenshot;
        std::function<std::string()> dump;
    };
    // Script errors end the run with this exit status.
    static constexpr int kScriptError = 2;

    ScriptRunner(World& world, Hooks hooks) : world_(world), hooks_(std::move(hooks)) {}
    // Returns the exit status: 0 at the end or on `quit`, 2 on a script error (reported on `err`).
    int Run(std::istream& in, std::ostream& out, std::ostream& err, bool flushEach);
    bool quitRequested() const { return quit_; }

    // Canvas point (origin at the centre) of the centre of an object's rectangle.
    static Vec2 CentreOf(const class GameObject& obj);

  private:
    bool frames(int n);
    bool pointer(int kind, Vec2 p);
    World& world_;
    Hooks hooks_;
    bool quit_ = false;
    bool closed_ = false;
};

// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

class World;
class PanelGame;

// The real game in this process on the headless clock: the shipped scene, templates, level
// table and language table, driven by pointer events through the event system exactly as the
// script runner's `tap` and `click` do. The simulator, the soak run and the frame benchmark
// play through it. One per process: the engine keeps one current world and class-level state.
class HeadlessGame {
  public:
    struct Config {
        std::filesystem::path assets;   // default: Resources::DefaultRoot()
        std::filesystem::path dataDir;  // settings.db there; empty: an in-memory store
        uint64_t seed = 1;
        bool returningPlayer = true;  // the tutorial is behind the player
        bool sound = true;            // the player's music switch
    };

    explicit HeadlessGame(const Config& config);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    World& world() { return *world_; }

    // One frame of 1/60 s; its CPU time goes to `frameCpuSeconds` while recording.
    void Frame();
    void Frames(int n);
    void Seconds(double s);
    // Frames until `done` holds; false when `maxSeconds` of game time pass first.
    bool WaitFor(const std::function<bool()>& done, double maxSeconds);

    // Press and release (one frame each) at a canvas point, or at the centre of the active UI
    // object at `path`, or at ball `index` of the level's remaining balls. False when there is
    // no such object or ball.
    void Tap(Vec2 canvasPoint, const std::function<void()>& beforeRelease = nullptr);
    // `beforeRelease` runs between the press frame and the release frame, the one in which
    // the button acts: the simulator seeds the random source there so a deal depends on the
    // seed alone.
    bool Click(const std::string& path, const std::function<void()>& beforeRelease = nullptr);
    bool TapBall(int index);

    // Taps on balls are accepted and no level intro is up (a new intro clears the switch only
    // on its first frame, so the switch alone can still read true from the level before).
    bool Playable() const;
    bool WaitForPlay(double maxSeconds = 10) {
        return WaitFor([this] { return Playable(); }, maxSeconds);
    }
    // "shown" for a panel that exists and is active in the scene.
    bool Shown(const std::string& panel) const;
    // Start-up flow to the main menu (network reachable), then the start button.
    void StartFromMainMenu();

    // CPU time of each recorded frame, in seconds.
    void SetRecording(bool on) { recording_ = on; }
    std::vector<double>& frameCpuSeconds() { return frameCpu_; }
    // Error lines of the log since the start, and the first few of them.
    int errorCount() const;
    std::vector<std::string> firstErrors() const;

    static double ThreadCpuSeconds();
    // Resident memory of this process now, and its peak, in KiB.
    static long ResidentKiB();
    static long PeakResidentKiB();

  private:
    struct LogWatch;
    std::unique_ptr<LogWatch> log_;
    std::unique_ptr<World> world_;
    bool recording_ = false;
    std::vector<double> frameCpu_;
};

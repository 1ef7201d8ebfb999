// SPDX-License-Identifier: MIT
#include "app/HeadlessGame.h"

#include <time.h>

#include <fstream>
#include <mutex>
#include <sstream>

#include "app/App.h"
#include "app/GameStartup.h"
#include "app/ScriptRunner.h"
#include "game/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputState.h"

// Plays the game by queueing pointer events and stepping the world frame by frame. Tap, Click and
// TapBall put a press and a release into separate frames, and the waiting methods step until a
// time or a condition is reached. They all go through Frame, so recording measures each of those
// steps. Meanwhile a log sink fills the LogWatch, which errorCount and firstErrors read.
struct HeadlessGame::LogWatch {
    int sink = 0;
    int errors = 0;
    std::vector<std::string> first;
};

HeadlessGame::HeadlessGame(const Config& config) : log_(std::make_unique<LogWatch>()) {
    LogWatch* watch = log_.get();
    watch->sink = Log::AddSink([watch](const LogLine& line) {
        if (line.level != LogLevel::Error) return;
        ++watch->errors;
        // Texts stop at five while the count goes on: seven error lines give errors 7 and five
        // texts.
        if (watch->first.size() < 5) watch->first.push_back(line.text);
    });
    GameStartup::Config c;
    c.assets = config.assets;
    c.dataDir = config.dataDir;
    c.seed = config.seed;
    c.reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    c.prepareStore = [&config](SettingsStore& store) {
        // The guide keys are written only when absent, so progress in an existing data folder
        // stays. Music differs: sound off overwrites the stored value, and sound on leaves it
        // alone.
        if (config.returningPlayer && !store.HasKey("guideUn")) store.SetInt("guideUn", 2);
        if (config.returningPlayer && !store.HasKey("tumbleGuideUn"))
            store.SetInt("tumbleGuideUn", 1);
        if (!config.sound) store.SetInt("musicOnUn", 0);
    };
    world_ = GameStartup::StartHeadless(c);
}

HeadlessGame::~HeadlessGame() {
    // The world goes first, while the sink still listens, so errors logged during its teardown
    // have a live LogWatch to land in. The sink must be gone before log_ is destroyed, because it
    // writes through a raw pointer.
    world_.reset();
    Device::SetReachabilityOverride(std::nullopt);
    Log::RemoveSink(log_->sink);
}

double HeadlessGame::ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

namespace {
long statusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) != 0) continue;
        // Reading a long skips the padding and stops at the unit: "VmRSS:   1234 kB" gives 1234. A
        // missing file or field gives 0.
        std::istringstream ss(line.substr(std::string(field).size()));
        ss >> value;
        return value;
    }
    return 0;
}
}  // namespace

long HeadlessGame::ResidentKiB() {
    return statusKiB("VmRSS:");
}
long HeadlessGame::PeakResidentKiB() {
    return statusKiB("VmHWM:");
}

void HeadlessGame::Frame() {
    if (!recording_) {
        world_->StepFrames(1);
        return;
    }
    double t0 = ThreadCpuSeconds();
    world_->StepFrames(1);
    frameCpu_.push_back(ThreadCpuSeconds() - t0);
}

void HeadlessGame::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void HeadlessGame::Seconds(double s) {
    // The small margin absorbs rounding in the summed frame times. Without it, a sum a hair below
    // 1.0 after 60 frames would make Seconds(1) run a 61st.
    double until = world_->time() + s - 1e-7;
    while (world_->time() < until) Frame();
}

bool HeadlessGame::WaitFor(const std::function<bool()>& done, double maxSeconds) {
    double until = world_->time() + maxSeconds;
    // The condition is tested before the clock, so one that already holds costs no frame, and one
    // met by the last frame still counts.
    while (!done()) {
        if (world_->time() > until) return false;
        Frame();
    }
    return true;
}

void HeadlessGame::Tap(Vec2 p, const std::function<void()>& beforeRelease) {
    world_->input().Queue(PointerEvent{PointerEvent::Kind::Down, p});
    Frame();
    if (beforeRelease) beforeRelease();
    world_->input().Queue(PointerEvent{PointerEvent::Kind::Up, p});
    Frame();
}

bool HeadlessGame::Click(const std::string& path, const std::function<void()>& beforeRelease) {
    GameObject* g = world_->Find(path);
    if (!g || !g->activeInHierarchy()) return false;
    // The centre is taken once, before the press, so the release lands on the same point even if
    // the object moves in between.
    Tap(ScriptRunner::CentreOf(*g), beforeRelease);
    return true;
}

bool HeadlessGame::TapBall(int index) {
    std::optional<Vec2> p = App::BallPosition(index);
    if (!p) return false;
    Tap(*p);
    return true;
}

bool HeadlessGame::Shown(const std::string& panel) const {
    GameObject* g = world_->Find("Canvas/PanelsRoot/" + panel);
    return g && g->activeInHierarchy();
}

bool HeadlessGame::Playable() const {
    GameManager* gm = GameManager::Instance();
    return gm && gm->canPlay && !Shown("PanelNewLevel");
}

void HeadlessGame::StartFromMainMenu() {
    if (!WaitFor([this] { return Shown("PanelMain"); }, 30))
        throw std::runtime_error("the main menu did not show within 30 s of game time");
    // Click also fails on a button that exists but is inactive, which ends in the same error.
    if (!Click("Canvas/PanelsRoot/PanelMain/BtnStart")) throw std::runtime_error("no start button");
}

int HeadlessGame::errorCount() const {
    return log_->errors;
}
std::vector<std::string> HeadlessGame::firstErrors() const {
    return log_->first;
}

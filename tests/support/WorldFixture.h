// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/Settings.h"

// A fresh world on the headless clock (frames of exactly 1/60 s), an in-memory settings store
// and a log capture, so a test reads as a timed story: step(frames), seconds(s), then look.
class WorldFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        store_ = new MemorySettingsStore();
        Settings::Install(std::unique_ptr<SettingsStore>(store_));
        ProcessState::ResetAll();
        world_ = std::make_unique<World>();
    }
    void TearDown() override {
        world_.reset();  // runs every registered reset
        Settings::Install(nullptr);
        if (!tempRoot_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(tempRoot_, ec);
            Resources::SetRoot(Resources::DefaultRoot());
        }
    }

    World& world() { return *world_; }
    // Tears the world down (every registered reset runs) and starts a fresh one on the same
    // store, as the next run of the game would.
    void restartWorld() {
        world_.reset();
        world_ = std::make_unique<World>();
    }
    MemorySettingsStore& store() { return *store_; }
    void step(int frames = 1) { world_->StepFrames(frames); }
    void seconds(double s) { world_->StepSeconds(s); }

    // A temporary assets root; files are written relative to it.
    std::filesystem::path tempAssets() {
        if (tempRoot_.empty()) {
            auto base =
                std::filesystem::temp_directory_path() /
                ("cp-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
            std::filesystem::create_directories(base);
            tempRoot_ = base;
            Resources::SetRoot(base);
        }
        return tempRoot_;
    }
    void writeAsset(const std::string& relPath, const std::string& content) {
        auto p = tempAssets() / relPath;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        Resources::ClearCache();
    }

    LogCapture log;

  private:
    MemorySettingsStore* store_ = nullptr;
    std::unique_ptr<World> world_;
    std::filesystem::path tempRoot_;
    static inline int counter_ = 0;
};

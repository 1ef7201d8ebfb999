// SPDX-License-Identifier: MIT
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Json.h"

class World;

// Builds the JSON state of the game for the script runner's `dump`. The generic keys (frame,
// time, panels, texts, buttons, log) come from the scene itself; game keys are providers.
class StateDump {
  public:
    explicit StateDump(World& world);
    ~StateDump();
    StateDump(const StateDump&) = delete;
    StateDump& operator=(const StateDump&) = delete;
    void AddProvider(const std::string& key, std::function<Json()> fn) {
        providers_[key] = std::move(fn);
    }
    Json Build();
    // Text that is not valid UTF-8 (a table cell, an address) is written with replacement
    // characters: one bad byte must not abort the dump or the program.
    std::string BuildLine() { return Build().dump(-1, ' ', false, Json::error_handler_t::replace); }

    static const char* const kPanelNames[13];
    // The dump's `screen`: window and canvas sizes, scale, orientation and insets.
    static Json Screen();

  private:
    World& world_;
    // Lines since the previous dump; bounded, since a windowed game may never dump.
    static constexpr size_t kMaxLogLines = 5000;
    std::deque<LogLine> log_;
    int sinkId_;
    std::map<std::string, std::function<Json()>> providers_;
};

#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/Json.h"
#include "platform/Log.h"

class World;

// Builds the JSON state of the game for the script runner's `dump`. The generic keys (frame,
// time, panels, texts, buttons, log) come from the scene itself; game keys are providers.
class StateDump {
  public:
    explicit StateDump(World& world) : world_(world) {}
    void AddProvider(const std::string& key, std::function<Json()> fn) {
        providers_[key] = std::move(fn);
    }
    Json Build();
    std::string BuildLine() { return Build().dump(); }

    static const char* const kPanelNames[10];

  private:
    World& world_;
    LogCapture log_;
    std::map<std::string, std::function<Json()>> providers_;
};

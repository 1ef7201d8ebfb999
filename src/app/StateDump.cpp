// SPDX-License-Identifier: MIT
#include "app/StateDump.h"

#include "app/ScriptRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

const char* const StateDump::kPanelNames[11] = {
    "PanelLoading", "PanelMain",  "PanelGame", "PanelNewLevel", "PanelEnd",    "PanelRevival",
    "PanelAgain",   "PanelPause", "PanelSet",  "PanelGuide",    "PanelRecords"};

namespace {
void walk(GameObject* g, Json& texts, Json& buttons, Json& centres) {
    if (!g->activeSelf()) return;
    if (auto* t = g->GetComponent<Text>()) texts[g->path()] = t->text;
    if (g->GetComponent<Button>()) {
        buttons.push_back(g->path());
        Vec2 c = ScriptRunner::CentreOf(*g);
        centres[g->path()] = {{"x", c.x}, {"y", c.y}};
    }
    for (auto* c : g->children()) walk(c, texts, buttons, centres);
}
}  // namespace

StateDump::StateDump(World& world) : world_(world) {
    // The first dump's log starts at the start of the program, not at this dump's creation.
    for (auto& l : Log::TakeStartupLines()) log_.push_back(std::move(l));
    sinkId_ = Log::AddSink([this](const LogLine& l) {
        if (l.level == LogLevel::Debug) return;
        log_.push_back(l);
        if (log_.size() > kMaxLogLines) log_.pop_front();
    });
}

StateDump::~StateDump() {
    Log::RemoveSink(sinkId_);
}

Json StateDump::Build() {
    Json j;
    j["frame"] = world_.frameCount();
    j["time"] = world_.time();
    Json panels = Json::object();
    auto all = world_.FindObjectsOfType<Component>(true);
    for (const char* name : kPanelNames) {
        std::string state = "absent";
        for (Component* c : all) {
            if (std::string(c->typeName()) != name || c->gameObject()->destroyed()) continue;
            state = c->gameObject()->activeInHierarchy() ? "shown" : "hidden";
            break;
        }
        panels[name] = state;
    }
    j["panels"] = panels;
    Json texts = Json::object();
    Json buttons = Json::array();
    Json centres = Json::object();
    for (GameObject* r : world_.roots())
        if (r->GetComponent<Canvas>()) walk(r, texts, buttons, centres);
    j["texts"] = texts;
    j["buttons"] = buttons;
    j["buttonCentres"] = centres;
    for (auto& [key, fn] : providers_) j[key] = fn();
    Json log = Json::array();
    for (auto& l : log_) log.push_back({{"level", Log::LevelName(l.level)}, {"text", l.text}});
    log_.clear();
    j["log"] = log;
    return j;
}

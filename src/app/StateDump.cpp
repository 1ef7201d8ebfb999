// SPDX-License-Identifier: MIT
#include "app/StateDump.h"

#include <algorithm>
#include <cmath>

#include "app/ScriptRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFit.h"

// Turns the live scene into one JSON object that a script can read. Build records a state for each
// panel name, walks the roots that carry a canvas while filling four containers shared down the
// recursion, then adds the providers' results and the log. Log lines gather between builds through
// a sink that the constructor registers and the destructor removes; building empties them, so a
// line is not reported twice. The names here are compared with component type names and also
// become the keys under `panels`.
const char* const StateDump::kPanelNames[13] = {
    "PanelLoading", "PanelMain",      "PanelGame",       "PanelNewLevel", "PanelEnd",
    "PanelRevival", "PanelAgain",     "PanelPause",      "PanelSet",      "PanelGuide",
    "PanelRecords", "PanelTumbleMap", "PanelTumbleGuide"};

namespace {
Json round2(float v) {
    return Json(std::round(v * 100.0f) / 100.0f);
}

// The object's rectangle in window points, grown by `margin` of its own units, rounded for
// the dump.
Json windowRect(const GameObject& g, float margin = 0) {
    Vec4 r = Canvas::WindowRect(g, margin);
    return Json::array({round2(r.x), round2(r.y), round2(r.z), round2(r.w)});
}

void walk(GameObject* g, Json& texts, Json& buttons, Json& centres, Json& widgets) {
    // An inactive object ends the descent, so nothing below it is reported even where a child is
    // itself marked active.
    if (!g->activeSelf()) return;
    if (auto* t = g->GetComponent<Text>()) {
        texts[g->path()] = t->text;
        // Set as the renderer sets it, measured in points.
        Vec3 s = g->lossyScale();
        // The geometric mean turns uneven stretching into one scale: 4 and 1 give 2. Without fabs,
        // one mirrored axis would make the root NaN.
        float unit = std::sqrt(std::fabs(s.x * s.y)) / Canvas::kWorldPerUnit * Canvas::scale();
        TextFit::Result set = TextFit::Set(*t, unit, 1.0f, TextFit::Shared());
        widgets.push_back({{"path", g->path()},
                           {"kind", "text"},
                           {"rect", windowRect(*g)},
                           {"font", round2(set.em * unit)},
                           {"fits", set.fits}});
    }
    if (g->GetComponent<Button>()) {
        buttons.push_back(g->path());
        Vec2 c = ScriptRunner::CentreOf(*g);
        centres[g->path()] = {{"x", c.x}, {"y", c.y}};
        // A button's rect is where it takes the pointer: its graphic's hit margin included.
        float margin = 0;
        // Only graphics that take the pointer count, and the widest margin wins: 4 and 10 give 10,
        // or 4 if the 10 belongs to a non-target.
        for (auto& c : g->components())
            if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->raycastTarget)
                margin = std::max(margin, gr->hitMargin);
        widgets.push_back(
            {{"path", g->path()}, {"kind", "button"}, {"rect", windowRect(*g, margin)}});
    }
    for (auto* c : g->children()) walk(c, texts, buttons, centres, widgets);
}
}  // namespace

Json StateDump::Screen() {
    Vec2 w = Canvas::window(), c = Canvas::size();
    Vec4 in = Canvas::insets();
    return Json{{"window", {round2(w.x), round2(w.y)}},
                {"canvas", {round2(c.x), round2(c.y)}},
                {"scale", Json(Canvas::scale())},
                {"orientation", Canvas::orientation()},
                {"insets", {round2(in.x), round2(in.y), round2(in.z), round2(in.w)}}};
}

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
    // The sink captured `this`, so it has to be removed before the log it writes to is destroyed.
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
            // Destroyed objects are passed over so the search can still reach a live panel of the
            // same type; the first live match decides the state.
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
    Json widgets = Json::array();
    for (GameObject* r : world_.roots())
        if (r->GetComponent<Canvas>()) walk(r, texts, buttons, centres, widgets);
    j["screen"] = Screen();
    j["widgets"] = widgets;
    j["texts"] = texts;
    j["buttons"] = buttons;
    j["buttonCentres"] = centres;
    // Providers run after the scene's keys are set, so one registered as `texts` would replace the
    // scene's; `log` is written later and would win.
    for (auto& [key, fn] : providers_) j[key] = fn();
    Json log = Json::array();
    for (auto& l : log_) log.push_back({{"level", Log::LevelName(l.level)}, {"text", l.text}});
    log_.clear();
    j["log"] = log;
    return j;
}

// SPDX-License-Identifier: MIT
#include "platform/core/Log.h"

#include <cstdio>
#include <deque>
#include <map>

namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Warning;
    bool console = true;
    // Kept until TakeStartupLines; bounded, since a windowed game may never take them.
    static constexpr size_t kMaxStartupLines = 5000;
    bool keepStartup = true;
    std::deque<LogLine> startup;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, const std::string& text) {
    auto& s = state();
    LogLine line{level, text};
    if (s.console && level >= s.consoleLevel)
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    if (s.keepStartup && level != LogLevel::Debug) {
        s.startup.push_back(line);
        if (s.startup.size() > LogState::kMaxStartupLines) s.startup.pop_front();
    }
    // Copy: a sink may remove itself while being called.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(line);
}

std::vector<LogLine> Log::TakeStartupLines() {
    auto& s = state();
    std::vector<LogLine> out(s.startup.begin(), s.startup.end());
    s.startup.clear();
    s.keepStartup = false;
    return out;
}

int Log::AddSink(Sink sink) {
    auto& s = state();
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    state().sinks.erase(id);
}
void Log::SetConsoleLevel(LogLevel level) {
    state().consoleLevel = level;
}
void Log::SetConsoleEnabled(bool on) {
    state().console = on;
}

LogCapture::LogCapture() {
    sinkId_ = Log::AddSink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
}

std::vector<LogLine> LogCapture::take() {
    std::vector<LogLine> out;
    out.swap(lines_);
    return out;
}

bool LogCapture::contains(LogLevel level, const std::string& fragment) const {
    for (auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

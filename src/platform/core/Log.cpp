// SPDX-License-Identifier: MIT
#include "platform/core/Log.h"

#include <cstdio>
#include <deque>
#include <map>

namespace {
// Passes each log line through one process-wide state: the text is made printable, echoed to
// stderr if its level is high enough, kept in the start-up backlog while that is open, then handed
// to the registered sinks. LogCapture is itself such a sink, joining on construction and leaving
// on destruction. The backlog closes for good at the first TakeStartupLines, so a reader that
// wants later lines as well needs a sink of its own.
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

std::string Log::Printable(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    auto escape = [&](unsigned char c) {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    };
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = p[i];
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f)
                escape(c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The length of a well-formed sequence, and the range its second byte must lie in
        // (which rules out overlong forms, surrogates and code points past U+10FFFF).
        size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        }
        // The length test comes before the reads, so a sequence cut off at the end of the text
        // never reads past it. Bytes C3 28 fail because 28 is below 80: only C3 is escaped, and 28
        // is then looked at afresh and kept as '('.
        bool ok = len > 0 && i + len <= n && p[i + 1] >= lo && p[i + 1] <= hi;
        for (size_t k = 2; ok && k < len; ++k) ok = p[i + k] >= 0x80 && p[i + k] <= 0xBF;
        if (!ok) {
            escape(c);
            ++i;
            continue;
        }
        out.append(text, i, len);
        i += len;
    }
    return out;
}

void Log::Write(LogLevel level, const std::string& raw) {
    auto& s = state();
    const std::string text = Printable(raw);
    LogLine line{level, text};
    if (s.console && level >= s.consoleLevel)
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    if (s.keepStartup && level != LogLevel::Debug) {
        s.startup.push_back(line);
        // Drops the oldest line, so at the limit the most recent 5000 remain.
        if (s.startup.size() > LogState::kMaxStartupLines) s.startup.pop_front();
    }
    // Copy: a sink may remove itself while being called.
    auto sinks = s.sinks;
    // Runs in id order, which is registration order; a sink added during this loop first hears the
    // next line.
    for (auto& [id, sink] : sinks) sink(line);
}

std::vector<LogLine> Log::TakeStartupLines() {
    auto& s = state();
    std::vector<LogLine> out(s.startup.begin(), s.startup.end());
    s.startup.clear();
    // From here on Write stops filling the backlog, so a second call returns an empty list.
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
    // The lambda holds this object's address, which is why the class cannot be copied and must
    // leave the log before it dies.
    sinkId_ = Log::AddSink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
}

std::vector<LogLine> LogCapture::take() {
    std::vector<LogLine> out;
    // Swapping leaves the capture empty but still registered, so the next take returns only lines
    // written since.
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

// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>
#include <vector>

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The diagnostic log. Lines go to every sink; stderr gets warnings and errors (and info when
// verbose). Tests and the state dump read lines back through a capture.
class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;
    static void Debug(const std::string& text) { Write(LogLevel::Debug, text); }
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, const std::string& text);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Lowest level echoed to stderr (default Warning; Info with --verbose).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool on);
    static const char* LevelName(LogLevel level);
    // Every line but debug ones from the start of the program until the first call (bounded),
    // then nothing more is kept: the state dump starts its log with them, so what start-up
    // reported is seen by the first dump and not only on standard error.
    static std::vector<LogLine> TakeStartupLines();
    // Text as it may be shown: valid UTF-8 is kept, line breaks and tabs too; any other byte
    // (one that is not UTF-8, a control character) is written as \xNN. Messages quote files
    // and input that can hold anything; every line written is made printable this way.
    static std::string Printable(const std::string& text);
};

// Records every line written while it lives; used by tests and the state dump.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<LogLine> take();
    bool contains(LogLevel level, const std::string& fragment) const;
    int count(LogLevel level) const;
    void clear() { lines_.clear(); }

  private:
    int sinkId_;
    std::vector<LogLine> lines_;
};

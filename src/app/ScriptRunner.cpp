// SPDX-License-Identifier: MIT
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputState.h"
#include "platform/ui/Key.h"

namespace {
std::vector<std::string> words(const std::string& line) {
    std::istringstream ss(line);
    std::vector<std::string> out;
    for (std::string w; ss >> w;) out.push_back(w);
    return out;
}

// A decimal number as a script writes it ("2", "-0.5", "1e3"): no hexadecimal, no infinity or
// NaN, nothing that over- or underflows, and, since points and times end up as floats, nothing
// past the largest float.
bool number(const std::string& s, double& v) {
    // The shape is checked by hand and strtod only converts: the web build's C++ library has
    // no floating-point from_chars, and strtod alone would take "0x10", "inf" and "nan".
    size_t i = 0;
    auto digits = [&] {
        size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i - from;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t whole = digits();
    size_t part = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        part = digits();
    }
    if (whole + part == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    if (i != s.size()) return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return errno != ERANGE && end == s.c_str() + s.size() && std::isfinite(v) &&
           std::fabs(v) <= FLT_MAX;
}

// A whole number from 0 to max, digits only: a count that does not fit is refused, never
// wrapped or cut to its low bits.
bool count(const std::string& s, long long max, long long& v) {
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && v >= 0 && v <= max;
}

// Longest wait a script may ask for: every frame of it must still be countable.
constexpr double kMaxSeconds = INT_MAX / 60.0;
// Largest window side a script may ask for, in points (far past any screen).
constexpr long long kMaxWindow = 16384;

// How much of a line an error quotes: enough to find it, never a flood on the terminal.
constexpr size_t kQuoted = 200;
}  // namespace

std::string ScriptRunner::Quote(const std::string& text) {
    std::string shown = Log::Printable(text.substr(0, kQuoted));
    if (text.size() <= kQuoted && shown.size() <= kQuoted) return shown;
    // At most kQuoted characters shown, cut at a character's start: never inside a UTF-8
    // sequence or an escape.
    size_t cut = std::min(kQuoted, shown.size());
    while (cut > 0 && cut < shown.size() && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
        --cut;
    for (size_t k = 1; k <= 3 && k <= cut; ++k)
        if (shown[cut - k] == '\\' && cut - k + 1 < shown.size() && shown[cut - k + 1] == 'x') {
            cut -= k;
            break;
        }
    return shown.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

// Corners 0 and 2 are taken as opposite ones, so their mean is the middle of the rectangle. The
// division by kWorldPerUnit turns world units into the canvas units that pointer events use.
Vec2 ScriptRunner::CentreOf(const GameObject& obj) {
    Vec3 c[4];
    obj.GetWorldCorners(c);
    Vec2 world{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    return world * (1.0f / Canvas::kWorldPerUnit);
}

// Two separate steps, because BeforeFrame hands out one per frame: the game sees the press in one
// frame and the release in the next.
void ScriptRunner::press(Vec2 p) {
    steps_.push_back({static_cast<int>(PointerEvent::Kind::Down), p, std::nullopt});
    steps_.push_back({static_cast<int>(PointerEvent::Kind::Up), p, std::nullopt});
}

// A wait by time needs no countdown, since the world's clock moves on with each frame.
bool ScriptRunner::busy() const {
    return !steps_.empty() || framesLeft_ > 0 || (until_ && world_.time() < *until_);
}

void ScriptRunner::BeforeFrame() {
    if (!steps_.empty()) {
        FrameStep s = steps_.front();
        steps_.pop_front();
        if (s.kind)
            world_.input().Queue(PointerEvent{static_cast<PointerEvent::Kind>(*s.kind), s.point});
        if (s.key) world_.input().QueueKey(*s.key);
        if (s.wheel != 0) world_.input().QueueWheel(s.wheel);
    } else if (framesLeft_ > 0) {
        --framesLeft_;
    }
}

void ScriptRunner::Cancel() {
    steps_.clear();
    framesLeft_ = 0;
    until_.reset();
}

bool ScriptRunner::Start(const std::string& line, int lineNo, std::string& output,
                         std::string& error) {
    Cancel();
    auto fail = [&](const std::string& why) {
        error = "script line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    auto w = words(line);
    if (w.empty() || w[0][0] == '#') return true;
    const std::string& cmd = w[0];
    auto args = w.size() - 1;
    if (cmd == "frames") {
        long long n = 0;
        if (args != 1 || !count(w[1], INT_MAX, n))
            return fail("frames needs a count of frames from 0 to " + std::to_string(INT_MAX));
        framesLeft_ = static_cast<long>(n);
    } else if (cmd == "seconds") {
        double s = 0;
        if (args != 1 || !number(w[1], s) || s < 0 || s > kMaxSeconds)
            return fail("seconds needs a number of seconds from 0 to " +
                        std::to_string(static_cast<long long>(kMaxSeconds)));
        until_ = world_.time() + s - 1e-7;
    } else if (cmd == "click") {
        // The path is the rest of the line: object names may hold spaces.
        std::string path = line.substr(line.find("click") + 5);
        path.erase(0, path.find_first_not_of(" \t"));
        path.erase(path.find_last_not_of(" \t\r") + 1);
        if (path.empty()) return fail("click needs the path of an object");
        GameObject* g = world_.Find(path);
        if (!g) return fail("no active object at '" + Quote(path) + "'");
        press(CentreOf(*g));
    } else if (cmd == "tap" || cmd == "down" || cmd == "up" || cmd == "move") {
        double x = 0, y = 0;
        if (args != 2 || !number(w[1], x) || !number(w[2], y)) return fail(cmd + " needs X and Y");
        Vec2 p{static_cast<float>(x), static_cast<float>(y)};
        if (cmd == "tap") {
            press(p);
        } else {
            auto k = cmd == "down" ? PointerEvent::Kind::Down
                     : cmd == "up" ? PointerEvent::Kind::Up
                                   : PointerEvent::Kind::Move;
            steps_.push_back({static_cast<int>(k), p, std::nullopt});
        }
    } else if (cmd == "tapball") {
        long long i = 0;
        if (args != 1 || !count(w[1], INT_MAX, i)) return fail("tapball needs a ball index");
        std::optional<Vec2> p =
            hooks_.ballPosition ? hooks_.ballPosition(static_cast<int>(i)) : std::nullopt;
        if (!p) return fail("there is no ball " + w[1] + " on the board");  // digits only
        press(*p);
    } else if (cmd == "key") {
        std::optional<Key> key = args == 1 ? KeyFromName(w[1]) : std::nullopt;
        if (!key)
            return fail(
                "key needs one of Left, Right, Up, Down, Return, Space, Escape, P, 1 "
                "to 4");
        // A press and its release: the game reads presses, so one frame sees it.
        FrameStep step;
        step.key = *key;
        steps_.push_back(step);
    } else if (cmd == "wheel") {
        double n = 0;
        if (args != 1 || !number(w[1], n) || n < -100 || n > 100 || n == 0)
            return fail("wheel needs a number of notches from -100 to 100, not 0");
        FrameStep step;
        step.wheel = static_cast<float>(n);
        steps_.push_back(step);
    } else if (cmd == "network") {
        if (args != 1 || (w[1] != "on" && w[1] != "off")) return fail("network needs on or off");
        if (hooks_.setNetwork) hooks_.setNetwork(w[1] == "on");
    } else if (cmd == "dump") {
        if (args != 0) return fail("dump takes no arguments");
        output = (hooks_.dump ? hooks_.dump() : std::string("{}")) + "\n";
    } else if (cmd == "window") {
        long long ww = 0, wh = 0;
        if (args != 2 || !count(w[1], kMaxWindow, ww) || !count(w[2], kMaxWindow, wh) || ww < 1 ||
            wh < 1)
            return fail("window needs a width and a height in points from 1 to " +
                        std::to_string(kMaxWindow));
        if (!hooks_.setWindow)
            return fail(
                "window needs the desktop or headless game; a page's size is the browser's");
        hooks_.setWindow(static_cast<int>(ww), static_cast<int>(wh));
    } else if (cmd == "insets") {
        double v[4] = {0, 0, 0, 0};
        bool ok = args == 4;
        for (size_t i = 0; ok && i < 4; ++i)
            ok = number(w[i + 1], v[i]) && v[i] >= 0 && v[i] <= kMaxWindow;
        if (!ok)
            return fail("insets needs left, top, right and bottom in points from 0 to " +
                        std::to_string(kMaxWindow));
        Canvas::SetInsetsOverride({static_cast<float>(v[0]), static_cast<float>(v[1]),
                                   static_cast<float>(v[2]), static_cast<float>(v[3])});
    } else if (cmd == "screenshot") {
        if (args != 1) return fail("screenshot needs a file name");
        // Nothing is drawn without a window: a silent skip would pass for a picture taken.
        if (!hooks_.screenshot)
            return fail("screenshot needs the windowed game; --headless draws nothing");
        // A picture that was not saved must not pass for one that was.
        std::string why;
        if (!hooks_.screenshot(w[1], why))
            return fail("screenshot '" + Quote(w[1]) + "' was not saved: " + why);
    } else if (cmd == "quit") {
        if (args != 0) return fail("quit takes no arguments");
        quit_ = true;
    } else {
        return fail("unknown command '" + Quote(cmd) + "'");
    }
    return true;
}

ScriptRunner::LineRead ScriptRunner::ReadLine(std::istream& in, std::string& line, size_t& total) {
    line.clear();
    std::streambuf* sb = in.rdbuf();
    bool any = false;
    for (;;) {
        int c = sb ? sb->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) return any ? LineRead::Line : LineRead::End;
        any = true;
        if (++total > maxScriptBytes_) return LineRead::TooBig;
        if (c == '\n') return LineRead::Line;
        // Stop before holding more than a line may have: /dev/zero has no line end at all.
        if (line.size() >= kMaxLineBytes) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
}

int ScriptRunner::Run(std::istream& in, std::ostream& out, std::ostream& err, bool flushEach) {
    std::string line;
    int lineNo = 0;
    size_t total = 0;
    while (!quit_ && !closed_) {
        LineRead got = ReadLine(in, line, total);
        if (got == LineRead::End) break;
        ++lineNo;
        if (got != LineRead::Line) {
            err << "script line " << lineNo << ": "
                << (got == LineRead::TooLong
                        ? "longer than " + std::to_string(kMaxLineBytes) + " bytes; it starts '" +
                              Quote(line) + "'"
                        : "the script is larger than " + std::to_string(maxScriptBytes_) + " bytes")
                << std::endl;
            return kScriptError;
        }
        std::string output, error;
        if (!Start(line, lineNo, output, error)) {
            err << error << std::endl;
            return kScriptError;
        }
        if (!output.empty()) {
            out << output;
            if (flushEach) out.flush();
        }
        while (busy()) {
            BeforeFrame();
            // The game's own Quit ends the run as closing the window does.
            if (!hooks_.runFrame() || world_.quitRequested()) {
                closed_ = true;
                Cancel();
            }
        }
    }
    out.flush();
    return 0;
}

// SPDX-License-Identifier: MIT
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace {
// Digits only on both sides of the x: stoi would take " 540" and "+540" as 540.
bool parseSize(const std::string& s, int& w, int& h) {
    // The first x splits the text, so a second one ends up in the height and fails there, as in
    // "540x960x2".
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    auto side = [](const char* b, const char* e, int& v) {
        // The empty side is refused before b is read. The digit test is needed because from_chars
        // accepts a minus sign for an int.
        if (b == e || *b < '0' || *b > '9') return false;
        auto [end, ec] = std::from_chars(b, e, v);
        // The error code catches a number too large for int, and the end test catches trailing
        // text such as "960px".
        return ec == std::errc() && end == e;
    };
    const char* b = s.data();
    // Both sides are parsed before the range is tested, so w and h can change even when the result
    // is false: "540x50" stores 540 and 50, then fails because 50 is below 100.
    return side(b, b + x, w) && side(b + x + 1, b + s.size(), h) && w >= 100 && h >= 100 &&
           w <= 16384 && h <= 16384;
}
}  // namespace

// Usage and ManPage both print from this table, but Parse has its own chain of comparisons. A new
// option has to be added in both places. The short form -h is known to Parse alone.
const std::vector<OptionSpec>& Options::Table() {
    static const std::vector<OptionSpec> table = {
        {"--headless", "", "run without a window (frames of exactly 1/60 s)"},
        {"--script", "FILE", "drive the game from a script ('-' reads standard input)"},
        {"--data-dir", "DIR", "folder of settings.db (default: {data-dir})"},
        {"--assets", "DIR", "resource folder (default: found beside the game's executable)"},
        {"--offline", "", "report the network as unreachable"},
        {"--seed", "N", "seed of the random source"},
        {"--window", "WxH", "window size in pixels (default 540x960)"},
        {"--fullscreen", "", "fill the screen"},
        {"--font", "FILE", "TrueType font to use instead of DejaVu Sans"},
        {"--privacy-url", "URL", "privacy-and-terms address (http or https)"},
        {"--scene", "RESOURCE", "scene to load (default Scenes/Main)"},
        {"--verbose", "", "echo information lines of the log to standard error"},
        {"--help", "", "print these options and exit"},
    };
    return table;
}

namespace {
std::string withDataDir(std::string text, const std::string& dataDir) {
    // 10 is the length of "{data-dir}". Only the first placeholder is replaced, and a text without
    // one comes back unchanged.
    if (auto at = text.find("{data-dir}"); at != std::string::npos) text.replace(at, 10, dataDir);
    return text;
}

// Text for roff: a backslash is written as \e, a minus as \- (a hyphen would break on a
// terminal and not copy as an option), and a line may not start with a control character.
std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // The prefix \& prints nothing but keeps the dot or quote from being the first character, so
    // ".x" becomes "\&.x" and is set as text instead of being read as a request.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}
}  // namespace

std::string Options::Usage() {
    std::string out = "Usage: clusterpop [options]\n";
    for (const OptionSpec& o : Table()) {
        std::string head = std::string("  ") + o.name + (*o.value ? " " : "") + o.value;
        // Pads the option to column 24, where the help text begins. "  --headless" has 12
        // characters and gets 12 spaces. A head of 24 or more would still get one space, so the
        // two never run together.
        head.resize(std::max<size_t>(head.size() + 1, 24), ' ');
        out += head + withDataDir(o.help, DefaultDataDir()) + "\n";
    }
    return out;
}

// The fixed passages are written with their roff escapes in place, while the table's texts go
// through roff(). The version and date are inserted as they are, so the caller must pass text that
// is valid inside a quoted .TH argument.
std::string Options::ManPage(const std::string& version, const std::string& date) {
    std::string m;
    m += ".TH CLUSTERPOP 6 \"" + date + "\" \"ClusterPop " + version + "\" \"Games\"\n";
    m += ".SH NAME\nclusterpop \\- casual ball\\-popping puzzle game\n";
    m += ".SH SYNOPSIS\n.B clusterpop\n[\\fIoptions\\fR]\n";
    m += ".SH DESCRIPTION\n"
         "Tap a ball and it pops together with every ball of the same colour touching it; "
         "bigger clusters score far more.\n"
         "When no group of two or more is left, the rest of the board is swept away for a "
         "bonus, and the level is won if the score has reached its goal.\n"
         "Four power\\-ups help: a bomb, a refresh, a same\\-colour lightning strike and a "
         "clear\\-all.\n"
         "In Tumble, the second way to play, the balls fall and roll under gravity.\n"
         ".PP\n"
         "The game speaks English, Bahasa Melayu and Filipino, and keeps progress and settings "
         "in its data folder.\n";
    m += ".SH OPTIONS\n";
    for (const OptionSpec& o : Table()) {
        m += ".TP\n.B " + roff(o.name);
        if (*o.value) m += std::string(" \\fI") + roff(o.value) + "\\fR";
        // The placeholder is filled before escaping, since roff() would turn its hyphen into \-
        // and the search would no longer find it. The page gets the general rule for the folder,
        // where Usage shows the actual one, so its text does not depend on the environment it is
        // generated in.
        m += "\n" +
             roff(withDataDir(o.help,
                              "$XDG_DATA_HOME/ClusterPop/ClusterPop, else "
                              "~/.local/share/ClusterPop/ClusterPop")) +
             "\n";
    }
    m += ".SH ENVIRONMENT\n.TP\n.B CLUSTERPOP_ASSETS\n" +
         roff("resource folder, when --assets is not given") + "\n";
    m += ".SH FILES\n.TP\n.I " + roff("~/.local/share/ClusterPop/ClusterPop/settings.db") +
         "\nprogress, records and settings\n.TP\n.I /usr/share/games/clusterpop\n"
         "the game's resources\n";
    return m;
}

// An empty variable counts as unset and falls through to the next choice. With XDG_DATA_HOME set
// to /d the result is /d/ClusterPop/ClusterPop.
std::string Options::DefaultDataDir() {
    // The same folder SDL's preference path gives on Linux.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return std::string(x) + "/ClusterPop/ClusterPop";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/ClusterPop/ClusterPop";
    // With neither variable set, the folder is relative to the current directory.
    return "./ClusterPopData";
}

// Stops at the first bad argument with its message in error, and the options read before it stay
// stored. A repeated option takes its last value. --help does not end the loop, so a bad argument
// after it still fails.
bool Options::Parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + a + " needs a value";
                return false;
            }
            // Moving i on keeps the loop from reading the value as an option. The next argument is
            // taken whatever it looks like: "--script --headless" makes "--headless" the script's
            // name, and a lone "-" gets through the same way.
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            headless = true;
        else if (a == "--script") {
            if (!value(script)) return false;
        } else if (a == "--data-dir") {
            if (!value(dataDir)) return false;
        } else if (a == "--assets") {
            if (!value(assets)) return false;
        } else if (a == "--scene") {
            if (!value(scene)) return false;
        } else if (a == "--font") {
            if (!value(font)) return false;
        } else if (a == "--privacy-url") {
            if (!value(privacyUrl)) return false;
        } else if (a == "--offline")
            offline = true;
        else if (a == "--fullscreen")
            fullscreen = true;
        else if (a == "--verbose")
            verbose = true;
        else if (a == "--help" || a == "-h")
            help = true;
        else if (a == "--seed") {
            if (!value(v)) return false;
            // Digits only: stoull would take "-1" as the largest seed and " 7" as 7.
            uint64_t n = 0;
            // A number above the 64-bit range sets ec, and "12a" leaves end at the a, so both are
            // refused below.
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (v.empty() || v[0] < '0' || v[0] > '9' || ec != std::errc() ||
                end != v.data() + v.size()) {
                error =
                    "--seed needs a whole number from 0 to 18446744073709551615, not '" + v + "'";
                return false;
            }
            // Assigned only after every check has passed, so a refused text leaves the earlier
            // seed in place.
            seed = n;
        } else if (a == "--window") {
            if (!value(v)) return false;
            if (!parseSize(v, width, height)) {
                error = "--window needs WIDTHxHEIGHT such as 540x960, not '" + v + "'";
                return false;
            }
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return false;
        }
    }
    return true;
}

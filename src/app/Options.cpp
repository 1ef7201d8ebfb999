// SPDX-License-Identifier: MIT
#include "app/Options.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace {
// Digits only on both sides of the x: stoi would take " 540" and "+540" as 540.
bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    auto side = [](const char* b, const char* e, int& v) {
        if (b == e || *b < '0' || *b > '9') return false;
        auto [end, ec] = std::from_chars(b, e, v);
        return ec == std::errc() && end == e;
    };
    const char* b = s.data();
    return side(b, b + x, w) && side(b + x + 1, b + s.size(), h) && w >= 100 && h >= 100 &&
           w <= 16384 && h <= 16384;
}
}  // namespace

std::string Options::Usage() {
    return "Usage: clusterpop [options]\n"
           "  --headless            run without a window (frames of exactly 1/60 s)\n"
           "  --script FILE         drive the game from a script ('-' reads standard input)\n"
           "  --data-dir DIR        folder of settings.db (default: " +
           DefaultDataDir() +
           ")\n"
           "  --assets DIR          resource folder (default: found beside the game's executable)\n"
           "  --offline             report the network as unreachable\n"
           "  --seed N              seed of the random source\n"
           "  --window WxH          window size in pixels (default 540x960)\n"
           "  --fullscreen          fill the screen\n"
           "  --font FILE           TrueType font to use instead of DejaVu Sans\n"
           "  --privacy-url URL     privacy-and-terms address (http or https)\n"
           "  --scene RESOURCE      scene to load (default Scenes/Main)\n"
           "  --verbose             echo information lines of the log to standard error\n"
           "  --help                this text\n";
}

std::string Options::DefaultDataDir() {
    // The same folder SDL's preference path gives on Linux.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return std::string(x) + "/ClusterPop/ClusterPop";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/ClusterPop/ClusterPop";
    return "./ClusterPopData";
}

bool Options::Parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + a + " needs a value";
                return false;
            }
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
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (v.empty() || v[0] < '0' || v[0] > '9' || ec != std::errc() ||
                end != v.data() + v.size()) {
                error =
                    "--seed needs a whole number from 0 to 18446744073709551615, not '" + v + "'";
                return false;
            }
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

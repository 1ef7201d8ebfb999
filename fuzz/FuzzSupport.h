// SPDX-License-Identifier: MIT
#pragma once
// Helpers shared by the fuzz targets: a quiet log, a scratch folder per process and a loud
// failure for broken invariants (libFuzzer keeps the input that triggered it).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"

namespace fuzz {

inline void Quiet() {
    static bool done = false;
    if (done) return;
    done = true;
    Log::SetConsoleEnabled(false);
}

// A fresh folder under $TMPDIR for this process, removed at exit.
inline const std::filesystem::path& Scratch() {
    static std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cp-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        std::filesystem::path p = tmpl;
        static struct Cleanup {
            std::filesystem::path p;
            ~Cleanup() {
                std::error_code ec;
                std::filesystem::remove_all(p, ec);
            }
        } cleanup{p};
        return p;
    }();
    return dir;
}

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
    std::abort();
}

inline std::string Text(const unsigned char* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz

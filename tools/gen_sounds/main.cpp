// SPDX-License-Identifier: MIT
// clusterpop-gen-sounds OUTDIR [NAME...]: synthesises the game's sounds as 44.1 kHz 16-bit
// mono WAV files. The output depends only on this program.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "Sounds.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [NAME...]\n", argv[0]);
        return 2;
    }
    fs::path outDir = argv[1];
    std::set<std::string> only(argv + 2, argv + argc);
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    std::vector<SoundDef> sounds = AllSounds();
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    // Each clip is independent, so rendering them on a few threads changes nothing.
    auto worker = [&] {
        for (size_t i; (i = next++) < sounds.size();) {
            const SoundDef& def = sounds[i];
            if (!only.empty() && !only.count(def.name)) continue;
            Track t = def.make();
            fs::path file = outDir / (def.name + ".wav");
            // Written beside the target and renamed, so a reader never sees half a file.
            fs::path tmp = file;
            tmp += ".tmp" + std::to_string(::getpid());
            std::error_code err;
            if (!WriteWav(t, tmp.c_str()) || (fs::rename(tmp, file, err), err)) {
                std::fprintf(stderr, "cannot write %s\n", file.c_str());
                fs::remove(tmp, err);
                ++failures;
            }
        }
    };
    unsigned n = std::min(4u, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned k = 0; k < n; ++k) threads.emplace_back(worker);
    for (auto& th : threads) th.join();
    return failures ? 1 : 0;
}

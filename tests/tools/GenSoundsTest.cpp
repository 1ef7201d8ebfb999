// SPDX-License-Identifier: MIT
// The sound synthesiser's output, as the build leaves it in its generated folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

fs::path SoundsDir() {
    return generatedAssets() / "Sounds";
}

uint32_t Le32(const unsigned char* p) {
    return p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Samples of a 44.1 kHz 16-bit mono PCM file with the plain 44-byte header; empty (with a
// test failure) when the header says anything else.
std::vector<double> ReadWav(const fs::path& file) {
    std::vector<unsigned char> d = readFileBytes(file);
    EXPECT_GE(d.size(), 44u);
    if (d.size() < 44) return {};
    EXPECT_EQ(std::string(d.begin(), d.begin() + 4), "RIFF");
    EXPECT_EQ(Le32(&d[4]), d.size() - 8);
    EXPECT_EQ(std::string(d.begin() + 8, d.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le32(&d[16]), 16u);
    EXPECT_EQ(Le16(&d[20]), 1);  // PCM
    EXPECT_EQ(Le16(&d[22]), 1);  // mono
    EXPECT_EQ(Le32(&d[24]), 44100u);
    EXPECT_EQ(Le32(&d[28]), 88200u);  // bytes per second
    EXPECT_EQ(Le16(&d[32]), 2);
    EXPECT_EQ(Le16(&d[34]), 16);
    EXPECT_EQ(std::string(d.begin() + 36, d.begin() + 40), "data");
    EXPECT_EQ(Le32(&d[40]), d.size() - 44);
    std::vector<double> s((d.size() - 44) / 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(Le16(&d[44 + 2 * i])) / 32768.0;
    return s;
}

double PeakDb(const std::vector<double>& s) {
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::fabs(v));
    return 20 * std::log10(std::max(peak, 1e-9));
}

double Mean(const std::vector<double>& s) {
    double sum = 0;
    for (double v : s) sum += v;
    return sum / double(s.size());
}

// Zero crossings per second: higher for a higher, brighter sound.
double CrossingRate(const std::vector<double>& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n * 44100.0 / double(s.size());
}

const char* kEffects[] = {"tap",       "win",     "fail2",  "revival",  "end",      "bomb",
                          "bubble4",   "bubble5", "change", "lighting", "allClear", "pop1",
                          "pop2",      "pop3",    "pop4",   "nomatch",  "good",     "great",
                          "excellent", "refuse",  "goal"};

}  // namespace

TEST(GenSoundsTest, EffectsAreShortCleanAndNearMinusThreeDb) {
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        std::vector<double> s = ReadWav(SoundsDir() / (std::string(name) + ".wav"));
        ASSERT_FALSE(s.empty());
        double seconds = s.size() / 44100.0;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 4.0);
        EXPECT_NEAR(PeakDb(s), -3.0, 0.5);
        EXPECT_LT(std::fabs(Mean(s)), 0.002);
        // Starts and ends at rest, so playback never clicks.
        EXPECT_LT(std::fabs(s.front()), 0.01);
        EXPECT_LT(std::fabs(s.back()), 0.01);
    }
}

// The jar's impact click plays many times while a pile settles: short, quiet and mellow.
TEST(GenSoundsTest, KnockIsAShortSoftClickBelowTheTap) {
    std::vector<double> knock = ReadWav(SoundsDir() / "knock.wav");
    std::vector<double> tap = ReadWav(SoundsDir() / "tap.wav");
    ASSERT_FALSE(knock.empty());
    ASSERT_FALSE(tap.empty());
    EXPECT_LT(knock.size() / 44100.0, 0.1);
    EXPECT_NEAR(PeakDb(knock), -12.0, 0.5);
    EXPECT_LT(PeakDb(knock), PeakDb(tap) - 6);
    EXPECT_LT(CrossingRate(knock), CrossingRate(tap));
    EXPECT_LT(std::fabs(knock.front()), 0.01);
    EXPECT_LT(std::fabs(knock.back()), 0.01);
}

TEST(GenSoundsTest, TierPopsRiseInBrightness) {
    double previous = 0;
    for (const char* name : {"pop1", "pop2", "pop3", "pop4"}) {
        double rate = CrossingRate(ReadWav(SoundsDir() / (std::string(name) + ".wav")));
        EXPECT_GT(rate, previous * 1.1) << name;
        previous = rate;
    }
}

TEST(GenSoundsTest, MusicLoopsWithoutASeam) {
    std::vector<double> s = ReadWav(SoundsDir() / "bgm.wav");
    ASSERT_GT(s.size(), 16u * 44100);
    EXPECT_LE(s.size(), 32u * 44100);
    EXPECT_NEAR(PeakDb(s), -12.0, 0.5);
    EXPECT_LT(std::fabs(Mean(s)), 0.001);
    // Across the loop point the wave bends no more sharply than it commonly does elsewhere:
    // compare the second difference at the seam with the 99th percentile over the clip.
    const size_t n = s.size();
    std::vector<double> bend;
    for (size_t i = 1; i + 1 < n; ++i) bend.push_back(std::fabs(s[i + 1] - 2 * s[i] + s[i - 1]));
    std::nth_element(bend.begin(), bend.begin() + bend.size() * 99 / 100, bend.end());
    double p99 = bend[bend.size() * 99 / 100];
    EXPECT_LE(std::fabs(s[0] - 2 * s[n - 1] + s[n - 2]), p99);
    EXPECT_LE(std::fabs(s[1] - 2 * s[0] + s[n - 1]), p99);
    // Not silent at either end: the music plays straight through the loop.
    double edge = 0;
    for (size_t i = 0; i < 4410; ++i)
        edge = std::max({edge, std::fabs(s[i]), std::fabs(s[n - 1 - i])});
    EXPECT_GT(edge, 0.02);
}

TEST(GenSoundsTest, SameOutputOnEveryRun) {
    const fs::path exe = fs::path(CLUSTERPOP_BINARY_DIR) / "tools" / "clusterpop-gen-sounds";
    const fs::path base =
        fs::temp_directory_path() / ("cp_gen_sounds_" + std::to_string(::getpid()));
    const std::string names = " pop4 lighting allClear bgm";
    for (const char* run : {"a", "b"})
        ASSERT_EQ(std::system((shellQuoted(exe) + " " + shellQuoted(base / run) + names).c_str()),
                  0);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(base / "a")) {
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<unsigned char> a = readFileBytes(entry.path());
        EXPECT_FALSE(a.empty());
        EXPECT_TRUE(a == readFileBytes(base / "b" / entry.path().filename()));
        ++files;
    }
    EXPECT_EQ(files, 4);
    fs::remove_all(base);
}

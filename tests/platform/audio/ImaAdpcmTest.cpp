// SPDX-License-Identifier: MIT
// IMA ADPCM: what the web site's sounds are stored as, read by the same loader everywhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ImaAdpcm.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {
std::vector<int16_t> tone(int n, double hz, double rate, double level) {
    std::vector<int16_t> s(n);
    for (int i = 0; i < n; ++i)
        s[i] =
            static_cast<int16_t>(std::lround(level * 32767 * std::sin(2 * M_PI * hz * i / rate)));
    return s;
}
void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string& s, unsigned v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}
struct ImaFile {
    int channels = 1;
    int blockAlign = 512;
    int perBlockField = 1017;
    int bits = 4;
    unsigned factFrames = 0;  // 0: no fact chunk
};
std::string imaWav(const std::vector<uint8_t>& blocks, const ImaFile& h = {}) {
    std::string s = "RIFF";
    put32(s, static_cast<unsigned>(4 + 28 + (h.factFrames ? 12 : 0) + 8 + blocks.size()));
    s += "WAVEfmt ";
    put32(s, 20);
    put16(s, ImaAdpcm::kFormatTag);
    put16(s, static_cast<unsigned>(h.channels));
    put32(s, 22050);
    put32(s, 11100);
    put16(s, static_cast<unsigned>(h.blockAlign));
    put16(s, static_cast<unsigned>(h.bits));
    put16(s, 2);
    put16(s, static_cast<unsigned>(h.perBlockField));
    if (h.factFrames) {
        s += "fact";
        put32(s, 4);
        put32(s, h.factFrames);
    }
    s += "data";
    put32(s, static_cast<unsigned>(blocks.size()));
    s.append(blocks.begin(), blocks.end());
    return s;
}

// Signal to error ratio in dB of `got` (a clip) against `want` over [from, to).
double snrDb(const AudioClip& got, const std::vector<int16_t>& want, size_t from, size_t to) {
    double err = 0, sig = 0;
    for (size_t i = from; i < to; ++i) {
        double d = static_cast<double>(got.data()[i]) - want[i];
        err += d * d;
        sig += static_cast<double>(want[i]) * want[i];
    }
    return err == 0 ? 200 : 10 * std::log10(sig / err);
}

// Mono blocks of two channels woven into stereo blocks: the headers side by side, then four
// bytes of each channel in turn.
std::vector<uint8_t> weave(const std::vector<uint8_t>& left, const std::vector<uint8_t>& right,
                           int monoAlign) {
    std::vector<uint8_t> out;
    for (size_t b = 0; b < left.size(); b += monoAlign) {
        for (const auto* ch : {&left, &right})
            out.insert(out.end(), ch->begin() + b, ch->begin() + b + 4);
        for (int g = 4; g < monoAlign; g += 4)
            for (const auto* ch : {&left, &right})
                out.insert(out.end(), ch->begin() + b + g, ch->begin() + b + g + 4);
    }
    return out;
}

std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

fs::path soundsDir() {
    return generatedAssets() / "Sounds";
}
}  // namespace

TEST(ImaAdpcm, BlockSizes) {
    struct Case {
        int blockAlign, channels, samples;
    } cases[] = {
        {512, 1, 1017}, {1024, 2, 1017}, {4, 1, 1},  {3, 1, 0},  {512, 0, 0},
        {7, 1, 7},      {12, 2, 1},      {16, 2, 9}, {20, 2, 9}, {0, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImaAdpcm::SamplesPerBlock(c.blockAlign, c.channels), c.samples)
            << c.blockAlign << " bytes, " << c.channels << " channels";
}

TEST(ImaAdpcm, RoundTripStaysCloseToTheSignal) {
    // Quiet and loud tones, low and high: the error stays well under the signal, and every
    // block starts from its exact first sample.
    struct Case {
        double hz, level, minDb;
    } cases[] = {
        {220, 0.05, 30}, {220, 0.8, 30}, {2000, 0.05, 20}, {2000, 0.8, 20}, {7000, 0.8, 10},
    };
    for (const Case& c : cases) {
        auto in = tone(5000, c.hz, 22050, c.level);
        auto blocks = ImaAdpcm::EncodeMono(in, 512);
        ASSERT_EQ(blocks.size(), 5u * 512) << "5000 samples fill five blocks of 1017";
        auto clip = AudioClip::FromWav("t", imaWav(blocks, {.factFrames = 5000}));
        ASSERT_TRUE(clip);
        ASSERT_EQ(clip->samples(), 5000) << "the fact chunk drops the last block's padding";
        EXPECT_EQ(clip->frequency(), 22050);
        // The first samples of the first block settle the step size; judge the rest.
        EXPECT_GT(snrDb(*clip, in, 1017, 5000), c.minDb) << c.hz << " Hz at " << c.level;
        for (size_t b = 0; b < 5000; b += 1017)
            EXPECT_EQ(clip->data()[b], in[b]) << "block at " << b;
    }
}

TEST(ImaAdpcm, StereoBlocksKeepTheirChannelsApart) {
    auto left = tone(2034, 300, 22050, 0.6), right = tone(2034, 1100, 22050, 0.3);
    auto blocks = weave(ImaAdpcm::EncodeMono(left, 512), ImaAdpcm::EncodeMono(right, 512), 512);
    auto clip = AudioClip::FromWav("st", imaWav(blocks, {.channels = 2, .blockAlign = 1024}));
    ASSERT_EQ(clip->channels(), 2);
    ASSERT_EQ(clip->samples(), 2034);
    auto mono = [&](int c) {
        std::vector<int16_t> v;
        for (int i = 0; i < clip->samples(); ++i) v.push_back(clip->data()[2 * i + c]);
        return std::make_shared<AudioClip>("c", 22050, 1, std::move(v));
    };
    EXPECT_GT(snrDb(*mono(0), left, 1017, 2034), 30);
    EXPECT_GT(snrDb(*mono(1), right, 1017, 2034), 20);
}

TEST(ImaAdpcm, MalformedFilesAreRefusedWithTheReason) {
    auto blocks = ImaAdpcm::EncodeMono(tone(2000, 440, 22050, 0.5), 512);
    std::vector<uint8_t> badIndex = blocks;
    badIndex[512 + 2] = 89;  // the step index in the second block's header
    struct Case {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {imaWav(blocks, {.perBlockField = 1000}), "does not hold 1000 samples"},
        {imaWav(blocks, {.blockAlign = 3}), "block of 3 bytes for 1 channels"},
        {imaWav(blocks, {.blockAlign = 0}), "block of 0 bytes"},
        {imaWav(blocks, {.channels = 2, .blockAlign = 510}), "block of 510 bytes for 2 channels"},
        {imaWav(blocks, {.bits = 3}), "IMA ADPCM with 3 bits"},
        {imaWav(blocks, {.channels = 3}), "3 channels"},
        {imaWav(badIndex), "block at byte 512 is malformed"},
        {imaWav(blocks).substr(0, 30), "format chunk is too short"},
    };
    for (const Case& c : cases) {
        try {
            AudioClip::FromWav("bad", c.bytes);
            ADD_FAILURE() << "accepted: " << c.reason;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(ImaAdpcm, ACutLastBlockKeepsWhatItHolds) {
    auto blocks = ImaAdpcm::EncodeMono(tone(1017 + 100, 440, 22050, 0.5), 512);
    blocks.resize(512 + 4 + 50);  // header and 100 samples of the second block
    auto clip = AudioClip::FromWav("cut", imaWav(blocks));
    EXPECT_EQ(clip->samples(), 1017 + 101);
    // Three bytes of a block: not even a header, nothing from it.
    blocks.resize(512 + 3);
    EXPECT_EQ(AudioClip::FromWav("cut", imaWav(blocks))->samples(), 1017);
}

TEST(ImaAdpcm, EveryCutOrGarbledFileIsDecodedOrRefusedNeverOverrun) {
    // Every prefix of a small stereo file, then the same file with random bytes written over
    // it: each either decodes within the samples the file can hold or throws with a reason.
    auto l = tone(1200, 500, 22050, 0.5), r = tone(1200, 900, 22050, 0.5);
    const std::string whole =
        imaWav(weave(ImaAdpcm::EncodeMono(l, 256), ImaAdpcm::EncodeMono(r, 256), 256),
               {.channels = 2, .blockAlign = 512, .perBlockField = 505});
    auto check = [](const std::string& bytes, const std::string& what) {
        try {
            auto clip = AudioClip::FromWav("g", bytes);
            ASSERT_TRUE(clip) << what;
            EXPECT_LE(clip->data().size(), 2 * bytes.size()) << what;
            EXPECT_EQ(clip->data().size(), static_cast<size_t>(clip->samples()) * clip->channels())
                << what;
        } catch (const std::runtime_error& e) {
            EXPECT_GT(std::string(e.what()).size(), 5u) << what;
        }
    };
    for (size_t n = 0; n <= whole.size(); ++n)
        check(whole.substr(0, n), "first " + std::to_string(n) + " bytes");
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = whole;
        int hits = 1 + static_cast<int>(rng() % 16);
        for (int h = 0; h < hits; ++h) bytes[rng() % bytes.size()] = static_cast<char>(rng());
        check(bytes, "garbled round " + std::to_string(round));
    }
}

TEST(ImaAdpcm, TheGamesOwnSoundsSurviveTheRoundTrip) {
    // Each generated sound at its own rate: what ADPCM alone costs on the real material.
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(soundsDir())) {
        if (entry.path().extension() != ".wav") continue;
        auto src = AudioClip::FromWav("s", readFile(entry.path()));
        ASSERT_EQ(src->channels(), 1) << entry.path();
        auto blocks = ImaAdpcm::EncodeMono(src->data(), 512);
        auto clip = AudioClip::FromWav(
            "d", imaWav(blocks, {.factFrames = static_cast<unsigned>(src->samples())}));
        ASSERT_EQ(clip->samples(), src->samples()) << entry.path();
        // The noise bursts of the whooshes carry ADPCM's error under their own noise; the
        // tonal sounds and the music keep far more.
        double db = snrDb(*clip, src->data(), 0, src->data().size());
        EXPECT_GT(db, 20) << entry.path();
        if (entry.path().stem() == "bgm") {
            EXPECT_GT(db, 35);
        }
        ++checked;
    }
    EXPECT_GT(checked, 10) << "the generated sounds are missing from " << soundsDir();
}

TEST(ImaAdpcm, TheSitesSoundsMatchTheirSources) {
    // The shipped files, made by the site's own tool, against the 44.1 kHz sources. A file at
    // half the rate is brought back to its source's rate by band-limited interpolation; then
    // the two are compared sample by sample. What is lost is ADPCM's error and, at half the
    // rate, what the source held above 9.9 kHz; the tool halves the rate only where that is
    // little, so the noisy sounds keep their hiss.
    const fs::path tool = fs::path(CLUSTERPOP_BINARY_DIR) / "tools" / "clusterpop-web-sounds";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    const fs::path out =
        fs::temp_directory_path() / ("cp-web-sounds-" + std::to_string(::getpid()));
    fs::remove_all(out);
    ASSERT_EQ(std::system(("'" + tool.string() + "' '" + soundsDir().string() + "' '" +
                           out.string() + "' >/dev/null")
                              .c_str()),
              0);
    int halved = 0, kept = 0;
    for (const auto& entry : fs::directory_iterator(soundsDir())) {
        if (entry.path().extension() != ".wav") continue;
        auto src = AudioClip::FromWav("s", readFile(entry.path()));
        auto web = AudioClip::FromWav("w", readFile(out / entry.path().filename()));
        ASSERT_EQ(web->channels(), 1);
        std::vector<int16_t> up;
        if (web->frequency() == src->frequency()) {
            ASSERT_EQ(web->samples(), src->samples()) << entry.path();
            up = web->data();
            ++kept;
        } else {
            ASSERT_EQ(src->frequency(), 2 * web->frequency()) << entry.path();
            ASSERT_NEAR(web->samples(), src->samples() / 2, 1) << "the length is kept";
            const auto& w = web->data();
            up.resize(src->data().size());
            for (size_t i = 0; i < up.size(); ++i) {
                if (i % 2 == 0 && i / 2 < w.size()) {
                    up[i] = w[i / 2];
                    continue;
                }
                // Half-way between two samples: a Hann-windowed sinc of 32 taps.
                double acc = 0;
                for (int k = -16; k < 16; ++k) {
                    long j = static_cast<long>(i / 2) + k + 1;
                    if (j < 0 || j >= static_cast<long>(w.size())) continue;
                    double x = k + 0.5;
                    acc += w[j] * std::sin(M_PI * x) / (M_PI * x) *
                           (0.5 + 0.5 * std::cos(M_PI * x / 16.5));
                }
                up[i] = static_cast<int16_t>(std::clamp(std::lround(acc), -32768L, 32767L));
            }
            ++halved;
        }
        auto back = std::make_shared<AudioClip>("b", src->frequency(), 1, std::move(up));
        EXPECT_GT(snrDb(*back, src->data(), 0, src->data().size()), 20) << entry.path();
    }
    fs::remove_all(out);
    EXPECT_GT(halved, 10) << "the music and most effects are halved";
    EXPECT_GT(kept, 0) << "the noisy sounds keep their rate";
}

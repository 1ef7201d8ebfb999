// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "support/TestWav.h"
#include "support/WorldFixture.h"

namespace {

// Checks decoding WAV bytes into a clip and loading clips from the assets folder. The decoding
// tests encode known samples in memory, damage or vary the bytes where needed, and compare what
// FromWav makes of them. This type holds one format per row for the parameterised test. FromWav
// throws on bytes it refuses, whereas Load answers with null, and the loading tests at the end
// rely on that difference.
struct FormatCase {
    const char* label;
    int bits;
    bool isFloat;
    int channels;
    // Largest allowed difference per sample. It grows as the bits shrink: 1/100 for 8 bits, where
    // one step is 1/128.
    float tolerance;
};

class AudioClipFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(AudioClipFormats, DecodesSamplesFramesAndRate) {
    const FormatCase& c = GetParam();
    // Multiples of 1/4 survive being kept as 16 bits exactly (0.25 is 8192 of 32768), which is why
    // the float case can demand a tolerance of 0. Six values divide evenly into one or two
    // channels.
    std::vector<float> in = {0.0f, 0.5f, -0.5f, 0.25f, -1.0f, 0.75f};
    auto clip = AudioClip::FromWav("x", testwav::Encode(in, c.channels, 22050, c.bits, c.isFloat));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), 22050);
    // Counted per channel: six values in stereo are 3 samples, while data() still holds all 6.
    EXPECT_EQ(clip->samples(), static_cast<int>(in.size()) / c.channels);
    ASSERT_EQ(clip->data().size(), in.size());
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_NEAR(clip->sample(i), in[i], c.tolerance) << c.label << " sample " << i;
}

INSTANTIATE_TEST_SUITE_P(All, AudioClipFormats,
                         ::testing::Values(FormatCase{"pcm8 mono", 8, false, 1, 1.0f / 100},
                                           FormatCase{"pcm16 mono", 16, false, 1, 1.0f / 30000},
                                           FormatCase{"pcm16 stereo", 16, false, 2, 1.0f / 30000},
                                           FormatCase{"pcm24 stereo", 24, false, 2, 1e-6f},
                                           FormatCase{"pcm32 mono", 32, false, 1, 1e-6f},
                                           FormatCase{"float32 stereo", 32, true, 2, 0.0f}),
                         [](const auto& info) {
                             // GoogleTest allows no spaces in a parameter name, so "pcm8 mono"
                             // becomes "pcm8_mono".
                             std::string s = info.param.label;
                             for (char& ch : s)
                                 if (ch == ' ') ch = '_';
                             return s;
                         });

TEST(AudioClipWav, SkipsOddSizedChunksBeforeTheData) {
    // A LIST chunk of odd length is padded to an even length in the file.
    std::string list = "LIST";
    // The size says 3 although four bytes follow. A reader that moves on by 3 would stand on the
    // padding byte and miss the data chunk.
    testwav::put32(list, 3);
    list += "abc";
    list += '\0';
    auto clip = AudioClip::FromWav("x", testwav::Encode({0.5f, -0.5f}, 1, 44100, 16, false, list));
    ASSERT_EQ(clip->samples(), 2);
    EXPECT_NEAR(clip->sample(1), -0.5f, 1e-4f);
}

TEST(AudioClipWav, TakesWhatATruncatedDataChunkHolds) {
    std::string bytes = testwav::Encode({0.1f, 0.2f, 0.3f, 0.4f}, 1, 44100, 16);
    // Four 16-bit samples take 8 bytes. 5 remain, which is two whole samples and one odd byte,
    // while the chunk's size still says 8.
    bytes.resize(bytes.size() - 3);  // last sample cut in half
    auto clip = AudioClip::FromWav("x", bytes);
    EXPECT_EQ(clip->samples(), 2);
}

TEST(AudioClipWav, RefusesWhatItCannotPlay) {
    std::string fiveChannels = testwav::Encode(std::vector<float>(10, 0.1f), 5, 44100, 16);
    std::string adpcm = testwav::Encode({0.1f, 0.2f}, 1, 44100, 16);
    // Offset 20 is the low byte of the tag: 12 bytes of RIFF header and 8 of the fmt chunk's
    // header come before it.
    adpcm[20] = 2;  // format tag 2: ADPCM
    // The reason is a word that the error must contain, so a case cannot pass by failing for
    // another cause. The last case keeps 36 bytes (12 + 8 + 16), which ends just before the data
    // chunk.
    struct Case {
        const char* label;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "RIFF"},
        {"text", "hello, this is not audio", "RIFF"},
        {"five channels", fiveChannels, "channels"},
        {"adpcm", adpcm, "unsupported"},
        {"no data", testwav::Encode({}, 1, 44100, 16).substr(0, 36), "data"},
    };
    for (auto& c : cases) {
        try {
            AudioClip::FromWav("x", c.bytes);
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.label << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << c.label << ": " << e.what();
        }
    }
}

class AudioClipLoad : public WorldFixture {};

TEST_F(AudioClipLoad, LoadsByResourcePathNamedAfterTheFileAndCachesIt) {
    writeAsset("Sounds/tap.wav", testwav::Constant(100));
    auto a = AudioClip::Load("Sounds/tap");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "tap");
    EXPECT_EQ(a->samples(), 100);
    // Compares pointers: the second load has to give the same clip, not an equal one.
    EXPECT_EQ(AudioClip::Load("Sounds/tap"), a);
}

TEST_F(AudioClipLoad, AMissingFileIsNullWithoutAnError) {
    // A fresh assets root, so the file is certain to be absent. Absence is not logged, unlike a
    // file that exists but cannot be decoded.
    tempAssets();
    EXPECT_EQ(AudioClip::Load("Sounds/nothing"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(AudioClipLoad, ABrokenFileIsNullWithAnErrorNamingIt) {
    // RIFF and WAVE stand where they belong, so the bytes pass for a WAV file at first sight and
    // fail on what follows.
    writeAsset("Sounds/broken.wav", "RIFF....WAVEjunk");
    EXPECT_EQ(AudioClip::Load("Sounds/broken"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Sounds/broken"));
}

}  // namespace

namespace {
TEST(AudioClipSamples, KeptAsSixteenBitsClippedAtFullScale) {
    // The first two lie beyond full scale and are clipped, not wrapped round; the 16-bit range is
    // uneven, hence 32767 but -32768. 0.5 is 16384 steps. The last is half a step, so it may end
    // up as 0 or 1.
    AudioClip clip("x", 44100, 1, std::vector<float>{1.5f, -2.0f, 0.5f, 1.0f / 65536});
    ASSERT_EQ(clip.data().size(), 4u);
    EXPECT_EQ(clip.data()[0], 32767);
    EXPECT_EQ(clip.data()[1], -32768);
    EXPECT_EQ(clip.data()[2], 16384);
    EXPECT_NEAR(clip.sample(3), 0.0f, AudioClip::kSampleScale) << "below one step";
    static_assert(sizeof(clip.data()[0]) == 2, "two bytes a sample");
}
}  // namespace

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipReader.h"
#include "support/TestWav.h"
#include "support/WorldFixture.h"

namespace {

// Checks that a clip streamed from a WAV file gives the same samples as the same bytes decoded in
// memory. The fixture encodes noise once, writes it as an asset and hands back both clips. The
// tests compare the pair at three levels: the clips' own properties, sample by sample through a
// ClipReader, and as the output of two mixers driven through the same script.
constexpr int kRate = 8000;

// Noise, so a sample read from the wrong place shows.
std::vector<float> noise(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> v(-0.9f, 0.9f);
    std::vector<float> out(count);
    for (float& f : out) f = v(rng);
    return out;
}

class ClipStreamTest : public WorldFixture {
  protected:
    // The same WAV loaded from a file (streamed when long) and decoded in memory.
    std::pair<std::shared_ptr<AudioClip>, std::shared_ptr<AudioClip>> both(const std::string& name,
                                                                           float seconds,
                                                                           int channels, int bits,
                                                                           bool isFloat) {
        size_t frames = static_cast<size_t>(seconds * kRate);
        std::string bytes =
            testwav::Encode(noise(frames * channels, 5), channels, kRate, bits, isFloat);
        // The asset has to exist before Load runs. Load takes the name without the extension, and
        // FromWav gets the very same bytes, so a difference can only come from the loading path.
        writeAsset("Sounds/" + name + ".wav", bytes);
        return {AudioClip::Load("Sounds/" + name), AudioClip::FromWav(name, bytes)};
    }
};

TEST_F(ClipStreamTest, LongClipsAreStreamedAndShortOnesKeptInMemory) {
    // Half a second on either side of the limit keeps both clips clear of the exact threshold.
    auto [music, musicInMemory] = both("music", AudioClip::kStreamSeconds + 0.5f, 2, 16, false);
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->streamed());
    EXPECT_TRUE(music->data().empty()) << "no sample of a streamed clip is held";
    EXPECT_EQ(music->samples(), musicInMemory->samples());
    EXPECT_EQ(music->channels(), 2);
    EXPECT_EQ(music->frequency(), kRate);

    auto [tap, tapInMemory] = both("tap", AudioClip::kStreamSeconds - 0.5f, 1, 16, false);
    ASSERT_TRUE(tap);
    EXPECT_FALSE(tap->streamed());
    EXPECT_EQ(tap->data(), tapInMemory->data());
}

TEST_F(ClipStreamTest, AReaderHoldsOneWindowAndReadsEachOnceWhenPlayedThrough) {
    auto [music, inMemory] = both("music", 6.0f, 2, 24, false);
    ASSERT_TRUE(music && music->streamed());
    ClipReader r(*music);
    const std::vector<int16_t>& all = inMemory->data();
    for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(r[i], all[i]) << "sample " << i;
    // Rounds up so that a partly filled last window counts. The clip has 48000 frames, so windows
    // of 20000, say, would take 3 reads.
    int windows = (music->samples() + ClipReader::kWindowFrames - 1) / ClipReader::kWindowFrames;
    EXPECT_EQ(r.reads(), windows);
    // Back to the start, as a loop does: one more read.
    EXPECT_EQ(r[0], all[0]);
    // The extra read shows that the first window was given up for later ones, so the clip has to
    // span more than one window.
    EXPECT_EQ(r.reads(), windows + 1);
    EXPECT_EQ(r[all.size()], 0) << "past the end";
}

struct MixCase {
    // Serves as the asset's file name and as the test's name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* label;
    int channels, bits;
    bool isFloat;
    int deviceRate, deviceChannels;
};

class ClipStreamMix : public ClipStreamTest, public ::testing::WithParamInterface<MixCase> {};

// Everything a voice and its fading tails do, in uneven blocks across many windows and the
// loop's end: a streamed clip gives exactly the samples of the same clip played from memory.
TEST_P(ClipStreamMix, SoundsExactlyAsTheClipFromMemory) {
    const MixCase& c = GetParam();
    auto [streamed, inMemory] = both(c.label, 5.25f, c.channels, c.bits, c.isFloat);
    ASSERT_TRUE(streamed && streamed->streamed());
    std::vector<float> outputs[2];
    // Pass 0 plays the streamed clip and pass 1 the one in memory. Each has a fresh mixer, so no
    // voice or tail carries over.
    for (int k = 0; k < 2; ++k) {
        AudioMixer mixer;
        mixer.SetFormat(c.deviceRate, c.deviceChannels);
        auto voice = mixer.CreateVoice();
        mixer.SetClip(voice, k == 0 ? streamed : inMemory);
        mixer.SetLoop(voice, true);
        mixer.Play(voice);
        std::vector<float>& out = outputs[k];
        auto render = [&](int frames) {
            std::vector<float> block(static_cast<size_t>(frames) * c.deviceChannels);
            mixer.Render(block.data(), frames);
            out.insert(out.end(), block.begin(), block.end());
        };
        // These add up to 51430 frames. At a device rate of 8000 that passes the clip's 42000
        // frames and wraps round the loop.
        for (int frames : {1000, 4097, 333, 12000, 25000, 9000}) render(frames);
        mixer.Pause(voice);  // a tail fades out where it was
        render(500);
        mixer.Play(voice);
        render(7000);
        mixer.SetPosition(voice, 20000.5);  // a cut: one tail, and the voice elsewhere
        render(9000);
        mixer.SetVolume(voice, 0.5f);
        mixer.SetLoop(voice, false);
        // Long enough for the slowest case: at 44100 Hz the 21999.5 source frames after the cut
        // last about 121272 device frames, 9000 of which are already rendered.
        render(120000);  // runs out
        EXPECT_FALSE(mixer.IsPlaying(voice)) << c.label;
    }
    ASSERT_EQ(outputs[0].size(), outputs[1].size());
    // Compares bits, so even 0.0 against -0.0 would fail. The size check above keeps memcmp within
    // both buffers.
    EXPECT_EQ(std::memcmp(outputs[0].data(), outputs[1].data(), outputs[0].size() * sizeof(float)),
              0)
        << c.label;
}

INSTANTIATE_TEST_SUITE_P(All, ClipStreamMix,
                         ::testing::Values(MixCase{"mono16_same_rate", 1, 16, false, kRate, 2},
                                           MixCase{"stereo16_same_rate", 2, 16, false, kRate, 2},
                                           MixCase{"mono24_resampled", 1, 24, false, 11025, 2},
                                           MixCase{"stereo_float_resampled_mono_out", 2, 32, true,
                                                   11025, 1},
                                           MixCase{"stereo8_resampled", 2, 8, false, 44100, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace

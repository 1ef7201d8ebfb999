// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/headless/VirtualAudioDevice.h"
#include "support/TestWav.h"
#include "support/WorldFixture.h"

namespace {

// Outputs on the virtual device: positions move with the world's frames.
class AudioSourceTest : public WorldFixture {
  protected:
    // The audio system is started on the fixture's world, so the world has to exist first. Taking
    // the started names empties the record, so a test sees only its own clips.
    void SetUp() override {
        WorldFixture::SetUp();
        device_ = &AudioSystem::InitHeadless(world());
        AudioSystem::TakeStartedNames();
    }
    // Audio goes down before the world it was started on.
    void TearDown() override {
        AudioSystem::Shutdown();
        WorldFixture::TearDown();
    }
    // A constant level makes the output easy to predict: apart from fades, each frame of the clip
    // has the same value.
    std::shared_ptr<AudioClip> clip(const std::string& name, int frames, float level = 0.5f,
                                    int rate = 44100, int channels = 1) {
        return AudioClip::FromWav(name, testwav::Constant(frames, level, rate, channels));
    }
    // Gives each source an object of its own, so destroying or deactivating one leaves the others
    // alone.
    AudioSource* source(std::shared_ptr<AudioClip> c) {
        auto* s = world().CreateObject("speaker")->AddComponent<AudioSource>();
        s->SetClip(std::move(c));
        return s;
    }
    VirtualAudioDevice& device() { return *device_; }

  private:
    // Belongs to the audio system and is valid until Shutdown.
    VirtualAudioDevice* device_ = nullptr;
};

TEST_F(AudioSourceTest, PositionAdvancesWithGameTime) {
    auto* s = source(clip("c", 44100));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Play itself does not move the position; the first world frame does.
    EXPECT_EQ(s->timeSamples(), 0);
    step(1);
    EXPECT_EQ(s->timeSamples(), testwav::kFramesPerTick);
    // Half a second is 30 frames at 60 a second, which makes 31 with the one before. 31 x 735 =
    // 22785 samples, or 31/60 s at 44100.
    seconds(0.5);
    EXPECT_EQ(s->timeSamples(), 31 * testwav::kFramesPerTick);
    EXPECT_NEAR(s->time(), 31 / 60.0, 1e-6);
}

TEST_F(AudioSourceTest, AClipOfThirtyFramesStopsAtTheEndOfTheThirtiethFrame) {
    auto* s = source(clip("c", 30 * testwav::kFramesPerTick));
    s->Play();
    // The clip is an exact multiple of a frame. After 29 frames one frame's worth is left, and the
    // 30th uses it up and stops the source at once, without waiting for a 31st.
    step(29);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), 29 * testwav::kFramesPerTick);
    step(1);
    EXPECT_FALSE(s->isPlaying());
    // It rests at the clip's end, so "position over length" reads exactly 1.
    EXPECT_EQ(s->timeSamples(), 30 * testwav::kFramesPerTick);
    step(5);
    EXPECT_EQ(s->timeSamples(), 30 * testwav::kFramesPerTick);
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAndNeverStops) {
    // Shorter than two frames' worth, so the wrap falls inside a block: 100 x 735 = 73500, and
    // 73500 % 1000 = 500.
    auto* s = source(clip("c", 1000));
    s->SetLoop(true);
    s->Play();
    step(100);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), (100 * testwav::kFramesPerTick) % 1000);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayResumesFromIt) {
    auto* s = source(clip("c", 44100));
    s->Play();
    step(10);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // These frames pass without being counted, so the position stays at 10 frames' worth.
    step(10);
    EXPECT_EQ(s->timeSamples(), 10 * testwav::kFramesPerTick);
    s->Play();
    step(1);
    EXPECT_EQ(s->timeSamples(), 11 * testwav::kFramesPerTick);
}

TEST_F(AudioSourceTest, PlayAfterTheEndStartsOverAndStopRewinds) {
    auto* s = source(clip("c", 2 * testwav::kFramesPerTick));
    s->Play();
    step(3);
    ASSERT_FALSE(s->isPlaying());
    // The position rests at the end, and Play from there goes back to 0. After Pause it would go
    // on from where it stood.
    s->Play();
    EXPECT_EQ(s->timeSamples(), 0);
    step(1);
    EXPECT_EQ(s->timeSamples(), testwav::kFramesPerTick);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), 0);
}

TEST_F(AudioSourceTest, SetTimeMovesThePlaybackPosition) {
    auto* s = source(clip("c", 44100));
    s->Play();
    step(20);
    // 0.25 s x 44100 = 11025. The source goes on playing from the new place without another Play.
    s->SetTime(0.25f);
    EXPECT_EQ(s->timeSamples(), 11025);
    EXPECT_TRUE(s->isPlaying());
    step(1);
    EXPECT_EQ(s->timeSamples(), 11025 + testwav::kFramesPerTick);
    // 5 s would be sample 220500, but the clip has 44100.
    s->SetTime(5.0f);  // past the end: clamped to it
    EXPECT_EQ(s->timeSamples(), 44100);
}

TEST_F(AudioSourceTest, AClipAtAnotherRateIsResampledAndEndsOnTime) {
    // Just over 0.25 s at 22.05 kHz: it runs out during the 16th frame of 44.1 kHz output.
    auto* s = source(clip("c", 5512 + 1, 0.5f, 22050));
    s->Play();
    step(2);
    // Positions count the clip's own samples, not output frames: two world frames give 1470 output
    // frames, which use 735 samples at half the rate.
    EXPECT_EQ(s->timeSamples(),
              testwav::kFramesPerTick);  // half a frame's worth of output frames per frame
    // That makes 15 frames, or 11025 output frames. The 5513 samples last for 11026, so one is
    // left over for the 16th.
    step(13);
    EXPECT_TRUE(s->isPlaying());
    step(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, TheOutputCarriesTheClipAfterAShortFadeIn) {
    auto* s = source(clip("c", 44100, 0.5f));
    s->Play();
    step(1);
    const auto& out = device().lastBlock();
    // Left and right alternate, so out[2 * n] is the left value of frame n and out[2 * n + 1] the
    // right.
    ASSERT_EQ(out.size(), 2u * testwav::kFramesPerTick);
    // Starts from silence, not with a jump to 0.5 (a click).
    EXPECT_LT(out[0], 0.01f);
    // The fade is a straight ramp, so frame 88 carries 88 / (fade length in frames) of the level.
    EXPECT_NEAR(out[2 * 88], 0.5f * 88 / (AudioMixer::kFadeSeconds * 44100), 0.01f);
    // Full level after the fade, the same on both channels.
    EXPECT_NEAR(out[2 * 400], 0.5f, 1e-3f);
    EXPECT_NEAR(out[2 * 400 + 1], 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, PausingFadesOutInsteadOfCuttingOff) {
    auto* s = source(clip("c", 44100, 0.5f));
    s->Play();
    step(2);
    // The source counts as paused now, but the mixer still plays a short tail. The next block
    // starts near 0.5, is partly down at frame 100 and silent by frame 300.
    s->Pause();
    step(1);
    const auto& out = device().lastBlock();
    EXPECT_NEAR(out[0], 0.5f, 0.01f);
    EXPECT_LT(out[2 * 100], 0.5f);
    EXPECT_GT(out[2 * 100], 0.0f);
    EXPECT_EQ(out[2 * 300], 0.0f);
    EXPECT_EQ(s->timeSamples(),
              2 * testwav::kFramesPerTick);  // the fading tail does not move the output
    // Once the tail has run out, the mixer lets go of it.
    step(1);
    EXPECT_EQ(AudioSystem::mixer().tailCount(), 0);
}

TEST_F(AudioSourceTest, ManyLoudOutputsAreLimitedBelowFullScale) {
    // Eight sources at 0.9 add up to 7.2, far beyond full scale.
    for (int i = 0; i < 8; ++i) source(clip("c", 44100, 0.9f))->Play();
    // The first block still contains the fade-in; the second is at full level throughout.
    step(2);
    float peak = device().lastPeak();
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, AudioMixer::kLimiterKnee);
}

TEST(AudioMixerSoftClip, LeavesQuietSamplesAloneAndBendsLoudOnesSmoothly) {
    // The knee itself belongs to the untouched range, hence the exact comparison.
    for (float x : {0.0f, 0.3f, -0.5f, AudioMixer::kLimiterKnee})
        EXPECT_EQ(AudioMixer::SoftClip(x), x);
    float last = AudioMixer::kLimiterKnee;
    // Over the sweep the result may not fall or exceed 1, and negative input has to mirror
    // positive input exactly.
    for (float x = 0.81f; x < 20.0f; x += 0.01f) {
        float y = AudioMixer::SoftClip(x);
        EXPECT_GE(y, last);
        EXPECT_LE(y, 1.0f);
        EXPECT_EQ(AudioMixer::SoftClip(-x), -y);
        last = y;
    }
    // Not-a-number becomes silence instead of reaching the output.
    EXPECT_EQ(AudioMixer::SoftClip(std::nanf("")), 0.0f);
}

TEST_F(AudioSourceTest, APausedDeviceHoldsEveryPosition) {
    auto* s = source(clip("c", 44100));
    s->Play();
    step(3);
    // This pauses the device, not the source, so no new Play is needed once it runs again.
    AudioSystem::SetPaused(true);
    step(10);
    EXPECT_EQ(s->timeSamples(), 3 * testwav::kFramesPerTick);
    AudioSystem::SetPaused(false);
    step(1);
    EXPECT_EQ(s->timeSamples(), 4 * testwav::kFramesPerTick);
}

TEST_F(AudioSourceTest, RecordsClipsStartedFromTheirBeginningOnly) {
    auto* a = source(clip("tap", 44100));
    auto* b = source(clip("bgm", 44100));
    a->Play();
    b->Play();
    step(2);
    a->Pause();
    a->Play();  // a resume is not a new start
    // Names come in starting order. The clip that was paused and resumed appears once, and taking
    // the names empties the record.
    EXPECT_EQ(AudioSystem::TakeStartedNames(), (std::vector<std::string>{"tap", "bgm"}));
    EXPECT_TRUE(AudioSystem::TakeStartedNames().empty());
    // Stop rewinds, so the Play after it starts from the beginning and is recorded again.
    b->Stop();
    b->Play();
    EXPECT_EQ(AudioSystem::TakeStartedNames(), (std::vector<std::string>{"bgm"}));
}

TEST_F(AudioSourceTest, EveryOutputPlaysAtOnceAndADestroyedOneLetsItsVoiceGo) {
    // The test compares with this count, so voices already in the mixer do not matter.
    int before = AudioSystem::mixer().voiceCount();
    std::vector<AudioSource*> all;
    for (int i = 0; i < 200; ++i) all.push_back(source(clip("c", 44100)));
    for (auto* s : all) s->Play();
    step(4);
    for (auto* s : all) EXPECT_EQ(s->timeSamples(), 4 * testwav::kFramesPerTick);
    EXPECT_EQ(AudioSystem::mixer().voiceCount(), before + 200);
    // After the next frame the pointers in the list must not be used; from there the test reads
    // just the mixer's count.
    for (auto* s : all) world().Destroy(s->gameObject());
    step(1);
    EXPECT_EQ(AudioSystem::mixer().voiceCount(), before);
}

TEST_F(AudioSourceTest, DeactivatingTheObjectPausesTheOutput) {
    auto* s = source(clip("c", 44100));
    s->Play();
    step(1);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // The world goes on stepping, yet the position stays at the one frame played before the object
    // was switched off.
    step(3);
    EXPECT_EQ(s->timeSamples(), testwav::kFramesPerTick);
}

TEST_F(AudioSourceTest, AStereoClipKeepsItsChannelsApart) {
    std::vector<float> frames;
    // 2000 frames outlast the single step below. The channels differ in level and sign, so
    // swapping or mixing them would show.
    for (int i = 0; i < 2000; ++i) frames.insert(frames.end(), {0.4f, -0.2f});
    auto* s = source(AudioClip::FromWav("st", testwav::Encode(frames, 2, 44100, 16)));
    s->Play();
    step(1);
    const auto& out = device().lastBlock();
    // Frame 500 lies past the fade-in and still inside the block of 735.
    EXPECT_NEAR(out[2 * 500], 0.4f, 1e-3f);
    EXPECT_NEAR(out[2 * 500 + 1], -0.2f, 1e-3f);
}

}  // namespace

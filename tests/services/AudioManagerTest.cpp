// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Camera.h"
#include "player/PlayerData.h"
#include "services/AudioManager.h"
#include "services/Sound.h"
#include "support/TestWav.h"
#include "support/WorldFixture.h"

namespace {

// A main camera with the AudioManager, clips in a temporary assets folder and the virtual
// audio device, so sounds end on known frames.
class AudioManagerTest : public WorldFixture {
  protected:
    // The world has to exist before the audio system is bound to it, and the player data is reset
    // so that a sound switch turned off by one test does not silence the next.
    void SetUp() override {
        WorldFixture::SetUp();
        PlayerData::ResetForTests();
        AudioSystem::InitHeadless(world());
        // The returned names are dropped, so that a test sees only the sounds it started itself.
        AudioSystem::TakeStartedNames();
        writeAsset("Sounds/tap.wav",
                   testwav::Constant(10 * testwav::kFramesPerTick));  // 10 frames long
        // The tests count their steps against these lengths: tap 10 frames, win 20, bgm 5 and bomb
        // 6.
        writeAsset("Sounds/win.wav", testwav::Constant(20 * testwav::kFramesPerTick));
        writeAsset("Sounds/bgm.wav", testwav::Constant(5 * testwav::kFramesPerTick));
        writeAsset("Sounds/bomb.wav", testwav::Constant(6 * testwav::kFramesPerTick));
        // Camera and manager share one object because AudioManager::Main() looks for the manager
        // on the main camera.
        GameObject* cam = world().CreateObject("Main Camera");
        cam->AddComponent<Camera>();
        manager = cam->AddComponent<AudioManager>();
    }
    // Undoes SetUp in reverse: audio goes first, as it was started with this world.
    void TearDown() override {
        AudioSystem::Shutdown();
        PlayerData::ResetForTests();
        WorldFixture::TearDown();
    }
    // Goes through Main() and so needs a main camera that carries a manager. The result is null
    // when the sound switch is off.
    std::shared_ptr<Sound> play(const std::string& name, bool loop = false, bool interrupts = false,
                                Sound::Callback cb = nullptr) {
        return AudioManager::Main()->PlayNewSound(name, loop, interrupts, std::move(cb));
    }
    // The registry holds the same shared pointers the callers get, so a sound is looked up by
    // identity and not by clip name.
    bool registered(const std::shared_ptr<Sound>& s) const { return manager->sounds.count(s) == 1; }
    // Owned by the camera object; it dangles once a test destroys that object.
    AudioManager* manager = nullptr;
};

// A manager that was found once must not be remembered. Main() throws both when there is no camera
// and when the camera has no manager, then finds the new manager as soon as it is added.
TEST_F(AudioManagerTest, MainIsTheManagerOnTheMainCameraLookedUpEveryTime) {
    EXPECT_EQ(AudioManager::Main(), manager);
    world().DestroyImmediate(manager->gameObject());
    EXPECT_THROW(AudioManager::Main(), std::runtime_error);
    GameObject* cam = world().CreateObject("Other Camera");
    cam->AddComponent<Camera>();
    EXPECT_THROW(AudioManager::Main(), std::runtime_error);
    auto* again = cam->AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Main(), again);
}

// The switch is tested before the clip is looked up, so even an unknown name gives null here
// instead of the error it raises with sound on.
TEST_F(AudioManagerTest, WithTheSoundSwitchOffNothingIsMadeEvenForAMissingClip) {
    PlayerData::I().SetMusicOn(0);
    EXPECT_EQ(play("tap"), nullptr);
    EXPECT_EQ(play("no-such-clip"), nullptr);
    EXPECT_TRUE(manager->sounds.empty());
    EXPECT_TRUE(manager->gameObject()->GetComponents<AudioSource>().empty());
}

// The message has to carry the clip's name, and the failed call must leave no half-made entry in
// the registry.
TEST_F(AudioManagerTest, AMissingClipNamesItselfAndLeavesTheRegistryAlone) {
    play("tap");
    size_t before = manager->sounds.size();
    try {
        play("nope");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("'nope'"), std::string::npos) << m;
        EXPECT_NE(m.find("resource folder"), std::string::npos) << m;
    }
    EXPECT_EQ(manager->sounds.size(), before);
}

// NewSound prepares the sound and its output and stops there; starting it is left to the caller,
// whereas PlayNewSound does both.
TEST_F(AudioManagerTest, NewSoundIsRegisteredWithAnOutputButNotStarted) {
    auto s = manager->NewSound("tap", true, false, nullptr);
    EXPECT_TRUE(registered(s));
    EXPECT_EQ(s->audioManager.get(), manager);
    ASSERT_TRUE(s->source.get());
    EXPECT_EQ(s->source->clip(), s->clip);
    EXPECT_TRUE(s->loop);
    EXPECT_FALSE(s->playing());
    EXPECT_EQ(s->progress(), 0.0f);
}

// The tick looks at a sound before that frame's audio is produced, so a clip of ten frames has run
// out after step 10 but is finished at step 11. Finishing calls the callback once and drops the
// output, after which progress reads 0 again.
TEST_F(AudioManagerTest, AOneShotFinishesAtTheFirstTickAfterItRanOut) {
    // Raw pointers, so that recording a call does not itself keep the sound alive.
    std::vector<Sound*> calls;
    auto s = play("tap", false, false,
                  [&](std::shared_ptr<Sound> done) { calls.push_back(done.get()); });
    EXPECT_EQ(AudioSystem::TakeStartedNames(), std::vector<std::string>{"tap"});
    step(1);
    // One frame of ten has been played.
    EXPECT_NEAR(s->progress(), 0.1f, 1e-6f);
    step(9);  // ten frames of output: the clip has run out, the tick has not seen it yet
    EXPECT_EQ(s->progress(), 1.0f);
    EXPECT_TRUE(s->finished());
    EXPECT_TRUE(calls.empty());
    step(1);
    EXPECT_EQ(calls, std::vector<Sound*>{s.get()});
    EXPECT_FALSE(s->source.get());
    EXPECT_FALSE(s->playing());
    EXPECT_EQ(s->progress(), 0.0f);
    EXPECT_TRUE(registered(s));  // we still hold it
    step(20);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(manager->gameObject()->GetComponents<AudioSource>().empty());
}

// The registry alone does not keep a finished sound. Twelve steps are enough for the last tap,
// which needs eleven, and only the one held by this test remains.
TEST_F(AudioManagerTest, AFinishedSoundThatNobodyKeepsLeavesTheRegistry) {
    for (int i = 0; i < 50; ++i) {
        play("tap");
        step(1);
    }
    auto kept = play("tap");
    step(12);
    // Every sound that finished and that no one holds is gone; the kept one stays.
    EXPECT_EQ(manager->sounds.size(), 1u);
    EXPECT_TRUE(registered(kept));
    EXPECT_TRUE(manager->gameObject()->GetComponents<AudioSource>().empty());
}

// bgm lasts five frames and is finished at the sixth tick, which takes its output away.
// SetPlaying(true) then makes a new output that begins at sample 0, and the clip counts as started
// a second time.
TEST_F(AudioManagerTest, AKeptSoundCanBePlayedAgainWithANewOutput) {
    auto bgm = play("bgm");
    step(6);
    ASSERT_FALSE(bgm->source.get());
    bgm->SetPlaying(true);
    ASSERT_TRUE(bgm->source.get());
    EXPECT_TRUE(bgm->playing());
    EXPECT_EQ(bgm->source->timeSamples(), 0);
    EXPECT_EQ(AudioSystem::TakeStartedNames(), (std::vector<std::string>{"bgm", "bgm"}));
}

// The callback may restart its own sound, so finishing must not clear the new output after the
// callback returns. The third call does not replay, and three rounds of about ten frames fit in
// the 40 steps.
TEST_F(AudioManagerTest, ACallbackThatReplaysTheSoundGetsAFreshOutput) {
    int rounds = 0;
    auto s = play("tap", false, false, [&](std::shared_ptr<Sound> me) {
        if (++rounds < 3) me->SetPlaying(true);
    });
    step(40);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(s->playing());
}

TEST_F(AudioManagerTest, PlayOrPauseOnAPlayingSoundPausesItAndASecondCallPlaysIt) {
    auto s = play("win");
    step(2);
    s->PlayOrPause(true, false);
    EXPECT_FALSE(s->playing());
    step(3);
    // The position stands at the two frames played before the pause, although three more have
    // passed.
    EXPECT_EQ(s->source->timeSamples(), 2 * testwav::kFramesPerTick);
    s->PlayOrPause(true, false);
    EXPECT_TRUE(s->playing());
}

// The interrupting sound lists the sounds it paused and resumes those when it finishes, looping
// ones included.
TEST_F(AudioManagerTest, AnInterruptingSoundPausesTheOthersAndTheyPlayOnWhenItFinishes) {
    auto a = play("win");
    auto b = play("win", true);
    step(2);
    auto c = play("bomb", false, true);
    EXPECT_TRUE(c->playing());
    EXPECT_FALSE(a->playing());
    EXPECT_FALSE(b->playing());
    EXPECT_EQ(c->interruptedSounds.size(), 2u);
    step(3);
    EXPECT_EQ(a->source->timeSamples(), 2 * testwav::kFramesPerTick);
    step(4);  // c ran out after 6 frames and finished at the 7th tick, and a moved on in it
    EXPECT_FALSE(c->source.get());
    EXPECT_TRUE(a->playing());
    EXPECT_TRUE(b->playing());
    // Two frames before the pause and one in the tick that resumed it.
    EXPECT_EQ(a->source->timeSamples(), 3 * testwav::kFramesPerTick);
}

// Resuming hangs on the interrupter no longer playing, so a pause does it as well as a finish.
TEST_F(AudioManagerTest, PausingTheInterrupterResumesTheOthersToo) {
    auto a = play("win");
    auto c = play("win", false, true);
    ASSERT_FALSE(a->playing());
    c->SetPlaying(false);
    EXPECT_TRUE(a->playing());
    EXPECT_FALSE(c->playing());
}

// The interrupter still lists a sound that has since run out and lost its output. Finishing must
// pass over it, neither failing on the missing output nor starting the clip anew.
TEST_F(AudioManagerTest, AnInterruptedSoundThatFinishedMeanwhileIsSkipped) {
    auto a = play("tap");
    auto c = play("win", false, true);
    a->SetPlaying(true);  // someone plays it on regardless
    step(12);             // a runs out and finishes while c still plays
    ASSERT_FALSE(a->source.get());
    EXPECT_NO_THROW(c->Finish());
    EXPECT_FALSE(a->playing());
}

// 600 frames are 120 passes of the five-frame clip, and none of them may count as an end.
TEST_F(AudioManagerTest, ALoopingSoundIsNeverFinishedByTheTick) {
    int calls = 0;
    auto s = play("bgm", true, false, [&](std::shared_ptr<Sound>) { ++calls; });
    step(600);
    EXPECT_TRUE(s->playing());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(s->source->loop());
    EXPECT_LT(s->progress(), 1.0f);
}

// Only the position changes: the sound keeps playing, so one step later it stands exactly one
// frame in.
TEST_F(AudioManagerTest, ResetPutsAPlayingSoundBackToItsStart) {
    auto s = play("win");
    step(5);
    s->Reset();
    EXPECT_EQ(s->progress(), 0.0f);
    EXPECT_TRUE(s->playing());
    step(1);
    EXPECT_EQ(s->source->timeSamples(), testwav::kFramesPerTick);
}

// Once the sound has finished, Reset and PlayOrPause have no output to work on and throw, unlike
// SetPlaying(true), which makes a new one. Finish is allowed a second time.
TEST_F(AudioManagerTest, OperationsThatNeedAnOutputSayWhichSound) {
    auto s = play("tap");
    step(11);
    ASSERT_FALSE(s->source.get());
    EXPECT_THROW(s->Reset(), std::logic_error);
    EXPECT_THROW(s->PlayOrPause(true, false), std::logic_error);
    EXPECT_NO_THROW(s->Finish());
}

// The switch is consulted when a sound is made, not on each tick, so a loop that is already
// running goes on.
TEST_F(AudioManagerTest, TurningTheSwitchOffLeavesPlayingSoundsAlone) {
    auto bgm = play("bgm", true);
    PlayerData::I().SetMusicOn(0);
    step(2);
    EXPECT_TRUE(bgm->playing());
    EXPECT_EQ(play("tap"), nullptr);
}

}  // namespace

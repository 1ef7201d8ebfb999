// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <vector>

class AudioDevice;
class AudioMixer;
class VirtualAudioDevice;
class World;

// The audio set-up the app's main makes once: which device the process-wide mixer plays on.
//   headless runner, tests:  AudioSystem::InitHeadless(world)
//   windowed game:           SdlAudioDevice::Init(world)  (falls back to InitHeadless, silent)
// When the window is minimised the app pauses the device with SetPaused(true), so every
// position stands still with the game clock.
class AudioSystem {
  public:
    static AudioMixer& mixer();
    // Installs the virtual device on `world`: positions advance with its game time, and
    // nothing is heard. Replaces any device installed before.
    static VirtualAudioDevice& InitHeadless(World& world, int sampleRate = 44100);
    static void Install(std::unique_ptr<AudioDevice> device);
    static AudioDevice* device();  // null before any Init
    static void SetPaused(bool paused);
    static bool paused();
    // Closes the device (a real device's thread stops pulling from the mixer).
    static void Shutdown();
    // Clip names started since the last call (the state dump's "sounds").
    static std::vector<std::string> TakeStartedNames();
};

// SPDX-License-Identifier: MIT
#pragma once

// Where the mixer's output goes: the SDL device of the windowed game, or the virtual device of
// the headless backend (and of a machine without sound), which advances with game time.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    // True when the mixer's output reaches a speaker.
    virtual bool audible() const = 0;
    // A paused device stops pulling from the mixer: every playing position holds still.
    virtual void SetPaused(bool paused) = 0;
    virtual bool paused() const = 0;
};

// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

struct SoundDef {
    std::string name;
    std::function<Track()> make;
};

// Every clip the game plays as "Sounds/<name>".
std::vector<SoundDef> AllSounds();

// The looping background music.
Track MakeBgm();

// Shared voices.
Tone Pluck(double hz, double brightness, double gain);
Tone Bell(double hz, double gain, double decay = 2.5);
Tone Soft(double hz, double gain);

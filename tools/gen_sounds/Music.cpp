// SPDX-License-Identifier: MIT
// Background music: eight bars in C major at 96 BPM (20 s), a soft pad, bass, a plucked
// arpeggio, a flute-like melody and light percussion. Everything is rendered onto a circular
// track, so notes and reverb that ring past the end continue at the start: the loop is
// seamless by construction.
#include "Sounds.h"

namespace {

constexpr double kBeat = 60.0 / 96.0;
constexpr int kBars = 8;

struct Chord {
    int bass;
    std::vector<int> pad;  // MIDI notes
};

// C - Am - F - G - C - Am - Dm - G7, the last leading back into the first.
const std::vector<Chord>& Progression() {
    static const std::vector<Chord> chords = {
        {48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}},
        {48, {60, 64, 67}}, {45, {57, 60, 64}}, {50, {57, 62, 65}}, {43, {55, 59, 62, 65}},
    };
    return chords;
}

struct Note {
    double beat, beats;
    int midi;
};

const std::vector<Note>& Melody() {
    static const std::vector<Note> notes = {
        // C
        {0, 1, 76},
        {1, 1, 79},
        {2, 1.5, 84},
        {3.5, 0.5, 83},
        // Am
        {4, 2, 81},
        {6, 1, 76},
        {7, 1, 79},
        // F
        {8, 1, 77},
        {9, 1, 81},
        {10, 1, 84},
        {11, 1, 81},
        // G
        {12, 3, 79},
        // C
        {16, 1, 76},
        {17, 1, 79},
        {18, 1, 84},
        {19, 1, 88},
        // Am
        {20, 1, 86},
        {21, 1, 84},
        {22, 2, 81},
        // Dm
        {24, 1, 77},
        {25, 1, 81},
        {26, 1, 86},
        {27, 1, 84},
        // G7
        {28, 1, 83},
        {29, 1, 81},
        {30, 2, 79},
    };
    return notes;
}

void AddKick(Track& t, double at, double gain) {
    Tone kick;
    kick.freq = 95;
    kick.glideTo = 45;
    kick.glideTime = 0.08;
    kick.attack = 0.002;
    kick.decay = 22;
    kick.release = 0.05;
    kick.gain = gain;
    AddTone(t, at, 0.2, kick);
}

void AddHat(Track& t, double at, double gain, uint32_t seed) {
    Noise n(seed);
    Biquad hp;
    hp.HighPass(7000, 0.7);
    int64_t i0 = std::llround(at * kRate);
    for (int64_t k = 0; k < int64_t(0.05 * kRate); ++k) {
        double time = double(k) / kRate;
        t.Add(i0 + k, gain * std::min(1.0, time / 0.001) * std::exp(-time / 0.012) * hp(n.Next()));
    }
}

}  // namespace

Track MakeBgm() {
    const double length = kBars * 4 * kBeat;
    Track music(length, true);
    const auto& chords = Progression();

    Track pads(length, true);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = chords[bar];
        double start = bar * 4 * kBeat;
        for (int note : c.pad) {
            // Two slightly detuned voices make the pad shimmer.
            for (double cents : {-5.0, 5.0}) {
                Tone pad;
                pad.freq = MidiHz(note + cents / 100.0);
                pad.partials = {{1, 1, 0}, {2, 0.3, 0}, {3, 0.12, 0}, {4, 0.05, 0}};
                pad.attack = 0.35;
                pad.release = 0.7;
                pad.gain = 0.06;
                pad.phase = note * 0.13 + cents * 0.01;
                AddTone(pads, start, 4 * kBeat - 0.2, pad);
            }
        }
        // Bass on beats 1 and 3, with a passing fifth on the "and" of 4.
        Tone bass = Pluck(MidiHz(c.bass), 0.5, 0.32);
        bass.decay = 2.5;
        AddTone(music, start, 1.6 * kBeat, bass);
        AddTone(music, start + 2 * kBeat, 1.2 * kBeat, bass);
        AddTone(music, start + 3.5 * kBeat, 0.4 * kBeat, Pluck(MidiHz(c.bass + 7), 0.5, 0.2));

        // Arpeggio in eighths over the chord, an octave up.
        const int pattern[8] = {0, 1, 2, 3, 2, 1, 0, 1};
        for (int e = 0; e < 8; ++e) {
            int idx = pattern[e];
            int note = idx < 3 ? c.pad[idx] + 12 : c.pad[0] + 24;
            AddTone(music, start + e * 0.5 * kBeat, 0.4 * kBeat, Pluck(MidiHz(note), 0.35, 0.075));
        }

        // Light percussion: soft kick on 1 and 3, a hat on the off-beats.
        AddKick(music, start, 0.32);
        AddKick(music, start + 2 * kBeat, 0.26);
        for (int b = 0; b < 4; ++b)
            AddHat(music, start + (b + 0.5) * kBeat, 0.045, 100 + bar * 4 + b);
    }
    music.Mix(pads, 1.0);

    Track lead(length, true);
    for (const Note& n : Melody()) {
        Tone flute = Soft(MidiHz(n.midi), 0.16);
        flute.attack = 0.04;
        flute.release = 0.25;
        flute.vibratoCents = 14;
        flute.vibratoDelay = 0.25;
        AddTone(lead, n.beat * kBeat, n.beats * kBeat - 0.08, flute);
        AddTone(lead, n.beat * kBeat, 0.3, Bell(MidiHz(n.midi), 0.04, 4));
    }
    music.Mix(lead, 1.0);

    std::vector<float> wet = Reverb(music, 0.82, 0.35);
    for (size_t i = 0; i < music.s.size(); ++i) music.s[i] += 0.3f * wet[i];
    Finish(music, -12.0);
    return music;
}

// SPDX-License-Identifier: MIT
// Short game sounds. Every recipe is plain arithmetic on fixed seeds, so the clips come out
// byte-identical on every run.
#include "Sounds.h"

#include <algorithm>

namespace {

// Synthesises the game's short clips. Each recipe sizes a Track in seconds, layers tones and
// filtered noise at chosen start times, often adds reverb, and calls Finish last, once nothing
// more will change the level. Random timing and pitch come from Noise generators with constant
// seeds, so adding, removing or moving a draw changes the ones after it. AllSounds pairs clip
// names with recipes and also lists the music, whose recipe shares the Pluck, Bell and Soft
// instruments at the end, so altering an instrument alters several clips.
constexpr double kSfxPeakDb = -3.0;

double Pi() {
    return 3.141592653589793;
}

// The dry signal stays at full level and the reverb is added on top. It is computed from the whole
// track before any sample changes, so the mix does not feed back into itself. Recipes call this
// before Finish because the tail alters the level.
void MixReverb(Track& t, double wet, double room = 0.8, double damping = 0.3) {
    std::vector<float> r = Reverb(t, room, damping);
    for (size_t i = 0; i < t.s.size(); ++i) t.s[i] += float(wet * r[i]);
}

// A short burst of filtered noise with an exponential decay of `tau` seconds.
void AddNoiseBurst(Track& t, double start, double length, double tau, double highPassHz,
                   double gain, uint32_t seed) {
    Noise n(seed);
    Biquad hp;
    hp.HighPass(highPassHz, 0.7);
    int64_t i0 = std::llround(start * kRate);
    for (int64_t k = 0; k < int64_t(length * kRate); ++k) {
        double time = double(k) / kRate;
        // Ramps up over half a millisecond, so the burst starts from zero instead of jumping in.
        // After 0.25 ms it stands at one half.
        double attack = std::min(1.0, time / 0.0005);
        // Filter and generator both carry state from one sample to the next, so the samples have
        // to be produced in order, one draw each.
        t.Add(i0 + k, gain * attack * std::exp(-time / tau) * hp(n.Next()));
    }
}

Track Tap() {
    Track t(0.15);
    Tone click;
    click.freq = 1900;
    click.glideTo = 1150;
    click.glideTime = 0.03;
    click.partials = {{1, 1, 0}, {2.1, 0.3, 60}};
    click.attack = 0.0008;
    click.decay = 70;
    click.release = 0.01;
    AddTone(t, 0, 0.08, click);
    // With a tau of 1.5 ms the burst has fallen to exp(-8), about 0.0003, when it is cut at 12 ms,
    // so the cut leaves no audible step.
    AddNoiseBurst(t, 0, 0.012, 0.0015, 3000, 0.35, 1);
    Finish(t, kSfxPeakDb);
    return t;
}

// Tier pops: a quick upward chirp (the bubble skin snapping) over a soft thump, higher and
// brighter with each tier; the top tiers ring on with a little bell.
Track Pop(int tier) {
    Track t(0.6);
    // Each tier sits a quarter higher in frequency than the one before: 330, 412.5, about 516 and
    // about 645 Hz for tiers 1 to 4.
    double f0 = 330 * std::pow(1.25, tier - 1);
    Tone body;
    body.freq = f0;
    body.glideTo = f0 * 2.2;
    body.glideTime = 0.05;
    body.partials = {{1, 1, 0}, {2, 0.15 * tier, 25}, {3, 0.06 * tier, 40}};
    body.attack = 0.001;
    body.decay = 28;
    body.release = 0.02;
    AddTone(t, 0, 0.25, body);
    Tone thump;
    thump.freq = f0 * 0.5;
    thump.glideTo = f0 * 0.35;
    thump.glideTime = 0.04;
    thump.attack = 0.001;
    thump.decay = 45;
    thump.gain = 0.5;
    AddTone(t, 0, 0.15, thump);
    // The high-pass corner climbs from 2400 Hz at tier 1 to 5100 Hz at tier 4, and each tier has
    // its own seed, so the snaps differ in noise as well as in tone.
    AddNoiseBurst(t, 0, 0.01, 0.0012, 1500 + 900 * tier, 0.18 + 0.05 * tier, 10 + tier);
    // The gains below scale with tier - 2, which would be zero or negative for lower tiers. Tier 3
    // gets 0.12 and 0.08, tier 4 twice that. The two bells are in the ratio 5:4, a major third.
    if (tier >= 3) {
        AddTone(t, 0.03, 0.4, Bell(f0 * 4, 0.12 * (tier - 2), 9));
        AddTone(t, 0.07, 0.4, Bell(f0 * 5, 0.08 * (tier - 2), 11));
    }
    Finish(t, kSfxPeakDb);
    return t;
}

Track Bubbles(int count, double baseHz, uint32_t seed) {
    Track t(0.8);
    Noise n(seed);
    for (int i = 0; i < count; ++i) {
        // Jitter of 12 ms either way on a 68 ms grid leaves gaps of 44 to 92 ms, so the blips
        // never swap order. The first can land before zero, hence the clamp where it is added.
        double at = i * 0.068 + n.Uniform(-0.012, 0.012);
        // Even with the worst jitter the pitch still rises from blip to blip, as 1.13 * 0.96 /
        // 1.04 is about 1.04.
        double f = baseHz * std::pow(1.13, i) * n.Uniform(0.96, 1.04);
        Tone blip;
        blip.freq = f;
        blip.glideTo = f * 1.8;
        blip.glideTime = 0.035;
        blip.partials = {{1, 1, 0}, {2, 0.12, 30}};
        blip.attack = 0.001;
        blip.decay = 38;
        blip.release = 0.02;
        // Loudness grows from 0.7 at the first blip to 1.0 at the last. The max avoids dividing by
        // zero when count is 1.
        blip.gain = 0.7 + 0.3 * i / std::max(1, count - 1);
        AddTone(t, std::max(0.0, at), 0.2, blip);
    }
    MixReverb(t, 0.25, 0.6);
    Finish(t, kSfxPeakDb);
    return t;
}

// Whoosh: noise through a band-pass that sweeps up and back down, with a soft rising tone.
Track Change() {
    Track t(0.9);
    Noise n(3);
    Biquad bp, bp2;
    const double dur = 0.55;
    for (int64_t k = 0; k < int64_t(dur * kRate); ++k) {
        double time = double(k) / kRate;
        // Half a sine: 0 at the start, 1 at the middle (0.275 s) and back to 0. It drives both the
        // filter sweep and the loudness.
        double shape = std::sin(Pi() * time / dur);
        // Retuned for every sample, exponentially so the sweep is even in pitch: 300 Hz up to 3600
        // Hz and back, with the second band going from 420 to 4200 Hz.
        bp.BandPass(300 * std::pow(12.0, shape), 1.2);
        bp2.BandPass(420 * std::pow(10.0, shape), 2.0);
        // One draw feeds both filters, so the two bands shape the same noise.
        double x = n.Next();
        t.Add(k, shape * shape * (bp(x) + 0.5 * bp2(x)));
    }
    Tone sweep;
    sweep.freq = 260;
    sweep.glideTo = 560;
    sweep.glideTime = 0.5;
    sweep.partials = {{1, 1, 0}, {2, 0.2, 0}};
    sweep.attack = 0.18;
    sweep.release = 0.22;
    sweep.gain = 0.18;
    AddTone(t, 0.02, 0.3, sweep);
    MixReverb(t, 0.2, 0.7);
    Finish(t, kSfxPeakDb);
    return t;
}

// Lightning: a falling electric zap, crackling sparks thinning out, a hiss of air.
Track Lightning() {
    Track t(1.2);
    Tone zap;
    zap.freq = 1400;
    zap.glideTo = 170;
    zap.glideTime = 0.3;
    for (int k = 1; k <= 7; ++k) zap.partials.push_back({double(k), 1.0 / k, 2.0 * k});
    zap.attack = 0.002;
    zap.decay = 5;
    zap.release = 0.05;
    zap.gain = 0.3;
    AddTone(t, 0, 0.35, zap);
    Noise n(5);
    // The step is at the bottom of the loop, since the gap to the next spark depends on how far
    // the discharge has died down.
    for (double at = 0; at < 0.85;) {
        double density = std::exp(-at / 0.28);
        double amp = n.Uniform(0.3, 1.0) * (0.25 + 0.75 * density);
        AddNoiseBurst(t, at, 0.006, n.Uniform(0.0005, 0.0018), 1500, 0.9 * amp,
                      uint32_t(n.Uniform(0, 1e6)) + 7);
        // Gaps start at 4 to 30 ms and widen as density falls. The floor of 0.15, reached after
        // about 0.53 s, caps them at 200 ms.
        at += n.Uniform(0.004, 0.03) / std::max(0.15, density);
    }
    Biquad bp;
    bp.BandPass(6000, 0.7);
    for (int64_t k = 0; k < int64_t(0.8 * kRate); ++k) {
        double time = double(k) / kRate;
        // The hiss goes on drawing from the generator the sparks used, so changing the spark loop
        // changes this noise too.
        t.Add(k, 0.3 * std::exp(-time / 0.15) * std::min(1.0, time / 0.003) * bp(n.Next()));
    }
    MixReverb(t, 0.25, 0.75);
    Finish(t, kSfxPeakDb);
    return t;
}

// Bomb: a deep falling boom, a rumble closing down, the crack of the blast.
Track Bomb() {
    Track t(1.9);
    Tone boom;
    boom.freq = 120;
    boom.glideTo = 38;
    boom.glideTime = 0.5;
    boom.partials = {{1, 1, 0}, {2, 0.25, 8}, {3, 0.1, 14}};
    boom.attack = 0.002;
    boom.decay = 3.2;
    boom.release = 0.15;
    AddTone(t, 0, 1.3, boom);
    Noise n(9);
    Biquad lp;
    for (int64_t k = 0; k < int64_t(1.4 * kRate); ++k) {
        double time = double(k) / kRate;
        // The cutoff falls from 1020 Hz towards 120 Hz and passes about 451 Hz after 0.25 s, which
        // turns the blast into a rumble.
        lp.LowPass(900 * std::exp(-time * 4) + 120, 0.8);
        t.Add(k, 0.9 * std::min(1.0, time / 0.003) * std::exp(-time / 0.35) * lp(n.Next()));
    }
    AddNoiseBurst(t, 0, 0.03, 0.006, 800, 0.6, 21);
    // Soft saturation that keeps 1 at 1 but lifts quieter samples, 0.5 to about 0.72, and holds
    // peaks below about 1.09. Done before the reverb, so the tail itself is not distorted.
    for (float& v : t.s) v = float(std::tanh(1.6 * v) / std::tanh(1.6));
    MixReverb(t, 0.2, 0.75, 0.5);
    Finish(t, kSfxPeakDb);
    return t;
}

Track AllClear() {
    Track t(2.6);
    const int notes[] = {84, 88, 91, 96, 100, 103};
    for (int i = 0; i < 6; ++i) AddTone(t, i * 0.06, 1.0, Bell(MidiHz(notes[i]), 0.5, 3.0));
    Noise n(13);
    const int twinkle[] = {96, 98, 100, 103, 105, 108};
    for (int i = 0; i < 14; ++i) {
        double at = n.Uniform(0.12, 1.1);
        // Truncating the draw gives 0 to 5, the valid indices of twinkle. Its upper bound has to
        // follow the array's size.
        AddTone(t, at, 0.5, Bell(MidiHz(twinkle[int(n.Uniform(0, 5.99))]), 0.12, 6));
    }
    for (int note : {72, 76, 79}) {
        Tone pad = Soft(MidiHz(note), 0.1);
        pad.attack = 0.3;
        pad.release = 0.7;
        AddTone(t, 0.05, 0.6, pad);
    }
    MixReverb(t, 0.35);
    Finish(t, kSfxPeakDb);
    return t;
}

Track Win() {
    Track t(2.8);
    // Start times and notes are parallel arrays, and the loop's 7 and the test for index 6 depend
    // on their length.
    const double at[] = {0, 0.1, 0.2, 0.3, 0.45, 0.55, 0.7};
    const int notes[] = {67, 72, 76, 79, 76, 79, 84};
    for (int i = 0; i < 7; ++i) {
        double len = i == 6 ? 1.0 : 0.12;
        AddTone(t, at[i], len, Pluck(MidiHz(notes[i]), 0.8, 0.45));
        AddTone(t, at[i], len, Bell(MidiHz(notes[i]), 0.18, 4));
    }
    // The C major chord and the low C after it enter at 0.7 s, together with the last and longest
    // note of the run.
    for (int note : {60, 64, 67, 72}) {
        Tone pad = Soft(MidiHz(note), 0.14);
        pad.attack = 0.05;
        pad.release = 0.6;
        AddTone(t, 0.7, 0.8, pad);
    }
    AddTone(t, 0.7, 0.6, Pluck(MidiHz(48), 0.4, 0.45));
    Noise n(17);
    for (int i = 0; i < 8; ++i)
        AddTone(t, n.Uniform(0.72, 1.3), 0.4,
                Bell(MidiHz(96 + 2 * int(n.Uniform(0, 5.99))), 0.08, 6));
    MixReverb(t, 0.3);
    Finish(t, kSfxPeakDb);
    return t;
}

// Sad trombone-like fall: four notes stepping down, the last sagging with vibrato.
Track Fail() {
    Track t(2.2);
    const int notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        Tone horn;
        horn.freq = MidiHz(notes[i]);
        horn.partials = {{1, 1, 0}, {2, 0.45, 0}, {3, 0.25, 0}, {4, 0.1, 0}};
        horn.attack = 0.03;
        horn.release = 0.12;
        horn.gain = 0.5;
        // Notes start 0.32 s apart, so this length leaves 0.06 s before the next one. The last
        // note has nothing after it and is held for 0.75 s.
        double len = 0.26;
        if (i == 3) {
            // MIDI numbers may be fractional: the last note sinks from 64 to 62.5, one and a half
            // semitones.
            horn.glideTo = MidiHz(62.5);
            horn.glideTime = 0.7;
            horn.vibratoHz = 6;
            horn.vibratoCents = 30;
            horn.vibratoDelay = 0.1;
            horn.decay = 1.2;
            len = 0.75;
        }
        AddTone(t, i * 0.32, len, horn);
    }
    MixReverb(t, 0.2);
    Finish(t, kSfxPeakDb);
    return t;
}

// Hopeful: a rising arpeggio, a warm chord that opens into a bright major chord.
Track Revival() {
    Track t(2.6);
    const int arp[] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i) AddTone(t, i * 0.11, 0.2, Pluck(MidiHz(arp[i]), 0.6, 0.4));
    // F major, entering at 0.44 s, where a fifth arpeggio note would have fallen. The C major
    // chord at 0.86 s resolves it.
    for (int note : {65, 69, 72}) {
        Tone pad = Soft(MidiHz(note), 0.13);
        pad.attack = 0.12;
        pad.release = 0.25;
        AddTone(t, 0.44, 0.35, pad);
    }
    for (int note : {72, 76, 79}) {
        Tone pad = Soft(MidiHz(note), 0.15);
        pad.attack = 0.08;
        pad.release = 0.7;
        AddTone(t, 0.86, 0.7, pad);
        AddTone(t, 0.86, 0.8, Bell(MidiHz(note + 12), 0.14, 3));
    }
    Tone rise;
    rise.freq = 300;
    rise.glideTo = 900;
    rise.glideTime = 0.85;
    rise.attack = 0.3;
    rise.release = 0.2;
    rise.gain = 0.08;
    AddTone(t, 0, 0.7, rise);
    MixReverb(t, 0.35);
    Finish(t, kSfxPeakDb);
    return t;
}

Track End() {
    Track t(3.0);
    const int notes[] = {79, 76, 72};
    for (int i = 0; i < 3; ++i)
        AddTone(t, i * 0.22, 1.6, Bell(MidiHz(notes[i]), 0.45, i == 2 ? 1.6 : 2.4));
    // An octave above the final note and starting with it, as 2 * 0.22 = 0.44.
    AddTone(t, 0.44, 1.2, Bell(MidiHz(84), 0.15, 2.2));
    MixReverb(t, 0.35);
    Finish(t, kSfxPeakDb);
    return t;
}

// Rating jingles: more notes, higher and brighter from "good" to "excellent".
Track Jingle(std::vector<int> notes, double step, double brightness, int sparkles, uint32_t seed) {
    // Leaves 1.2 s for the last note and sparkles, and the track adds 0.8 s for the reverb tail.
    // Six notes at 0.07 s give 1.62 s and a track of 2.42 s.
    double len = notes.size() * step + 1.2;
    Track t(len + 0.8);
    for (size_t i = 0; i < notes.size(); ++i) {
        bool last = i + 1 == notes.size();
        AddTone(t, i * step, last ? 0.5 : step, Pluck(MidiHz(notes[i]), brightness, 0.45));
        AddTone(t, i * step, 0.5, Bell(MidiHz(notes[i]), 0.15 + 0.1 * brightness, last ? 3 : 6));
    }
    Noise n(seed);
    // One step past the last note's start. Sparkles may begin 0.05 s before it, which stays inside
    // the track: the shortest jingle has end at 0.18 s.
    double end = notes.size() * step;
    for (int i = 0; i < sparkles; ++i)
        AddTone(t, end + n.Uniform(-0.05, 0.4), 0.3,
                Bell(MidiHz(96 + 2 * int(n.Uniform(0, 5.99))), 0.08, 7));
    MixReverb(t, 0.25);
    Finish(t, kSfxPeakDb);
    return t;
}

Track NoMatch() {
    Track t(0.3);
    Tone blip;
    blip.freq = 210;
    blip.glideTo = 150;
    blip.glideTime = 0.12;
    blip.partials = {{1, 1, 0}, {2, 0.2, 20}};
    blip.attack = 0.004;
    blip.decay = 22;
    blip.release = 0.03;
    AddTone(t, 0, 0.16, blip);
    Finish(t, kSfxPeakDb);
    return t;
}

// Two balls knocking together in the jar: a short, low wooden tock with a muffled tick on top,
// kept well below the other effects since many can come in a row while a pile settles.
Track Knock() {
    Track t(0.09);
    Tone tock;
    tock.freq = 620;
    tock.glideTo = 430;
    tock.glideTime = 0.02;
    tock.partials = {{1, 1, 0}, {2.7, 0.18, 90}};
    tock.attack = 0.0006;
    tock.decay = 95;
    tock.release = 0.01;
    AddTone(t, 0, 0.05, tock);
    AddNoiseBurst(t, 0, 0.006, 0.0009, 1200, 0.12, 41);
    // Nine decibels under kSfxPeakDb, roughly a third of the amplitude.
    Finish(t, -12.0);
    return t;
}

// The goal reached: a quick bright rising triad topped by a bell, short and light so it sits
// over the pops still going on.
Track Goal() {
    Track t(1.1);
    const int notes[] = {76, 81, 85, 88};
    for (int i = 0; i < 4; ++i) {
        bool last = i == 3;
        AddTone(t, i * 0.06, last ? 0.35 : 0.08, Pluck(MidiHz(notes[i]), 0.9, 0.4));
        AddTone(t, i * 0.06, 0.3, Bell(MidiHz(notes[i]), 0.16, last ? 3.5 : 6));
    }
    // An octave above the last note of the run and 0.02 s behind it, since that note starts at
    // 0.18 s.
    AddTone(t, 0.2, 0.5, Bell(MidiHz(100), 0.07, 5));
    MixReverb(t, 0.2);
    Finish(t, kSfxPeakDb);
    return t;
}

// A power-up without a charge: two low, short, falling buzzes ("uh-uh").
Track Refuse() {
    Track t(0.36);
    for (int i = 0; i < 2; ++i) {
        Tone buzz;
        buzz.freq = i == 0 ? 240 : 200;
        // Derived from freq, so freq has to be set first. The buzzes fall from 240 to 204 Hz and
        // from 200 to 170 Hz.
        buzz.glideTo = buzz.freq * 0.85;
        buzz.glideTime = 0.08;
        buzz.partials = {{1, 1, 0}, {2, 0.35, 15}, {3, 0.15, 25}};
        buzz.attack = 0.004;
        buzz.decay = 18;
        buzz.release = 0.03;
        AddTone(t, 0.14 * i, 0.08, buzz);
    }
    Finish(t, kSfxPeakDb);
    return t;
}

}  // namespace

// Brightness scales only the partials above the fundamental: 0 leaves a pure tone, 1 gives the
// second partial half the fundamental's level.
Tone Pluck(double hz, double brightness, double gain) {
    Tone t;
    t.freq = hz;
    t.partials = {{1, 1, 0},
                  {2, 0.5 * brightness, 6},
                  {3, 0.25 * brightness, 10},
                  {4, 0.12 * brightness, 16},
                  {5, 0.06 * brightness, 22}};
    t.attack = 0.003;
    t.decay = 5;
    t.release = 0.06;
    t.gain = gain;
    return t;
}

// The upper partials at 2.76, 5.4 and 8.93 are not whole multiples of the fundamental, which is
// what makes the tone metallic.
Tone Bell(double hz, double gain, double decay) {
    Tone t;
    t.freq = hz;
    t.partials = {{1, 1, 0}, {2.0, 0.35, 3}, {2.76, 0.25, 5}, {5.4, 0.12, 9}, {8.93, 0.06, 14}};
    t.attack = 0.002;
    t.decay = decay;
    t.release = 0.1;
    t.gain = gain;
    return t;
}

// Sets no decay, so Tone's default applies. Recipes that use it for chords override attack and
// release to make it swell and fade.
Tone Soft(double hz, double gain) {
    Tone t;
    t.freq = hz;
    t.partials = {{1, 1, 0}, {2, 0.25, 0}, {3, 0.08, 0}};
    t.attack = 0.03;
    t.release = 0.12;
    t.vibratoHz = 5;
    t.vibratoCents = 10;
    t.gain = gain;
    return t;
}

// Holds functions, not audio: a clip is rendered only when its entry is called. The lambdas fix
// the arguments of recipes that take any.
std::vector<SoundDef> AllSounds() {
    return {
        {"tap", Tap},
        {"pop1", [] { return Pop(1); }},
        {"pop2", [] { return Pop(2); }},
        {"pop3", [] { return Pop(3); }},
        {"pop4", [] { return Pop(4); }},
        {"bubble4", [] { return Bubbles(4, 420, 4); }},
        {"bubble5", [] { return Bubbles(5, 520, 5); }},
        {"change", Change},
        {"lighting", Lightning},
        {"bomb", Bomb},
        {"allClear", AllClear},
        {"win", Win},
        {"fail2", Fail},
        {"revival", Revival},
        {"end", End},
        {"good",
         [] {
             return Jingle({76, 79}, 0.09, 0.4, 2, 31);
         }},
        {"great",
         [] {
             return Jingle({72, 76, 79, 84}, 0.08, 0.7, 5, 32);
         }},
        {"excellent",
         [] {
             return Jingle({72, 76, 79, 84, 88, 91}, 0.07, 1.0, 10, 33);
         }},
        {"nomatch", NoMatch},
        {"knock", Knock},
        {"refuse", Refuse},
        {"goal", Goal},
        {"bgm", MakeBgm},
    };
}

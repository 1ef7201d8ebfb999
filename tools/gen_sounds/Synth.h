// SPDX-License-Identifier: MIT
#pragma once
// A small deterministic synthesiser: additive tones with glides and envelopes, filters,
// noise, a plain reverb and the final clean-up every clip goes through.
#include <cmath>
#include <cstdint>
#include <vector>

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

inline double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
inline double DbGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// Mono float samples. A circular track wraps writes past its end to its start, so a loop's
// tails ring into its beginning exactly as they would when it plays again.
class Track {
  public:
    explicit Track(double seconds, bool circular = false)
        : s(size_t(std::llround(seconds * kRate)), 0.0f), circular_(circular) {}
    std::vector<float> s;
    bool circular() const { return circular_; }
    void Add(int64_t i, double v) {
        int64_t n = int64_t(s.size());
        if (circular_) i = ((i % n) + n) % n;
        if (i >= 0 && i < n) s[size_t(i)] += float(v);
    }
    void Mix(const Track& other, double gain, double start = 0);

  private:
    bool circular_;
};

struct Partial {
    double ratio = 1, amp = 1;
    double decay = 0;  // extra exponential decay rate (1/s) on top of the tone's envelope
};

struct Tone {
    double freq = 440;
    double glideTo = 0;             // end frequency of an exponential glide (0: none)
    double glideTime = 0;           // seconds the glide takes
    std::vector<Partial> partials;  // none: a pure sine
    double attack = 0.005;          // seconds
    double decay = 0;               // exponential decay rate (1/s); 0 holds the level
    double release = 0.05;          // seconds of fade after the note's length
    double vibratoHz = 0, vibratoCents = 0, vibratoDelay = 0.15;
    double gain = 1;
    double phase = 0;  // start phase, cycles
};

// Adds `tone` starting at `start` seconds, held for `length` seconds and then released.
void AddTone(Track& t, double start, double length, const Tone& tone);

// Deterministic white noise in [-1, 1].
class Noise {
  public:
    explicit Noise(uint32_t seed) : s_(seed * 747796405u + 2891336453u) {}
    double Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return (s_ >> 8) / 8388608.0 - 1.0;
    }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() * 0.5 + 0.5); }

  private:
    uint32_t s_;
};

// Second-order filter (RBJ cookbook); coefficients may be changed between samples.
class Biquad {
  public:
    void LowPass(double hz, double q);
    void HighPass(double hz, double q);
    void BandPass(double hz, double q);  // unit gain at the centre
    double operator()(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Schroeder reverb (parallel damped combs into series all-passes); returns the wet signal.
// On a circular track it runs twice round so the loop point carries the reverb's tail.
std::vector<float> Reverb(const Track& in, double roomSize, double damping);

// Removes DC, trims trailing silence (not on circular tracks), fades the ends against
// clicks and scales the peak to `peakDb` dBFS.
void Finish(Track& t, double peakDb);

// 16-bit mono PCM WAV at kRate.
bool WriteWav(const Track& t, const char* path);

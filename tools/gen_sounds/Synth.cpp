// SPDX-License-Identifier: MIT
#include "Synth.h"

#include <algorithm>
#include <cstdio>

// Renders sound into sample buffers and ends with a WAV on disk. AddTone sums sine partials into a
// Track and Mix lays one track over another, both through Track::Add, which wraps or drops indices
// outside the track. Reverb leaves its input alone and returns the wet signal separately, while
// Finish rewrites its track in place. Finish belongs last before WriteWav, as anything mixed in
// later would shift the peak it sets, and WriteWav clips beyond [-1, 1].
void Track::Mix(const Track& other, double gain, double start) {
    int64_t i0 = std::llround(start * kRate);
    for (size_t i = 0; i < other.s.size(); ++i) Add(i0 + int64_t(i), gain * other.s[i]);
}

void AddTone(Track& t, double start, double length, const Tone& tone) {
    const int64_t i0 = std::llround(start * kRate);
    const double total = length + tone.release;
    const int64_t n = int64_t(total * kRate);
    static const std::vector<Partial> kSine = {Partial{}};
    const std::vector<Partial>& partials = tone.partials.empty() ? kSine : tone.partials;
    double phase = tone.phase;
    for (int64_t k = 0; k < n; ++k) {
        double time = double(k) / kRate;
        double f = tone.freq;
        // Equal times give equal pitch ratios: 440 to 880 Hz passes 622 Hz halfway, then holds
        // 880.
        if (tone.glideTo > 0 && tone.glideTime > 0)
            f *= std::pow(tone.glideTo / tone.freq, std::min(time / tone.glideTime, 1.0));
        if (tone.vibratoHz > 0) {
            double depth =
                tone.vibratoCents * std::clamp((time - tone.vibratoDelay) / 0.2, 0.0, 1.0);
            f *= std::pow(2.0, depth * std::sin(kTau * tone.vibratoHz * time) / 1200.0);
        }
        // Summing steps keeps the wave continuous while f changes. The phase is never wrapped to
        // one cycle, since a partial with ratio 1.5 would then jump half a cycle.
        phase += f / kRate;

        double env = 1.0;
        if (time < tone.attack) env = 0.5 - 0.5 * std::cos(3.141592653589793 * time / tone.attack);
        if (tone.decay > 0) env *= std::exp(-tone.decay * time);
        // With a zero release the loop ends before time can pass length, so this never divides by
        // zero.
        if (time > length)
            env *= 0.5 + 0.5 * std::cos(3.141592653589793 *
                                        std::min(1.0, (time - length) / tone.release));
        // The envelope is also near zero at the start of the attack, hence the last test.
        if (tone.decay > 0 && env < 1e-5 && time > tone.attack) break;

        double sum = 0;
        for (const Partial& p : partials) {
            if (p.ratio * f > 18000) continue;  // above this it would only alias
            double a = p.amp * (p.decay > 0 ? std::exp(-p.decay * time) : 1.0);
            sum += a * std::sin(kTau * p.ratio * phase);
        }
        t.Add(i0 + k, tone.gain * env * sum);
    }
}

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::LowPass(double hz, double q) {
    // The cap of 19845 Hz keeps w below pi, where the design still holds.
    double w = kTau * std::min(hz, kRate * 0.45) / kRate, c = std::cos(w),
           alpha = std::sin(w) / (2 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(double hz, double q) {
    double w = kTau * std::min(hz, kRate * 0.45) / kRate, c = std::cos(w),
           alpha = std::sin(w) / (2 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(double hz, double q) {
    double w = kTau * std::min(hz, kRate * 0.45) / kRate, c = std::cos(w),
           alpha = std::sin(w) / (2 * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

namespace {

// Delay line whose feedback is low-passed by store_, so highs die sooner than lows on each trip.
// The length must not be zero, and feedback must stay below 1 or the echoes never fade.
class Comb {
  public:
    Comb(size_t len, double feedback, double damp) : buf_(len, 0.0), fb_(feedback), damp_(damp) {}
    double operator()(double x) {
        double y = buf_[i_];
        store_ = y * (1 - damp_) + store_ * damp_;
        buf_[i_] = x + store_ * fb_;
        i_ = (i_ + 1) % buf_.size();
        return y;
    }

  private:
    std::vector<double> buf_;
    double fb_, damp_, store_ = 0;
    size_t i_ = 0;
};

// Turns one impulse of 1 into -1 at once, then 1, 0.5, 0.25 and so on, every len samples.
class AllPass {
  public:
    explicit AllPass(size_t len) : buf_(len, 0.0) {}
    double operator()(double x) {
        double b = buf_[i_];
        buf_[i_] = x + b * 0.5;
        i_ = (i_ + 1) % buf_.size();
        return b - x;
    }

  private:
    std::vector<double> buf_;
    size_t i_ = 0;
};

}  // namespace

std::vector<float> Reverb(const Track& in, double roomSize, double damping) {
    std::vector<Comb> combs;
    // Unequal delays, about 25 to 34 ms, keep the combs' echoes from falling together.
    for (size_t len : {1116u, 1188u, 1277u, 1356u, 1422u, 1491u})
        combs.emplace_back(len, roomSize, damping);
    std::vector<AllPass> passes = {AllPass(556), AllPass(441), AllPass(341)};
    const size_t n = in.s.size();
    std::vector<float> out(n, 0.0f);
    const int rounds = in.circular() ? 2 : 1;
    for (int r = 0; r < rounds; ++r)
        for (size_t i = 0; i < n; ++i) {
            double x = in.s[i] * 0.15, y = 0;
            for (Comb& c : combs) y += c(x);
            for (AllPass& a : passes) y = a(y);
            // The second round overwrites the first, with the filters still holding the state it
            // left.
            out[i] = float(y);
        }
    return out;
}

void Finish(Track& t, double peakDb) {
    std::vector<float>& s = t.s;
    if (s.empty()) return;
    // DC blocker, run twice round a loop so its state is continuous at the seam.
    const double R = 1.0 - kTau * 20.0 / kRate;
    double x1 = 0, y1 = 0;
    // The second round needs the unfiltered input, which s no longer holds after the first.
    std::vector<float> src = s;
    for (int r = 0; r < (t.circular() ? 2 : 1); ++r)
        for (size_t i = 0; i < s.size(); ++i) {
            double y = src[i] - x1 + R * y1;
            x1 = src[i];
            y1 = y;
            s[i] = float(y);
        }
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak <= 0) return;
    if (t.circular()) {
        double mean = 0;
        for (float v : s) mean += v;
        mean /= double(s.size());
        for (float& v : s) v -= float(mean);
    } else {
        // Ends one past the last sample within about 74 dB of the peak; 5 ms more are then kept.
        size_t last = s.size();
        while (last > 1 && std::fabs(s[last - 1]) < peak * 2e-4f) --last;
        s.resize(std::min(s.size(), last + size_t(kRate * 0.005)));
        const size_t fadeIn = std::min(s.size(), size_t(kRate * 0.001));
        const size_t fadeOut = std::min(s.size(), size_t(kRate * 0.008));
        for (size_t i = 0; i < fadeIn; ++i) s[i] *= float(i) / fadeIn;
        for (size_t i = 0; i < fadeOut; ++i) s[s.size() - 1 - i] *= float(i) / fadeOut;
    }
    // Mean removal or fades may have changed the peak, so the gain needs a new measurement.
    peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    const float k = float(DbGain(peakDb) / peak);
    for (float& v : s) v *= k;
}

namespace {
// Writes the low byte first, as RIFF requires, whatever the host's byte order.
void Put16(std::FILE* f, uint32_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void Put32(std::FILE* f, uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
}  // namespace

bool WriteWav(const Track& t, const char* path) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const uint32_t dataBytes = uint32_t(t.s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // 36 is 4 bytes of "WAVE", 24 of format chunk and 8 of data header.
    Put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, kRate);
    Put32(f, kRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, dataBytes);
    std::vector<uint8_t> pcm(dataBytes);
    for (size_t i = 0; i < t.s.size(); ++i) {
        long v = std::lround(std::clamp(t.s[i], -1.0f, 1.0f) * 32767.0f);
        pcm[2 * i] = uint8_t(v & 0xFF);
        pcm[2 * i + 1] = uint8_t((v >> 8) & 0xFF);
    }
    std::fwrite(pcm.data(), 1, pcm.size(), f);
    // Closing flushes buffered bytes, so a write error can first appear here.
    return std::fclose(f) == 0;
}

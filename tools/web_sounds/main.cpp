// SPDX-License-Identifier: MIT
// clusterpop-web-sounds IN_DIR OUT_DIR: the game's WAV sounds in the web site's compact form,
// mono IMA ADPCM (a quarter of 16-bit PCM), at 22,050 Hz where a sound holds next to nothing
// above 9.9 kHz (an eighth, then), else at its own rate. The game's own loader reads these
// files on every platform, so the desktop plays the web folder's sounds as well.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ImaAdpcm.h"

namespace fs = std::filesystem;

namespace {
constexpr int kRate = 22050;
constexpr int kBlockAlign = 512;  // 1017 samples a block: a header every 46 ms
// A sound drops to kRate only when what it holds above the new band is at most this far below
// its whole (in dB): the whooshes and noise bursts keep their rate and their hiss.
constexpr double kMaxLossDb = 30;

std::vector<float> toMono(const AudioClip& clip) {
    const int ch = clip.channels();
    std::vector<float> mono(clip.samples());
    for (int i = 0; i < clip.samples(); ++i) {
        float s = 0;
        for (int c = 0; c < ch; ++c) s += clip.sample(static_cast<size_t>(i) * ch + c);
        mono[i] = s / ch;
    }
    return mono;
}

// Samples taken every `step` input samples through a Hann-windowed sinc low-pass at `cutoff`
// (cycles an input sample), so nothing above the new band folds back as a whistle.
std::vector<int16_t> lowPass(const std::vector<float>& in, double step, double cutoff) {
    const int half = 16 * static_cast<int>(std::ceil(std::max(1.0, step)));
    const size_t n = static_cast<size_t>(std::floor(in.size() / step));
    std::vector<int16_t> out(n);
    for (size_t j = 0; j < n; ++j) {
        double centre = j * step;
        long first = static_cast<long>(std::floor(centre)) - half;
        double acc = 0, weight = 0;
        for (long i = first; i <= first + 2 * half; ++i) {
            double x = i - centre;
            double sinc = x == 0 ? 2 * cutoff : std::sin(2 * M_PI * cutoff * x) / (M_PI * x);
            double k = sinc * (0.5 + 0.5 * std::cos(M_PI * x / (half + 1)));
            weight += k;
            if (i >= 0 && i < static_cast<long>(in.size())) acc += k * in[i];
        }
        double v = weight != 0 ? acc / weight : 0;
        out[j] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 32767.0 / 32768.0) * 32768));
    }
    return out;
}

std::vector<int16_t> quantised(const std::vector<float>& in) {
    std::vector<int16_t> out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = static_cast<int16_t>(
            std::lround(std::clamp(in[i], -1.0f, 32767.0f / 32768.0f) * 32768));
    return out;
}

// How far (dB) the part of `in` that a low-pass at `cutoff` removes lies below the whole.
double lossDb(const std::vector<float>& in, double cutoff) {
    auto kept = lowPass(in, 1, cutoff);
    double sig = 0, err = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        double d = in[i] - kept[i] / 32768.0;
        sig += static_cast<double>(in[i]) * in[i];
        err += d * d;
    }
    return err == 0 ? 200 : 10 * std::log10(sig / err);
}

struct Encoded {
    std::vector<int16_t> samples;
    int rate;
};

Encoded compact(const AudioClip& clip) {
    auto mono = toMono(clip);
    if (clip.frequency() <= kRate) return {quantised(mono), clip.frequency()};
    const double step = static_cast<double>(clip.frequency()) / kRate;
    const double cutoff = 0.45 / step;
    if (lossDb(mono, cutoff) < kMaxLossDb) return {quantised(mono), clip.frequency()};
    return {lowPass(mono, step, cutoff), kRate};
}

void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string& s, unsigned v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

std::string wav(const std::vector<int16_t>& samples, int rate) {
    std::vector<uint8_t> blocks = ImaAdpcm::EncodeMono(samples, kBlockAlign);
    const int perBlock = ImaAdpcm::SamplesPerBlock(kBlockAlign, 1);
    std::string s = "RIFF";
    put32(s, static_cast<unsigned>(4 + 28 + 12 + 8 + blocks.size()));
    s += "WAVEfmt ";
    put32(s, 20);
    put16(s, ImaAdpcm::kFormatTag);
    put16(s, 1);
    put32(s, static_cast<unsigned>(rate));
    put32(s, static_cast<unsigned>(static_cast<long long>(rate) * kBlockAlign / perBlock));
    put16(s, kBlockAlign);
    put16(s, 4);
    put16(s, 2);  // extension size
    put16(s, static_cast<unsigned>(perBlock));
    // The sample count, as players expect beside a compressed format.
    s += "fact";
    put32(s, 4);
    put32(s, static_cast<unsigned>(samples.size()));
    s += "data";
    put32(s, static_cast<unsigned>(blocks.size()));
    s.append(reinterpret_cast<const char*>(blocks.data()), blocks.size());
    return s;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    fs::path in = argv[1], out = argv[2];
    std::error_code ec;
    fs::create_directories(out, ec);
    int failures = 0;
    std::string kept;  // the sounds left at their own rate
    for (const auto& entry : fs::directory_iterator(in)) {
        if (entry.path().extension() != ".wav") continue;
        std::ifstream f(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << f.rdbuf();
        try {
            auto clip = AudioClip::FromWav(entry.path().stem().string(), bytes.str());
            std::ofstream o(out / entry.path().filename(), std::ios::binary);
            Encoded e = compact(*clip);
            o << wav(e.samples, e.rate);
            if (e.rate != kRate) kept += (kept.empty() ? "" : ", ") + entry.path().stem().string();
            if (!o) throw std::runtime_error("cannot be written");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", entry.path().c_str(), e.what());
            ++failures;
        }
    }
    if (!kept.empty())
        std::printf("web sounds at their own rate (sound above %d Hz): %s\n", kRate * 45 / 100,
                    kept.c_str());
    return failures ? 1 : 0;
}

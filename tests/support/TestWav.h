// SPDX-License-Identifier: MIT
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Builds WAV files in memory for tests, so audio tests never depend on the generated sounds.
namespace testwav {

// Sample frames of 44.1 kHz in one 1/60 s game frame.
inline constexpr int kFramesPerTick = 735;

inline void put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}
inline void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// Interleaved samples in [-1, 1] encoded as `bits`-bit PCM (8, 16, 24, 32) or, with
// `isFloat`, 32-bit float.
inline std::string Encode(const std::vector<float>& samples, int channels, int rate, int bits,
                          bool isFloat = false, const std::string& extraChunkBeforeData = "") {
    std::string data;
    for (float f : samples) {
        if (isFloat) {
            uint32_t u;
            static_assert(sizeof(float) == 4);
            std::memcpy(&u, &f, 4);
            put32(data, u);
            continue;
        }
        double c = std::fmax(-1.0, std::fmin(1.0, f));
        switch (bits) {
            case 8:
                data += static_cast<char>(static_cast<uint8_t>(std::lround(c * 127.0) + 128));
                break;
            case 16:
                put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0))));
                break;
            case 24: {
                int32_t v = static_cast<int32_t>(std::lround(c * 8388607.0));
                for (int i = 0; i < 3; ++i) data += static_cast<char>((v >> (8 * i)) & 0xff);
                break;
            }
            default:
                put32(data,
                      static_cast<uint32_t>(static_cast<int32_t>(std::llround(c * 2147483647.0))));
        }
    }
    int bytes = bits / 8;
    std::string fmt;
    put16(fmt, isFloat ? 3 : 1);
    put16(fmt, static_cast<uint16_t>(channels));
    put32(fmt, static_cast<uint32_t>(rate));
    put32(fmt, static_cast<uint32_t>(rate * channels * bytes));
    put16(fmt, static_cast<uint16_t>(channels * bytes));
    put16(fmt, static_cast<uint16_t>(bits));

    std::string body = "WAVE";
    body += "fmt ";
    put32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt;
    body += extraChunkBeforeData;
    body += "data";
    put32(body, static_cast<uint32_t>(data.size()));
    body += data;
    if (data.size() & 1) body += '\0';
    std::string out = "RIFF";
    put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

// A mono 16-bit clip of `frames` frames holding the constant `level` (easy to measure).
inline std::string Constant(int frames, float level = 0.5f, int rate = 44100, int channels = 1) {
    return Encode(std::vector<float>(static_cast<size_t>(frames) * channels, level), channels, rate,
                  16);
}

}  // namespace testwav

// SPDX-License-Identifier: MIT
#include "platform/audio/ImaAdpcm.h"

#include <algorithm>

namespace {
// Turns 16-bit samples into four-bit codes and back, a block at a time. Both directions run on
// Channel, which holds a predicted sample and an index into this step table, and encode moves that
// state by calling decode, so the two cannot drift apart. SamplesPerBlock sets the length of the
// loops in DecodeBlock and EncodeMono.
constexpr int kSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// The low three bits pick the shift and bit 3, the sign, does not matter, so both halves are
// equal. Small codes shrink the step by one entry, large ones grow it faster.
constexpr int kIndexShift[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct Channel {
    int predictor = 0;
    int index = 0;

    // Adds up step/8 plus step, step/2 and step/4 for the bits set. From predictor 0 and index 0
    // (step 7), nibble 7 gives 0 + 1 + 3 + 7 = 11 and moves the index to 8.
    int decode(int nibble) {
        int step = kSteps[index];
        int diff = step >> 3;
        if (nibble & 1) diff += step >> 2;
        if (nibble & 2) diff += step >> 1;
        if (nibble & 4) diff += step;
        predictor += (nibble & 8) ? -diff : diff;
        // Keeps the value in 16 bits, so the caller's cast to int16_t cannot wrap.
        predictor = std::clamp(predictor, -32768, 32767);
        index = std::clamp(index + kIndexShift[nibble], 0, 88);
        return predictor;
    }

    // The nibble whose decoding comes nearest `sample`; the state moves as the decoder's does.
    int encode(int sample) {
        int step = kSteps[index];
        int diff = sample - predictor;
        int nibble = 0;
        if (diff < 0) {
            nibble = 8;
            diff = -diff;
        }
        // Takes off the largest parts first. With step 7 and a difference of 10, 7 leaves 3 and 3
        // leaves 0: nibble 6, which decodes to exactly 10.
        if (diff >= step) nibble |= 4, diff -= step;
        if (diff >= step >> 1) nibble |= 2, diff -= step >> 1;
        if (diff >= step >> 2) nibble |= 1;
        // Called for its effect on the state: the next difference must be taken from the rounded
        // value a decoder will hold, not from the true sample.
        decode(nibble);
        return nibble;
    }
};

int16_t le16(const uint8_t* p) {
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}
}  // namespace

int ImaAdpcm::SamplesPerBlock(int blockAlign, int channels) {
    if (channels < 1 || blockAlign < 4 * channels) return 0;
    // The header's sample, then groups of four bytes a channel holding eight samples each; a
    // cut group still holds two samples a byte in mono, none that every channel shares else.
    const int data = blockAlign - 4 * channels;
    // A mono block of 256 bytes has 252 of data, 63 groups, so 505 samples; in stereo it has 248,
    // 31 groups, so 249 a channel.
    const int groups = data / (4 * channels);
    const int rest = data % (4 * channels);
    return 1 + 8 * groups + (channels == 1 ? 2 * rest : 0);
}

bool ImaAdpcm::DecodeBlock(const uint8_t* block, size_t size, int channels,
                           std::vector<int16_t>& out) {
    if (channels < 1 || channels > 2 || size < static_cast<size_t>(4 * channels)) return false;
    Channel ch[2];
    for (int c = 0; c < channels; ++c) {
        const uint8_t* h = block + 4 * c;
        ch[c].predictor = le16(h);
        ch[c].index = h[2];
        // 88 is the last entry of kSteps. This is checked before `out` grows, so a bad header
        // leaves it unchanged.
        if (ch[c].index > 88) return false;
    }
    const size_t start = out.size();
    const int frames = SamplesPerBlock(static_cast<int>(size), channels);
    out.resize(start + static_cast<size_t>(frames) * channels);
    for (int c = 0; c < channels; ++c) out[start + c] = static_cast<int16_t>(ch[c].predictor);
    // After the headers: for each channel in turn, four bytes holding its next eight samples,
    // low nibble first.
    const uint8_t* data = block + 4 * channels;
    const size_t dataSize = size - 4 * channels;
    for (int frame = 1; frame < frames; ++frame) {
        int k = frame - 1;  // sample number after the header's
        for (int c = 0; c < channels; ++c) {
            // In stereo, k = 9 of channel 1 lies in byte 8 + 4 + 0 = 12, and being odd it takes
            // the high nibble.
            size_t byte = static_cast<size_t>(k / 8) * 4 * channels + c * 4 + (k % 8) / 2;
            if (byte >= dataSize) return false;
            int nibble = (k % 2 == 0) ? data[byte] & 0x0f : data[byte] >> 4;
            out[start + static_cast<size_t>(frame) * channels + c] =
                static_cast<int16_t>(ch[c].decode(nibble));
        }
    }
    return true;
}

std::vector<uint8_t> ImaAdpcm::EncodeMono(const std::vector<int16_t>& samples, int blockAlign) {
    std::vector<uint8_t> out;
    const int perBlock = SamplesPerBlock(blockAlign, 1);
    if (perBlock <= 0) return out;
    Channel ch;
    for (size_t at = 0; at < samples.size(); at += perBlock) {
        size_t base = out.size();
        // The zero fill is needed because the nibbles are ORed in below; it also sets the header's
        // fourth byte.
        out.resize(base + blockAlign, 0);
        // Each block restarts from its exact first sample; the step size carries over.
        ch.predictor = samples[at];
        out[base] = static_cast<uint8_t>(ch.predictor & 0xff);
        out[base + 1] = static_cast<uint8_t>((ch.predictor >> 8) & 0xff);
        out[base + 2] = static_cast<uint8_t>(ch.index);
        for (int k = 0; k + 1 < perBlock; ++k) {
            size_t i = at + 1 + k;
            // Past the end the predictor itself is encoded: the difference is zero, so the padding
            // nibbles are 0.
            int nibble = ch.encode(i < samples.size() ? samples[i] : ch.predictor);
            size_t byte = base + 4 + k / 2;
            out[byte] |= static_cast<uint8_t>(k % 2 == 0 ? nibble : nibble << 4);
        }
    }
    return out;
}

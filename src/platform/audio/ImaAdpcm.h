// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// IMA ADPCM in WAV's block layout (format tag 0x11): four bits a sample, a quarter of 16-bit
// PCM. Each block starts, per channel, with the sample and step index it begins from, so a
// block decodes on its own. The web site ships its sounds this way; the desktop reads the
// same files.
class ImaAdpcm {
  public:
    static constexpr uint16_t kFormatTag = 0x11;

    // Samples a block of `blockAlign` bytes holds per channel (0 when the size cannot hold one).
    static int SamplesPerBlock(int blockAlign, int channels);
    // Decodes one block of `size` bytes (the last one of a file may be cut short) into `out`
    // (interleaved, appended). False when the block is malformed (too short, a step index out
    // of range).
    static bool DecodeBlock(const uint8_t* block, size_t size, int channels,
                            std::vector<int16_t>& out);
    // Encodes mono samples into blocks of `blockAlign` bytes; the last block is padded.
    static std::vector<uint8_t> EncodeMono(const std::vector<int16_t>& samples, int blockAlign);
};

// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

// A decoded WAV file: 8, 16, 24 or 32-bit PCM, float or IMA ADPCM, mono or stereo, kept as
// 16-bit samples (half the memory of floats, and what the game's own sounds are). `samples` is
// the length in sample frames (per channel), as playback positions count.
//
// A long PCM or float clip (music) is streamed instead: it keeps only where its samples are in
// the file, and each voice playing it reads them a window at a time as it plays (ClipReader).
class AudioClip : public Object {
  public:
    // Where a streamed clip's samples are: the file, the data chunk, the sample format.
    struct Stream {
        std::string file;
        size_t dataOffset = 0;
        int tag = 0;         // 1 PCM, 3 float
        int bits = 0;        // per sample
        int blockAlign = 0;  // bytes per frame
    };
    // `data` in full scale 1, interleaved; kept rounded to 16 bits, clipped at full scale.
    AudioClip(std::string name, int frequency, int channels, const std::vector<float>& data);
    AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> data);
    // A streamed clip of `frames` sample frames.
    AudioClip(std::string name, int frequency, int channels, int frames,
              std::shared_ptr<const Stream> stream);
    // Load streams clips at least this long.
    static constexpr float kStreamSeconds = 5.0f;
    // One 16-bit step in full scale 1.
    static constexpr float kSampleScale = 1.0f / 32768.0f;
    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    int samples() const { return samples_; }
    float length() const { return frequency_ ? static_cast<float>(samples_) / frequency_ : 0.0f; }
    // Interleaved samples; empty for a streamed clip.
    const std::vector<int16_t>& data() const { return data_; }
    bool streamed() const { return stream_ != nullptr; }
    const std::shared_ptr<const Stream>& stream() const { return stream_; }
    // Sample `i` of data() in full scale 1.
    float sample(size_t i) const { return data_[i] * kSampleScale; }

    // Resource path without extension ("Sounds/tap"); null when there is no such file.
    // A file that is not a readable WAV is reported in the log and gives null.
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);
    // Parses WAV bytes; throws std::runtime_error with the reason.
    static std::shared_ptr<AudioClip> FromWav(const std::string& name, const std::string& bytes);
    // Decodes `frames` frames of a data chunk's bytes into 16-bit samples, as FromWav does.
    static void DecodeFrames(const Stream& format, int channels, const unsigned char* bytes,
                             size_t frames, int16_t* out);

  private:
    std::string name_;
    int frequency_;
    int channels_;
    int samples_;
    std::vector<int16_t> data_;
    std::shared_ptr<const Stream> stream_;
};

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

// A decoded WAV file: 8, 16, 24 or 32-bit PCM, float or IMA ADPCM, mono or stereo, kept as
// 16-bit samples (half the memory of floats, and what the game's own sounds are). `samples` is
// the length in sample frames (per channel), as playback positions count.
class AudioClip : public Object {
  public:
    // `data` in full scale 1, interleaved; kept rounded to 16 bits, clipped at full scale.
    AudioClip(std::string name, int frequency, int channels, const std::vector<float>& data);
    AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> data);
    // One 16-bit step in full scale 1.
    static constexpr float kSampleScale = 1.0f / 32768.0f;
    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    int samples() const { return samples_; }
    float length() const { return frequency_ ? static_cast<float>(samples_) / frequency_ : 0.0f; }
    const std::vector<int16_t>& data() const { return data_; }  // interleaved
    // Sample `i` of data() in full scale 1.
    float sample(size_t i) const { return data_[i] * kSampleScale; }

    // Resource path without extension ("Sounds/tap"); null when there is no such file.
    // A file that is not a readable WAV is reported in the log and gives null.
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);
    // Parses WAV bytes; throws std::runtime_error with the reason.
    static std::shared_ptr<AudioClip> FromWav(const std::string& name, const std::string& bytes);

  private:
    std::string name_;
    int frequency_;
    int channels_;
    int samples_;
    std::vector<int16_t> data_;
};

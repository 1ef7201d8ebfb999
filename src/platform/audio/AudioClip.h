#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

// A decoded WAV file: 16-bit PCM or 32-bit float, mono or stereo, kept as float frames.
// `samples` is the length in sample frames (per channel), as playback positions count.
class AudioClip : public Object {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> data);
    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    int samples() const { return samples_; }
    float length() const { return frequency_ ? static_cast<float>(samples_) / frequency_ : 0.0f; }
    const std::vector<float>& data() const { return data_; }  // interleaved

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
    std::vector<float> data_;
};

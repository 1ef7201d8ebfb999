// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

// The samples of a streamed clip for one voice that plays it, a window at a time: the window
// holds kWindowFrames frames from where the voice reads, decoded from the file when the voice
// moves past it, so the whole clip is never in memory. Indexed like AudioClip::data().
class ClipReader {
  public:
    static constexpr int kWindowFrames = 4096;

    explicit ClipReader(const AudioClip& clip);

    // Interleaved sample `i`; 0 where the file cannot be read.
    int16_t operator[](size_t i) {
        size_t k = i - base_;  // wraps above count_ when i is before the window
        return k < window_.size() ? window_[k] : refill(i);
    }
    // Window refills so far (each one read from the file).
    int reads() const { return reads_; }

  private:
    int16_t refill(size_t i);

    std::shared_ptr<const AudioClip::Stream> stream_;
    int channels_;
    size_t frames_;
    std::ifstream file_;
    std::vector<unsigned char> bytes_;
    std::vector<int16_t> window_;
    size_t base_ = 0;  // sample index of window_[0]
    int reads_ = 0;
};

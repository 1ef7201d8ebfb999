// SPDX-License-Identifier: MIT
#include "platform/audio/ClipReader.h"

#include <algorithm>

ClipReader::ClipReader(const AudioClip& clip)
    : stream_(clip.stream()),
      channels_(std::max(1, clip.channels())),
      frames_(static_cast<size_t>(std::max(0, clip.samples()))) {
    // Opened now, on the thread that sets the clip, not on the device's thread.
    if (stream_) file_.open(stream_->file, std::ios::binary);
}

int16_t ClipReader::refill(size_t i) {
    size_t frame = i / channels_;
    if (!stream_ || frame >= frames_) return 0;
    size_t count = std::min<size_t>(kWindowFrames, frames_ - frame);
    const size_t frameBytes = static_cast<size_t>(stream_->blockAlign);
    bytes_.resize(count * frameBytes);
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(stream_->dataOffset + frame * frameBytes));
    file_.read(reinterpret_cast<char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    size_t got = static_cast<size_t>(std::max<std::streamsize>(0, file_.gcount()));
    // A file cut short since it was opened reads as zero bytes where its samples are missing.
    std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(got), bytes_.end(), 0);
    window_.resize(count * channels_);
    AudioClip::DecodeFrames(*stream_, channels_, bytes_.data(), count, window_.data());
    base_ = frame * channels_;
    ++reads_;
    return window_[i - base_];
}

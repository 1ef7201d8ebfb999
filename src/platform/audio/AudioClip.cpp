// SPDX-License-Identifier: MIT
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include "platform/audio/ImaAdpcm.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace fs = std::filesystem;

namespace {
// Turns WAV data into clips of 16-bit samples, or into clips that only describe where their
// samples lie in a file. FromWav (bytes in memory) and Load (a resource path) both start with
// scanWav, which walks the chunks through a read callback and yields a WavLayout. IMA ADPCM then
// goes to decodeIma, PCM and float to DecodeFrames, except that Load leaves long uncompressed
// clips undecoded as a Stream. Load keeps its clips in a process-wide cache. Malformed data is
// thrown as runtime_error, which Load logs and turns into null while FromWav lets it through.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened before the shift: a top byte of 0x80 or more shifted by 24 as an int would
// run into the sign bit.
uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    // Bytes per frame for PCM and float, bytes per compressed block for IMA ADPCM.
    int blockAlign = 0;
    int samplesPerBlock = 0;  // IMA ADPCM: from the format chunk's extension
};

// Scales integer samples to -1 up to just under 1. Float samples pass through unscaled and may lie
// outside that range, so toSample16 does the clamping. The widths handled here are those scanWav
// lets through, which is why the default case can assume 32-bit integers.
float decodeSample(const unsigned char* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        if (f.bits == 32) {
            float v;
            uint32_t u = le32(p);
            std::memcpy(&v, &u, 4);
            return v;
        }
        double v;
        uint64_t u = static_cast<uint64_t>(le32(p)) | (static_cast<uint64_t>(le32(p + 4)) << 32);
        std::memcpy(&v, &u, 8);
        return static_cast<float>(v);
    }
    switch (f.bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return static_cast<int16_t>(le16(p)) / 32768.0f;
        case 24: {
            int32_t v = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            // Extends the sign of a 24-bit value by hand: bytes FF FF FF give 0xFFFFFF, and taking
            // off 0x1000000 leaves -1.
            if (v & 0x800000) v -= 0x1000000;
            return v / 8388608.0f;
        }
        default:
            return static_cast<int32_t>(le32(p)) / 2147483648.0f;
    }
}

// Clamps before rounding so the cast stays in range: 0.5 gives 16384, while 1.0 scales to 32768
// and is held at 32767.
int16_t toSample16(float v) {
    return static_cast<int16_t>(std::lround(std::clamp(v * 32768.0f, -32768.0f, 32767.0f)));
}

// IMA ADPCM, block by block, straight to 16 bits; a block the format chunk's sizes do not
// describe is refused. `frameCount` (the fact chunk's, 0 when absent) drops the last block's
// padding, so a looped clip has no held sample at its seam.
std::shared_ptr<AudioClip> decodeIma(const std::string& name, const Format& f,
                                     const unsigned char* data, size_t dataSize,
                                     size_t frameCount) {
    if (f.bits != 4) throw std::runtime_error("IMA ADPCM with " + std::to_string(f.bits) + " bits");
    int perBlock = ImaAdpcm::SamplesPerBlock(f.blockAlign, f.channels);
    // Stereo IMA data alternates 4-byte groups per channel, so a block must be a whole number of
    // such groups for each channel. The modulo relies on scanWav having limited the channels to 1
    // or 2.
    if (perBlock <= 0 || f.blockAlign % (4 * f.channels) != 0)
        throw std::runtime_error("IMA ADPCM block of " + std::to_string(f.blockAlign) +
                                 " bytes for " + std::to_string(f.channels) + " channels");
    if (f.samplesPerBlock != 0 && f.samplesPerBlock != perBlock)
        throw std::runtime_error("IMA ADPCM block of " + std::to_string(f.blockAlign) +
                                 " bytes does not hold " + std::to_string(f.samplesPerBlock) +
                                 " samples");
    std::vector<int16_t> out;
    // The extra block leaves room for a shortened last one, which the division rounds away.
    out.reserve((dataSize / f.blockAlign + 1) * perBlock * f.channels);
    for (size_t at = 0; at < dataSize; at += f.blockAlign) {
        // The last block may be cut short; it holds what its bytes hold.
        size_t size = std::min<size_t>(f.blockAlign, dataSize - at);
        // A block opens with a 4-byte header per channel; a tail shorter than that holds no
        // samples and ends the loop without an error.
        if (size < static_cast<size_t>(4 * f.channels)) break;
        if (!ImaAdpcm::DecodeBlock(data + at, size, f.channels, out))
            throw std::runtime_error("IMA ADPCM block at byte " + std::to_string(at) +
                                     " is malformed");
    }
    // The fact count can only shorten the result: 1010 decoded mono frames with a count of 1000
    // are cut to 1000, while a count above 1010 changes nothing.
    if (frameCount != 0 && frameCount * f.channels < out.size())
        out.resize(frameCount * f.channels);
    return std::make_shared<AudioClip>(name, f.rate, f.channels, std::move(out));
}

// Clips stay cached by file while the file is unchanged: every sound of the same name shares
// one decoded buffer, and a tap sound played a thousand times is read from disk once.
struct CacheEntry {
    fs::file_time_type stamp;
    std::uintmax_t size;
    std::shared_ptr<AudioClip> clip;
};
// Never destroyed: clips are engine objects, and freeing them after the object registry
// is gone at exit would touch a dead registry.
std::map<std::string, CacheEntry>& clipCache() {
    static auto* c = new std::map<std::string, CacheEntry>();
    return *c;
}

// "ui/tap" gives "tap"; a path without a slash is returned whole.
std::string baseName(const std::string& resourcePath) {
    auto slash = resourcePath.find_last_of('/');
    return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}
}  // namespace

// The length is counted in frames, not values: 6 values in stereo make 3 frames. A channel count
// of 0 gives length 0 instead of a division by zero.
AudioClip::AudioClip(std::string name, int frequency, int channels, const std::vector<float>& data)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      samples_(channels > 0 ? static_cast<int>(data.size() / channels) : 0) {
    data_.reserve(data.size());
    for (float v : data) data_.push_back(toSample16(v));
}

// The length is taken from `data` before its contents are moved away. Members initialise in the
// order they are declared, so `samples_` has to stay declared ahead of `data_`.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> data)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      samples_(channels > 0 ? static_cast<int>(data.size() / channels) : 0),
      data_(std::move(data)) {}

// A streamed clip holds no samples of its own, so the caller must supply the frame count.
AudioClip::AudioClip(std::string name, int frequency, int channels, int frames,
                     std::shared_ptr<const Stream> stream)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      samples_(frames),
      stream_(std::move(stream)) {}

namespace {
// Where a WAV file's samples are and how they are stored.
struct WavLayout {
    Format f;
    size_t dataOffset = 0;
    size_t dataSize = 0;
    size_t factFrames = 0;  // compressed formats: the length in sample frames
};

// Reads up to `len` bytes at `offset` into `dst`; returns how many it read.
using ReadAt = std::function<size_t(size_t offset, size_t len, unsigned char* dst)>;

// Walks the chunks of a WAV file of `n` bytes, reading only their headers and the format.
WavLayout scanWav(size_t n, const ReadAt& read) {
    unsigned char head[12];
    // The size field between the two tags is not checked; the walk is bounded by the real byte
    // count `n` instead.
    if (n < 12 || read(0, 12, head) < 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        throw std::runtime_error("not a RIFF/WAVE file");

    WavLayout w;
    Format& f = w.f;
    bool haveFormat = false, haveData = false;
    size_t at = 12;
    while (at + 8 <= n) {
        unsigned char chunk[8];
        if (read(at, 8, chunk) < 8) break;
        size_t size = le32(chunk + 4);
        size_t body = at + 8;
        // `size` is what the chunk claims, `avail` what is left of the file; tests on both keep a
        // cut-off file from being taken at its word.
        size_t avail = n - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) throw std::runtime_error("format chunk is too short");
            unsigned char fm[40] = {};
            // Up to 40 bytes are read even if the chunk is shorter, so bytes past its end may
            // belong to the next chunk. Fields beyond the first 16 bytes are therefore used only
            // after a test on `size`.
            read(body, std::min<size_t>(40, avail), fm);
            f.tag = le16(fm);
            f.channels = le16(fm + 2);
            f.rate = static_cast<int>(le32(fm + 4));
            f.blockAlign = le16(fm + 12);
            f.bits = le16(fm + 14);
            // Without this field `samplesPerBlock` stays 0, which decodeIma takes as not stated
            // and does not compare.
            if (f.tag == ImaAdpcm::kFormatTag && size >= 20 && avail >= 20)
                f.samplesPerBlock = le16(fm + 18);
            if (f.tag == kFormatExtensible) {
                if (size < 40 || avail < 40)
                    throw std::runtime_error("extensible format chunk is too short");
                // The sub-format GUID starts with the plain format tag.
                f.tag = le16(fm + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "fact", 4) == 0 && size >= 4 && avail >= 4) {
            unsigned char fact[4] = {};
            read(body, 4, fact);
            w.factFrames = le32(fact);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            w.dataOffset = body;
            // Streaming writers leave the size open; take what the file holds.
            w.dataSize = std::min(size, avail);
            haveData = true;
            // When the data comes before the format, the walk goes on to find the format.
            if (haveFormat) break;
        }
        // Chunks are padded to an even length.
        size_t next = body + size + (size & 1);
        // Ends the walk if the sum wraps around where size_t is 32 bits; going back would loop
        // forever.
        if (next <= at) break;
        at = next;
    }
    if (!haveFormat) throw std::runtime_error("no format chunk");
    if (!haveData) throw std::runtime_error("no data chunk");
    if (f.channels != 1 && f.channels != 2)
        throw std::runtime_error(std::to_string(f.channels) + " channels (mono or stereo only)");
    // A rate too large for an int turns negative in the cast and is refused here as well.
    if (f.rate <= 0 || f.rate > 384000)
        throw std::runtime_error("sample rate " + std::to_string(f.rate));
    if (f.tag == ImaAdpcm::kFormatTag) return w;  // its blocks are checked as they are decoded
    bool pcmOk =
        f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    bool floatOk = f.tag == kFormatFloat && (f.bits == 32 || f.bits == 64);
    if (!pcmOk && !floatOk)
        throw std::runtime_error("unsupported sample format (tag " + std::to_string(f.tag) + ", " +
                                 std::to_string(f.bits) + " bits)");
    int frameBytes = f.bits / 8 * f.channels;
    // Never less than one full frame, 6 bytes for 24-bit stereo: callers divide by this value, so
    // it must not be 0, and frames must not overlap. A larger value is kept, as it means padding
    // between frames.
    if (f.blockAlign < frameBytes) f.blockAlign = frameBytes;
    return w;
}

// Channels and sample rate are not part of a Stream; the clip carries them, and DecodeFrames takes
// the channel count separately.
AudioClip::Stream streamOf(const WavLayout& w, std::string file) {
    AudioClip::Stream s;
    s.file = std::move(file);
    s.dataOffset = w.dataOffset;
    s.tag = w.f.tag;
    s.bits = w.f.bits;
    s.blockAlign = w.f.blockAlign;
    return s;
}
}  // namespace

// Decodes PCM or float frames, not IMA ADPCM. `bytes` must point at the start of a frame and hold
// `frames` times blockAlign bytes; `out` needs room for `frames` times `channels` values, written
// interleaved.
void AudioClip::DecodeFrames(const Stream& format, int channels, const unsigned char* bytes,
                             size_t frames, int16_t* out) {
    Format f;
    f.tag = static_cast<uint16_t>(format.tag);
    f.bits = format.bits;
    f.channels = channels;
    f.blockAlign = format.blockAlign;
    const int bytesPerSample = f.bits / 8;
    for (size_t i = 0; i < frames; ++i) {
        // Steps by blockAlign rather than by sample size, so padding after a frame is skipped.
        const unsigned char* p = bytes + i * f.blockAlign;
        for (int c = 0; c < channels; ++c) {
            const unsigned char* q = p + c * bytesPerSample;
            // 16-bit PCM already has the target form and skips the trip through float.
            out[i * channels + c] = f.tag != kFormatFloat && f.bits == 16
                                        ? static_cast<int16_t>(le16(q))
                                        : toSample16(decodeSample(q, f));
        }
    }
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& name, const std::string& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    WavLayout w = scanWav(bytes.size(), [&](size_t offset, size_t len, unsigned char* dst) {
        // The comparison comes first because the unsigned subtraction would wrap for an offset
        // past the end.
        size_t got = offset < bytes.size() ? std::min(len, bytes.size() - offset) : 0;
        std::memcpy(dst, b + offset, got);
        return got;
    });
    if (w.f.tag == ImaAdpcm::kFormatTag)
        return decodeIma(name, w.f, b + w.dataOffset, w.dataSize, w.factFrames);
    // Bytes that do not fill a last frame are dropped: 1003 bytes at 4 per frame make 250 frames.
    size_t frames = w.dataSize / w.f.blockAlign;
    // Straight to 16 bits: no float copy of a long clip is ever held.
    std::vector<int16_t> out(frames * w.f.channels);
    DecodeFrames(streamOf(w, ""), w.f.channels, b + w.dataOffset, frames, out.data());
    return std::make_shared<AudioClip>(name, w.f.rate, w.f.channels, std::move(out));
}

// Gives null on failure. Failures are not cached, so the next call for the same sound tries the
// file again.
std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    auto file = Resources::ResolveAsset(resourcePath, {".wav"}, "sound");
    if (!file) return nullptr;
    std::error_code ec;
    auto stamp = fs::last_write_time(*file, ec);
    auto size = fs::file_size(*file, ec);
    std::string key = file->string();
    auto& cache = clipCache();
    // Time stamp and size must both match. Otherwise the file is read again and the entry
    // replaced, while holders of the old clip keep it alive through their shared pointer.
    if (auto it = cache.find(key);
        it != cache.end() && it->second.stamp == stamp && it->second.size == size)
        return it->second.clip;

    const std::string unreadable = "sound '" + resourcePath + "' (" + key + ") cannot be read";
    std::ifstream in(*file, std::ios::binary);
    if (!in || ec) {
        Log::Error(unreadable);
        return nullptr;
    }
    bool readFailed = false;
    auto readAt = [&](size_t offset, size_t len, unsigned char* dst) -> size_t {
        // An earlier read that ran into the end of the file leaves the stream failed, and reads
        // after it would fail too unless that state is cleared.
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(reinterpret_cast<char*>(dst), static_cast<std::streamsize>(len));
        // Only a real device error sets this flag; a short read at the end of the file is reported
        // through the returned count.
        if (in.bad()) readFailed = true;
        return static_cast<size_t>(std::max<std::streamsize>(0, in.gcount()));
    };
    try {
        // Only the chunk headers are read first: a long clip is never read whole.
        WavLayout w = scanWav(static_cast<size_t>(size), readAt);
        const bool ima = w.f.tag == ImaAdpcm::kFormatTag;
        size_t frames = ima ? 0 : w.dataSize / w.f.blockAlign;
        // Long PCM or float clips become streams. The length is compared in frames, so the limit
        // in seconds is multiplied by the rate, and the count must fit the int that the clip
        // stores.
        if (!ima && static_cast<double>(frames) >= kStreamSeconds * w.f.rate &&
            frames <= static_cast<size_t>(INT32_MAX)) {
            auto clip = std::make_shared<AudioClip>(
                baseName(resourcePath), w.f.rate, w.f.channels, static_cast<int>(frames),
                std::make_shared<const Stream>(streamOf(w, key)));
            cache[key] = CacheEntry{stamp, size, clip};
            return clip;
        }
        // Decoded whole: short PCM clips, and compressed ones (the site's sounds) block by block.
        std::vector<unsigned char> bytes(ima ? w.dataSize : frames * w.f.blockAlign);
        // A file that yields fewer bytes than its layout promised is reported as unreadable rather
        // than decoded with a false tail.
        if (readAt(w.dataOffset, bytes.size(), bytes.data()) < bytes.size() || readFailed) {
            Log::Error(unreadable);
            return nullptr;
        }
        std::shared_ptr<AudioClip> clip;
        if (ima) {
            clip = decodeIma(baseName(resourcePath), w.f, bytes.data(), bytes.size(), w.factFrames);
        } else {
            std::vector<int16_t> out(frames * w.f.channels);
            DecodeFrames(streamOf(w, ""), w.f.channels, bytes.data(), frames, out.data());
            clip = std::make_shared<AudioClip>(baseName(resourcePath), w.f.rate, w.f.channels,
                                               std::move(out));
        }
        cache[key] = CacheEntry{stamp, size, clip};
        return clip;
    } catch (const std::exception& e) {
        // A failed read can make scanWav see missing chunks and throw, so the read error is
        // reported in place of a misleading format error.
        if (readFailed) {
            Log::Error(unreadable);
            return nullptr;
        }
        Log::Error("sound '" + resourcePath + "' (" + key +
                   ") is not a usable WAV file: " + e.what());
        return nullptr;
    }
}

// SPDX-License-Identifier: MIT
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipReader.h"

// Sums playing clips into one interleaved float buffer, resampling where rates differ, with short
// fades around each start and cut. Calls that change a voice take the lock, look the voice up by
// its id, copy whatever was sounding into a tail and then alter the voice, so the copy must come
// before the change. Render runs under the same lock: it fades voices towards gain 1 and tails
// towards 0 through mixInto and mixFrom, then applies the master volume and the limiter. mixFrom
// writes position and gain back through references, so the state in the voice or tail carries from
// one buffer to the next.
AudioMixer& AudioMixer::Instance() {
    static AudioMixer* mixer = new AudioMixer();
    return *mixer;
}

// The rate is kept at 1 or more because mixFrom divides by it. Any channel count other than 1
// becomes 2, the two layouts the mixing loops write.
void AudioMixer::SetFormat(int sampleRate, int channels) {
    std::lock_guard lock(mutex_);
    sampleRate_ = std::max(1, sampleRate);
    channels_ = channels == 1 ? 1 : 2;
}

int AudioMixer::sampleRate() const {
    std::lock_guard lock(mutex_);
    return sampleRate_;
}

int AudioMixer::channels() const {
    std::lock_guard lock(mutex_);
    return channels_;
}

// There is no upper bound here: a volume above 1 amplifies the sum, and SoftClip then bends the
// result below full scale.
void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::max(0.0f, volume);
}

// An id holds the slot index plus one in its low 32 bits and the slot's generation in the high 32,
// so 0x300000005 means slot 4, generation 3, and 0 matches nothing. An id from before the slot was
// released fails the generation test and gives null. The caller must already hold mutex_, which is
// not recursive, and must not keep the pointer past the lock, since CreateVoice can move the
// vector's storage.
AudioMixer::Voice* AudioMixer::find(VoiceId id) {
    uint32_t index = static_cast<uint32_t>(id & 0xffffffffu);
    uint32_t generation = static_cast<uint32_t>(id >> 32);
    if (index == 0 || index > voices_.size()) return nullptr;
    Voice& v = voices_[index - 1];
    return v.used && v.generation == generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->find(id);
}

// Takes a released slot before growing the vector. The first voice ever made gets slot 0 and
// generation 1, hence id 0x100000001; a reused slot gets the next generation, so ids held from its
// earlier life stay dead.
AudioMixer::VoiceId AudioMixer::CreateVoice() {
    std::lock_guard lock(mutex_);
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        voices_.emplace_back();
        index = static_cast<uint32_t>(voices_.size() - 1);
    }
    Voice& v = voices_[index];
    uint32_t generation = v.generation + 1;
    v = Voice{};
    v.generation = generation;
    v.used = true;
    return (static_cast<VoiceId>(generation) << 32) | (index + 1);
}

void AudioMixer::ReleaseVoice(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (!v) return;
    if (v->playing) addTail(*v);
    // The generation has to outlive the reset. If it went back to 0, the next CreateVoice would
    // hand out generation 1 again and an old id could reach the new voice.
    uint32_t generation = v->generation;
    *v = Voice{};
    v->generation = generation;
    free_.push_back(static_cast<uint32_t>(v - voices_.data()));
    collectTails();
}

void AudioMixer::SetClip(VoiceId id, std::shared_ptr<AudioClip> clip) {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (!v) return;
    // The tail needs the old clip, position and gain, so it is made before any of them is
    // overwritten.
    if (v->playing) addTail(*v);
    v->playing = false;
    v->clip = std::move(clip);
    v->reader = readerFor(v->clip);
    v->position = 0;
    v->gain = 0;
    collectTails();
}

void AudioMixer::Play(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (!v || !v->clip || v->playing) return;
    double n = v->clip->samples();
    // A position at the end is wrapped for a loop and rewound otherwise; testing n > 0 keeps fmod
    // from dividing by zero. An empty clip still starts, and the next Render stops it when mixFrom
    // returns false.
    if (v->position >= n) v->position = v->loop && n > 0 ? std::fmod(v->position, n) : 0;
    // Only a start from frame 0 is recorded; resuming in the middle of a clip is not.
    if (v->position <= 0) {
        // Kept for the next dump; a game that never dumps keeps only the latest ones.
        if (started_.size() >= 4096) started_.erase(started_.begin(), started_.begin() + 2048);
        started_.push_back(v->clip->name());
    }
    v->playing = true;
    // Resuming fades in as well, to match the fade-out that the pause left behind.
    v->gain = 0;
    collectTails();
}

void AudioMixer::Pause(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (!v || !v->playing) return;
    // The tail plays on from a copy of the position while the voice's own stays put. After a
    // resume, the few milliseconds heard in the fade-out are therefore played again under the
    // fade-in.
    addTail(*v);
    v->playing = false;
    collectTails();
}

// Unlike Pause, this also acts on a voice that is not playing, so stopping a paused voice rewinds
// it.
void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (!v) return;
    if (v->playing) addTail(*v);
    v->playing = false;
    v->position = 0;
    collectTails();
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v && v->playing;
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->loop = loop;
}

bool AudioMixer::Loop(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v && v->loop;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

double AudioMixer::Position(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v ? v->position : 0.0;
}

void AudioMixer::SetPosition(VoiceId id, double frames) {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (!v) return;
    // Without a clip the length counts as 0, so the position can only become 0. The clip's full
    // length is a legal position: the next Render wraps a looping voice there and ends any other.
    double n = v->clip ? v->clip->samples() : 0;
    frames = std::clamp(frames, 0.0, n);
    if (v->playing) {
        // A jump is a cut: fade the old place out and the new one in.
        addTail(*v);
        v->gain = 0;
    }
    v->position = frames;
    collectTails();
}

void AudioMixer::addTail(const Voice& v) {
    // A voice that has not been heard yet leaves nothing to fade.
    if (v.gain <= 0 || !v.clip) return;
    // Finished tails go first. If all are still fading, the one at the front, which is the oldest
    // and so the furthest into its fade, is cut to make room.
    if (tails_.size() >= kMaxTails) {
        collectTails();
        if (tails_.size() >= kMaxTails) tails_.erase(tails_.begin());
    }
    // A tail of a streamed clip reads on from the same place with a reader of its own: the
    // voice may go on elsewhere in the clip meanwhile.
    tails_.push_back(Tail{v.clip, readerFor(v.clip), v.position, v.loop, v.volume, v.gain, false});
}

std::shared_ptr<ClipReader> AudioMixer::readerFor(const std::shared_ptr<AudioClip>& clip) {
    return clip && clip->streamed() ? std::make_shared<ClipReader>(*clip) : nullptr;
}

void AudioMixer::collectTails() {
    std::erase_if(tails_, [](const Tail& t) { return t.done; });
}

std::vector<std::string> AudioMixer::TakeStartedNames() {
    std::lock_guard lock(mutex_);
    // Swapping with an empty vector hands over the names and clears the record in one step under
    // the lock.
    std::vector<std::string> out;
    out.swap(started_);
    return out;
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    // Slots are never removed from voices_, so the live count is the slots less the free ones: 5
    // slots with 2 free give 3.
    return static_cast<int>(voices_.size() - free_.size());
}

int AudioMixer::playingCount() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& v : voices_) n += v.used && v.playing;
    return n;
}

int AudioMixer::tailCount() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // Tails that Render has finished stay in the list until the next collectTails, so they are
    // skipped here.
    for (auto& t : tails_) n += !t.done;
    return n;
}

float AudioMixer::SoftClip(float x) {
    // A NaN or infinity becomes silence instead of reaching the device.
    if (!std::isfinite(x)) return 0.0f;
    float a = std::fabs(x);
    if (a <= kLimiterKnee) return x;
    // With the knee at 0.8 the room is 0.2. An input of 1.0 gives 0.8 + 0.2 * tanh(1), about
    // 0.952, and -1.0 gives about -0.952.
    constexpr float room = 1.0f - kLimiterKnee;
    // Slope 1 at the knee, approaching full scale but never going past it.
    float y = kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room);
    return std::copysign(y, x);
}

bool AudioMixer::mixInto(float* out, int frames, const AudioClip& clip, ClipReader* reader,
                         double& position, bool loop, float volume, float& gain,
                         float target) const {
    if (clip.streamed()) {
        // False makes Render stop the voice or finish the tail, so a streamed clip without a
        // reader falls silent.
        if (!reader) return false;
        return mixFrom(out, frames, clip, *reader, position, loop, volume, gain, target);
    }
    const int16_t* d = clip.data().data();
    return mixFrom(out, frames, clip, d, position, loop, volume, gain, target);
}

// The samples come from `d`, indexed like AudioClip::data(): the clip's own array, or the
// window of a streamed clip's reader. The same arithmetic either way, so a streamed clip
// sounds exactly as it would from memory.
template <class Samples>
bool AudioMixer::mixFrom(float* out, int frames, const AudioClip& clip, Samples& d,
                         double& position, bool loop, float volume, float& gain,
                         float target) const {
    const int n = clip.samples();
    // An empty clip must leave here: when looping, the copy loop below would get runs of 0 frames
    // and never end.
    if (n <= 0) return false;
    // Clips keep 16-bit samples; the gain carries them to full scale 1.
    const float volumeScaled = volume * AudioClip::kSampleScale;
    const int cc = clip.channels();
    const int oc = channels_;
    // Source frames per output frame: a 22050 Hz clip on a 44100 Hz device moves 0.5 each time.
    const double step = static_cast<double>(clip.frequency()) / sampleRate_;
    // At 44100 Hz a fade covers 176.4 frames, so gain moves by about 0.0057 per frame. The lower
    // bound of 1 keeps the step from exceeding the whole range at very low rates.
    const float fadeStep = 1.0f / std::max(1.0f, kFadeSeconds * sampleRate_);

    // Same rate, on a whole frame, no fade running: a plain copy, by far the common case.
    if (step == 1.0 && gain == target && position == std::floor(position)) {
        int p = static_cast<int>(position);
        const float g = gain * volumeScaled;
        int i = 0;
        while (i < frames) {
            if (p >= n) {
                if (!loop) {
                    position = n;
                    return false;
                }
                p = 0;
            }
            // Each run ends at the buffer's end or the clip's, whichever is nearer. With n = 1000,
            // p = 900 and 512 frames wanted, a loop copies 100 frames, wraps to 0 and copies the
            // other 412.
            int run = std::min(frames - i, n - p);
            float* o = out + static_cast<size_t>(i) * oc;
            const size_t s = static_cast<size_t>(p) * cc;
            if (cc == 1 && oc == 2) {
                for (int k = 0; k < run; ++k) {
                    float v = d[s + k] * g;
                    o[2 * k] += v;
                    o[2 * k + 1] += v;
                }
            } else if (cc == oc) {
                for (int k = 0; k < run * cc; ++k) o[k] += d[s + k] * g;
            } else {  // stereo clip, mono device
                for (int k = 0; k < run; ++k) o[k] += 0.5f * (d[s + 2 * k] + d[s + 2 * k + 1]) * g;
            }
            i += run;
            p += run;
        }
        // A clip that ends exactly with the buffer is caught now, so the voice stops in this call
        // rather than the next, and a looping position is stored below n.
        if (p >= n) {
            if (!loop) {
                position = n;
                return false;
            }
            p = 0;
        }
        position = p;
        return true;
    }

    int i = 0;
    while (i < frames) {
        if (position >= n) {
            if (!loop) {
                position = n;
                return false;
            }
            // fmod keeps the overshoot, so the loop stays in time: 1000.5 in a clip of 1000 frames
            // becomes 0.5, not 0.
            position = std::fmod(position, n);
        }
        // Steady stretch: no fade running and the next source frame is inside the clip, so the
        // inner loop needs no checks. floor() leaves a step of margin before the last frame.
        if (gain == target) {
            // For n = 1000, position 990 and step 2 this gives floor(9 / 2) = 4 frames, at 990,
            // 992, 994 and 996, each with a following frame to blend with. Past the last whole
            // frame the result is zero or negative, and the single-frame code below takes over.
            int run = std::min(frames - i, static_cast<int>(std::floor((n - 1 - position) / step)));
            if (run > 0) {
                const float g = gain * volumeScaled;
                float* o = out + static_cast<size_t>(i) * oc;
                if (cc == 1 && oc == 2) {
                    // 32.32 fixed point: an integer add per frame instead of a double
                    // conversion, the hot loop of many resampled voices.
                    constexpr double kOne = 4294967296.0;
                    // The high 32 bits are the source frame and the low 32 the fraction: 10.25
                    // becomes frame 10 and a quarter of 2^32. Both conversions round down, so p
                    // does not run ahead of the bounds worked out for the run.
                    uint64_t p = static_cast<uint64_t>(position * kOne);
                    const uint64_t dp = static_cast<uint64_t>(step * kOne);
                    for (int k = 0; k < run; ++k, p += dp) {
                        uint32_t i0 = static_cast<uint32_t>(p >> 32);
                        float frac =
                            static_cast<float>(static_cast<uint32_t>(p)) * (1.0f / 4294967296.0f);
                        float v = (d[i0] + (d[i0 + 1] - d[i0]) * frac) * g;
                        o[2 * k] += v;
                        o[2 * k + 1] += v;
                    }
                    position = static_cast<double>(p) / kOne;
                } else if (cc == 2 && oc == 2) {
                    for (int k = 0; k < run; ++k, position += step) {
                        int i0 = static_cast<int>(position);
                        float frac = static_cast<float>(position - i0);
                        // Samples are interleaved, so a and a + 2 are the left channel of
                        // neighbouring frames, a + 1 and a + 3 the right.
                        const size_t a = 2 * static_cast<size_t>(i0);
                        o[2 * k] += (d[a] + (d[a + 2] - d[a]) * frac) * g;
                        o[2 * k + 1] += (d[a + 1] + (d[a + 3] - d[a + 1]) * frac) * g;
                    }
                } else {
                    // For a mono device: each channel is interpolated by itself, then their
                    // average is written as one sample.
                    for (int k = 0; k < run; ++k, position += step) {
                        int i0 = static_cast<int>(position);
                        float frac = static_cast<float>(position - i0);
                        float v = 0;
                        for (int c = 0; c < cc; ++c) {
                            float a = d[i0 * cc + c], b = d[(i0 + 1) * cc + c];
                            v += a + (b - a) * frac;
                        }
                        o[k] += v / cc * g;
                    }
                }
                i += run;
                continue;
            }
        }
        // One frame at a time: while fading, and across the clip's last frame.
        int i0 = static_cast<int>(position);
        float frac = static_cast<float>(position - i0);
        int i1 = i0 + 1;
        // The last frame has no successor. A loop blends it into frame 0, so the seam is smooth;
        // otherwise it blends with itself, which holds its value.
        if (i1 >= n) i1 = loop ? 0 : i0;
        float l, r;
        if (cc == 1) {
            float a = d[i0];
            l = r = a + (d[i1] - a) * frac;
        } else {
            float a = d[2 * i0], b = d[2 * i1];
            l = a + (b - a) * frac;
            a = d[2 * i0 + 1];
            b = d[2 * i1 + 1];
            r = a + (b - a) * frac;
        }
        // The min and max make gain land exactly on target, and the gain == target tests that
        // select the faster loops rely on that.
        if (gain < target) {
            gain = std::min(target, gain + fadeStep);
        } else if (gain > target) {
            gain = std::max(target, gain - fadeStep);
        }
        float g = gain * volumeScaled;
        if (oc == 1) {
            out[i] += 0.5f * (l + r) * g;
        } else {
            out[2 * i] += l * g;
            out[2 * i + 1] += r * g;
        }
        position += step;
        ++i;
        // A fade-out that reached silence has nothing more to say.
        if (target <= 0 && gain <= 0) return false;
    }
    if (position >= n) {
        if (!loop) {
            position = n;
            return false;
        }
        position = std::fmod(position, n);
    }
    return true;
}

void AudioMixer::Render(float* out, int frames) {
    std::lock_guard lock(mutex_);
    // mixFrom adds to the buffer, so it has to start at zero.
    std::fill(out, out + static_cast<size_t>(frames) * channels_, 0.0f);
    for (auto& v : voices_) {
        if (!v.used || !v.playing || !v.clip) continue;
        // A voice that ran out only loses its playing flag here; it keeps its clip, and its
        // position at the clip's length, for the next Play.
        if (!mixInto(out, frames, *v.clip, v.reader.get(), v.position, v.loop, v.volume, v.gain,
                     1.0f))
            v.playing = false;
    }
    // Tails take the same path with target 0 and keep their loop flag, so one cut near the end of
    // a looping clip fades across the seam.
    for (auto& t : tails_) {
        if (t.done || !t.clip) continue;
        if (!mixInto(out, frames, *t.clip, t.reader.get(), t.position, t.loop, t.volume, t.gain,
                     0.0f) ||
            t.gain <= 0)
            t.done = true;
    }
    const size_t total = static_cast<size_t>(frames) * channels_;
    // The master volume comes before the limiter, so turning it down also takes a loud mix out of
    // the bent range: a sum of 1.2 at master 0.5 is 0.6 and passes unchanged.
    for (size_t i = 0; i < total; ++i) out[i] = SoftClip(out[i] * master_);
}

// SPDX-License-Identifier: MIT
#include "platform/device/Haptics.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

// Recorded requests belong to one run.
CP_REGISTER_RESET(Haptics, [] { Haptics::TakeRecorded(); });

namespace {
struct State {
    std::unique_ptr<Haptics::Backend> backend;
    std::vector<int64_t> recorded;
};
// Never destroyed: the backend must not call into SDL during static destruction.
State& state() {
    static State* s = new State();
    return *s;
}

// Requests are kept for the next dump; a game that never dumps keeps only the latest ones.
void record(std::vector<int64_t>& list, int64_t v) {
    if (list.size() >= 4096) list.erase(list.begin(), list.begin() + 2048);
    list.push_back(v);
}
}  // namespace

void Haptics::Vibrate(int64_t milliseconds) {
    auto& s = state();
    record(s.recorded, milliseconds);
    if (!s.backend || !s.backend->Vibrate(milliseconds))
        Log::Debug("vibrate " + std::to_string(milliseconds) + " ms (no vibration motor)");
}

void Haptics::VibrateStandard() {
    auto& s = state();
    record(s.recorded, kStandard);
    if (!s.backend || !s.backend->VibrateStandard())
        Log::Debug("standard vibration (no vibration motor)");
}

void Haptics::ImpactPrepare() {
    if (auto& b = state().backend) b->ImpactPrepare();
}

void Haptics::ImpactLight() {
    auto& s = state();
    record(s.recorded, kImpactLight);
    if (!s.backend || !s.backend->ImpactLight()) Log::Debug("light impact (no vibration motor)");
}

void Haptics::ImpactRelease() {
    if (auto& b = state().backend) b->ImpactRelease();
}

void Haptics::SetBackend(std::unique_ptr<Backend> backend) {
    state().backend = std::move(backend);
}

std::vector<int64_t> Haptics::TakeRecorded() {
    std::vector<int64_t> out;
    out.swap(state().recorded);
    return out;
}

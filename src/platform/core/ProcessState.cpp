// SPDX-License-Identifier: MIT
#include "platform/core/ProcessState.h"

#include <string>
#include <utility>
#include <vector>

namespace {
struct Entry {
    std::string name;
    std::function<void()> reset;
};
// A function-local list: registrations run from static initialisers in any order of files.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}
}  // namespace

bool ProcessState::Register(const char* name, std::function<void()> reset) {
    entries().push_back({name, std::move(reset)});
    return true;
}

void ProcessState::ResetAll() {
    for (auto& e : entries()) e.reset();
}

int ProcessState::count() {
    return static_cast<int>(entries().size());
}

// SPDX-License-Identifier: MIT
#include "platform/core/ResourceGroups.h"

#include <map>

#include "platform/core/Log.h"

namespace {
// Tracks the download state of named resource groups in one process-wide table. A group goes from
// coming to arrived or failed, and Retry sends a failed one back to coming; a group without an
// entry reads as arrived.
struct Groups {
    std::map<std::string, ResourceGroups::State> states;
    std::function<void(const std::string&)> fetch;
    uint64_t arrivals = 0;
};
Groups& groups() {
    static Groups g;
    return g;
}
}  // namespace

ResourceGroups::State ResourceGroups::Of(const std::string& group) {
    auto& s = groups().states;
    auto it = s.find(group);
    return it == s.end() ? State::arrived : it->second;
}

void ResourceGroups::Expect(const std::string& group) {
    groups().states[group] = State::coming;
}

void ResourceGroups::Arrive(const std::string& group) {
    auto& g = groups();
    // Announced twice (a late answer to an earlier try): counted once.
    if (auto it = g.states.find(group); it != g.states.end() && it->second == State::arrived)
        return;
    g.states[group] = State::arrived;
    ++g.arrivals;
}

void ResourceGroups::Fail(const std::string& group) {
    // Of answers arrived for a group without an entry too, so the count test below is what lets an
    // unannounced group be marked failed.
    auto& s = groups().states;
    // An arrived group stays arrived: its files are there whatever a later try says.
    if (Of(group) == State::arrived && s.count(group)) return;
    s[group] = State::failed;
    Log::Warning("the resources '" + group + "' could not be downloaded");
}

void ResourceGroups::Retry(const std::string& group) {
    auto& g = groups();
    if (Of(group) != State::failed) return;
    // Set before the fetch, so a fetch that reports its result at once is not overwritten with
    // coming.
    g.states[group] = State::coming;
    if (g.fetch) g.fetch(group);
}

void ResourceGroups::SetFetch(std::function<void(const std::string&)> fetch) {
    groups().fetch = std::move(fetch);
}

uint64_t ResourceGroups::Arrivals() {
    return groups().arrivals;
}

void ResourceGroups::Reset() {
    groups() = Groups{};
}

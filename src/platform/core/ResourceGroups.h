// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Which groups of resource files are there to be read. Where every file comes with the game
// (desktop, headless) nobody announces a group and every group counts as arrived. The browser
// fetches some groups after the first menu is up: its platform code announces each as coming,
// then arrived or failed, and the few places that need one wait for it.
class ResourceGroups {
  public:
    enum class State { arrived, coming, failed };
    // The group fetched once the first menu is up: the music, Tumble, the panels reached only
    // by playing or from a menu button.
    static constexpr const char* kLater = "later";

    static State Of(const std::string& group);
    static bool Arrived(const std::string& group) { return Of(group) == State::arrived; }

    // The platform's side.
    static void Expect(const std::string& group);
    static void Arrive(const std::string& group);
    static void Fail(const std::string& group);
    // Asks for a failed group again (the platform's fetch, set with SetFetch); nothing for a
    // group that has arrived or is still coming.
    static void Retry(const std::string& group);
    static void SetFetch(std::function<void(const std::string&)> fetch);
    // Grows by one with every group that arrives: what was missing may be found now.
    static uint64_t Arrivals();
    // Forgets every group and the fetch (tests).
    static void Reset();
};

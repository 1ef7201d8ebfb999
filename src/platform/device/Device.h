// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};
enum class RuntimePlatform {
    LinuxPlayer,
    WindowsPlayer,
    OSXPlayer,
    Android,
    IPhonePlayer,
    WebGLPlayer
};

// Facts about the device the game runs on.
class Device {
  public:
    // Any network interface other than loopback that is up and has a routable address counts
    // as a local network. `--offline` and the script's `network on/off` override the check;
    // nullopt gives the real check back.
    static NetworkReachability reachability();
    static void SetReachabilityOverride(std::optional<NetworkReachability> value);
    // A platform whose own answer replaces the interface check (the browser's online state);
    // the override still comes first. Null gives the interface check back.
    static void SetReachabilitySource(std::function<NetworkReachability()> source);

    // From the locale environment: the first set of LANGUAGE (its first entry), LC_ALL,
    // LC_MESSAGES and LANG.
    static std::string LocaleFromEnvironment();
    // The system language's English name: "ms_MY.UTF-8" gives "Malay". "C", "POSIX" and an
    // unset locale give "English"; a language we have no name for gives "Unknown".
    static std::string systemLanguage();
    // The culture name as a language tag: "ms_MY.UTF-8" gives "ms-MY", "fil" gives "fil".
    // "C", "POSIX" and an unset locale give "" (the invariant culture).
    static std::string cultureName();
    static std::string SystemLanguageOf(const std::string& locale);
    static std::string CultureNameOf(const std::string& locale);

    // The platform this build runs on; tests may pretend to be another one.
    static RuntimePlatform platform();
    static void SetPlatformOverride(std::optional<RuntimePlatform> value);
    static const char* PlatformName(RuntimePlatform p);
    // A desktop program in a window of its own, which may quit itself (a Quit button, Escape
    // on the main menu). Phones and browsers leave the app by their own means.
    static bool IsDesktop();

    // Opens a web address in the browser. Only http and https addresses are opened (anything
    // else is refused with a warning); they go to the opener the backend installed, never to
    // a shell. Opened addresses are recorded for the state dump's "urls".
    static bool OpenURL(const std::string& url);
    static bool IsOpenableUrl(const std::string& url);
    // The SDL backend sets SDL_OpenURL here; without an opener the address is only logged.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    static std::vector<std::string> TakeOpenedUrls();
};

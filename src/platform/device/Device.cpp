// SPDX-License-Identifier: MIT
#include "platform/device/Device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

// Recorded requests belong to one run.
CP_REGISTER_RESET(Device, [] {
    // Passing nullopt drops the reachability override, and the discarded result of TakeOpenedUrls
    // empties the record. The platform override, the URL opener and the reachability source are
    // not touched, so they stay installed across a reset.
    Device::SetReachabilityOverride(std::nullopt);
    Device::TakeOpenedUrls();
});

namespace {
// Everything the static methods of Device share. An empty optional means no override is in force,
// and an empty function means nothing was installed, so each reader must test before using one.
struct State {
    std::optional<NetworkReachability> reachability;
    std::optional<RuntimePlatform> platform;
    std::function<bool(const std::string&)> opener;
    std::function<NetworkReachability()> reachabilitySource;
    std::vector<std::string> opened;
};
// Built on the first call, so code that runs during static initialisation can use it whatever the
// order of the translation units.
State& state() {
    static State s;
    return s;
}

#ifndef __EMSCRIPTEN__
// Link-local addresses come up on any cable without a network behind it: they do not count.
bool routable(const sockaddr* a) {
    // The family has to be checked before the cast, because it tells which sockaddr layout the
    // pointer really refers to.
    if (a->sa_family == AF_INET) {
        uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr);
        if ((ip >> 24) == 127) return false;
        if ((ip >> 16) == 0xA9FE) return false;  // 169.254/16
        return ip != 0;
    }
    if (a->sa_family == AF_INET6) {
        const auto& ip = reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&ip) || IN6_IS_ADDR_LINKLOCAL(&ip) || IN6_IS_ADDR_UNSPECIFIED(&ip))
            return false;
        return true;
    }
    // Other families can be listed too, such as the link-layer entries on Linux; they say nothing
    // about an IP network.
    return false;
}
#endif

bool anyInterfaceUp() {
#ifdef __EMSCRIPTEN__
    // A browser lists no interfaces; the page's online state is the source there (WebPage).
    // Leaving the list out keeps emscripten's socket layer out of the site's download.
    return true;
#else
    ifaddrs* list = nullptr;
    // When the interfaces cannot be listed, the answer is the same as for no network.
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    // The list holds an entry per address, so one interface can turn up several times. The first
    // routable address ends the loop through the flag instead of a return, which keeps the single
    // freeifaddrs below on every path.
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // An interface without an address has a null ifa_addr, which routable would dereference.
        if (!i->ifa_addr) continue;
        unsigned flags = i->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        up = routable(i->ifa_addr);
    }
    freeifaddrs(list);
    return up;
#endif
}

// An empty language means the locale was not usable, and then script and region are empty as well,
// so callers need to test only the language.
struct LocaleParts {
    std::string language;  // lower case, "" for C/POSIX/unset/garbage
    std::string script;    // "Hant"
    std::string region;    // "MY"
};

// An empty string is not alphabetic here. The cast to unsigned char is needed because isalpha is
// undefined for negative char values.
bool allAlpha(const std::string& s) {
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}
bool allDigit(const std::string& s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

// "ms_MY.UTF-8@euro", "fil_PH", "zh-Hant-TW", "en": codeset and modifier are dropped.
LocaleParts parseLocale(const std::string& locale) {
    LocaleParts out;
    // Without a '.' or '@' the search gives npos and substr keeps the whole string;
    // "ms_MY.UTF-8@euro" is cut to "ms_MY".
    std::string s = locale.substr(0, locale.find_first_of(".@"));
    if (s == "C" || s == "POSIX") return out;
    std::vector<std::string> parts;
    size_t start = 0;
    // The bound is <= so that a trailing separator still yields a last, empty part: "en_" gives
    // "en" and "". Calling substr with a start equal to the size is valid.
    while (start <= s.size()) {
        size_t sep = s.find_first_of("_-", start);
        parts.push_back(
            s.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
        if (sep == std::string::npos) break;
        start = sep + 1;
    }
    if (parts.empty() || parts[0].size() < 2 || parts[0].size() > 3 || !allAlpha(parts[0]))
        return out;
    for (char c : parts[0])
        out.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Parts are recognised by shape, not by position, and those that fit neither shape are
    // skipped. In "zh-Hant-TW" the four letters become the script and the two letters the region.
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        // A script counts only before a region, and only the first one is taken. Its case is
        // normalised so that later comparisons with "Hans" and "Hant" can be exact: "hANT" is
        // stored as "Hant".
        if (p.size() == 4 && allAlpha(p) && out.script.empty() && out.region.empty()) {
            out.script = p;
            for (size_t k = 0; k < 4; ++k)
                out.script[k] =
                    static_cast<char>(k == 0 ? std::toupper(static_cast<unsigned char>(p[k]))
                                             : std::tolower(static_cast<unsigned char>(p[k])));
        } else if (((p.size() == 2 && allAlpha(p)) || (p.size() == 3 && allDigit(p))) &&
                   out.region.empty()) {
            // Digits pass through toupper unchanged, so "es-419" keeps the region "419".
            for (char c : p)
                out.region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

// Keys must be lower case, as parseLocale delivers them. Chinese has no entry because
// SystemLanguageOf settles it by script and region before looking here.
const std::map<std::string, const char*>& languageNames() {
    static const std::map<std::string, const char*> names = {
        {"af", "Afrikaans"},
        {"ar", "Arabic"},
        {"be", "Belarusian"},
        {"bg", "Bulgarian"},
        {"bn", "Bengali"},
        {"bs", "SerboCroatian"},
        {"ca", "Catalan"},
        {"cs", "Czech"},
        {"da", "Danish"},
        {"de", "German"},
        {"el", "Greek"},
        {"en", "English"},
        {"es", "Spanish"},
        {"et", "Estonian"},
        {"eu", "Basque"},
        {"fa", "Persian"},
        {"fi", "Finnish"},
        {"fil", "Filipino"},
        {"fo", "Faroese"},
        {"fr", "French"},
        {"he", "Hebrew"},
        {"hi", "Hindi"},
        {"hr", "SerboCroatian"},
        {"hu", "Hungarian"},
        {"id", "Indonesian"},
        {"is", "Icelandic"},
        {"it", "Italian"},
        {"ja", "Japanese"},
        {"ko", "Korean"},
        {"lt", "Lithuanian"},
        {"lv", "Latvian"},
        {"ms", "Malay"},
        {"nb", "Norwegian"},
        {"nl", "Dutch"},
        {"nn", "Norwegian"},
        {"no", "Norwegian"},
        {"pl", "Polish"},
        {"pt", "Portuguese"},
        {"ro", "Romanian"},
        {"ru", "Russian"},
        {"sk", "Slovak"},
        {"sl", "Slovenian"},
        {"sr", "SerboCroatian"},
        {"sv", "Swedish"},
        {"th", "Thai"},
        {"tr", "Turkish"},
        {"uk", "Ukrainian"},
        {"vi", "Vietnamese"},
        // Tagalog is the language Filipino is built on; its speakers read the Filipino texts.
        {"tl", "Filipino"},
    };
    return names;
}
}  // namespace

NetworkReachability Device::reachability() {
    // The override wins over the installed source, and the source over the interface check. That
    // last check cannot tell a carrier network apart, so it reports any usable interface as a
    // local network.
    if (auto& o = state().reachability) return *o;
    if (auto& source = state().reachabilitySource) return source();
    return anyInterfaceUp() ? NetworkReachability::ReachableViaLocalAreaNetwork
                            : NetworkReachability::NotReachable;
}

void Device::SetReachabilityOverride(std::optional<NetworkReachability> value) {
    state().reachability = value;
}

std::string Device::LocaleFromEnvironment() {
    // A variable that is set but empty is treated like an unset one.
    if (const char* v = std::getenv("LANGUAGE"); v && *v) {
        std::string list = v;
        size_t start = 0;
        // Empty entries are skipped: ":ms:en" gives "ms". A list made only of colons yields
        // nothing, and the search goes on with the variables below.
        while (start <= list.size()) {
            size_t colon = list.find(':', start);
            std::string entry =
                list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            if (!entry.empty()) return entry;
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return "";
}

std::string Device::SystemLanguageOf(const std::string& locale) {
    LocaleParts p = parseLocale(locale);
    if (p.language.empty()) {
        // An unset or C locale is the system's default English, not an unknown language.
        std::string s = locale.substr(0, locale.find_first_of(".@"));
        // parseLocale returns an empty language both for the default locale and for malformed
        // text, so the text is cut again to tell them apart: "C.UTF-8" gives "English", "12_XX"
        // gives "Unknown".
        return s.empty() || s == "C" || s == "POSIX" ? "English" : "Unknown";
    }
    if (p.language == "zh") {
        // Region stands in when no script is given: "zh_SG" is simplified, "zh_HK" traditional.
        // Because this test comes first, "zh-Hans-HK" is simplified despite its region. Plain
        // "zh", or a region not listed, falls through to "Chinese".
        if (p.script == "Hans" || p.region == "CN" || p.region == "SG") return "ChineseSimplified";
        if (p.script == "Hant" || p.region == "TW" || p.region == "HK" || p.region == "MO")
            return "ChineseTraditional";
        return "Chinese";
    }
    auto& names = languageNames();
    auto it = names.find(p.language);
    return it == names.end() ? "Unknown" : it->second;
}

std::string Device::CultureNameOf(const std::string& locale) {
    LocaleParts p = parseLocale(locale);
    if (p.language.empty()) return "";
    // Built from the normalised parts, so "zh_hant_tw.UTF-8" gives "zh-Hant-TW". The language need
    // not be in the name table.
    std::string tag = p.language;
    if (!p.script.empty()) tag += "-" + p.script;
    if (!p.region.empty()) tag += "-" + p.region;
    return tag;
}

std::string Device::systemLanguage() {
    return SystemLanguageOf(LocaleFromEnvironment());
}
std::string Device::cultureName() {
    return CultureNameOf(LocaleFromEnvironment());
}

RuntimePlatform Device::platform() {
    if (auto& o = state().platform) return *o;
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    // This case must precede the plain __APPLE__ one, since that macro is defined on both iOS and
    // macOS.
    return RuntimePlatform::IPhonePlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(__EMSCRIPTEN__)
    return RuntimePlatform::WebGLPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

void Device::SetPlatformOverride(std::optional<RuntimePlatform> value) {
    state().platform = value;
}

const char* Device::PlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::WebGLPlayer:
            return "WebGLPlayer";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new enumerator lacks a case.
    return "LinuxPlayer";
}

bool Device::IsDesktop() {
    // Goes through platform(), so an override changes this answer too.
    RuntimePlatform p = platform();
    return p == RuntimePlatform::LinuxPlayer || p == RuntimePlatform::WindowsPlayer ||
           p == RuntimePlatform::OSXPlayer;
}

bool Device::IsOpenableUrl(const std::string& url) {
    if (url.size() > 8192) return false;
    for (unsigned char c : url)
        // Printable ASCII only: no spaces, control characters or bytes above 0x7e, which an
        // opener could read as other characters than the ones shown.
        if (c <= 0x20 || c >= 0x7f) return false;
    std::string lower;
    for (size_t i = 0; i < url.size() && i < 8; ++i)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    size_t hostStart;
    if (lower.rfind("https://", 0) == 0) {
        hostStart = 8;
    } else if (lower.rfind("http://", 0) == 0) {
        hostStart = 7;
    } else {
        return false;
    }
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string authority = url.substr(
        hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    std::string host =
        authority.substr(authority.find('@') == std::string::npos ? 0 : authority.rfind('@') + 1);
    return !host.empty() && host[0] != ':';
}

bool Device::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("refused to open '" + url + "': only http and https web addresses are opened");
        return false;
    }
    auto& s = state();
    // Kept for the next dump; a game that never dumps keeps only the latest ones.
    if (s.opened.size() >= 1024) s.opened.erase(s.opened.begin(), s.opened.begin() + 512);
    // Recorded before the opener runs, so addresses that then fail to open are in the list as
    // well; refused ones are not. At 1024 entries the oldest 512 go in one step, so the shifting
    // is not repeated on every call.
    s.opened.push_back(url);
    // Without an opener, logging the address counts as success.
    if (!s.opener) {
        Log::Info("open url " + url);
        return true;
    }
    bool ok = false;
    try {
        ok = s.opener(url);
    } catch (const std::exception& e) {
        Log::Warning("cannot open '" + url + "': " + e.what());
        return false;
    }
    if (!ok) Log::Warning("cannot open '" + url + "' in the browser");
    return ok;
}

void Device::SetReachabilitySource(std::function<NetworkReachability()> source) {
    state().reachabilitySource = std::move(source);
}

void Device::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    state().opener = std::move(opener);
}

std::vector<std::string> Device::TakeOpenedUrls() {
    std::vector<std::string> out;
    // Swapping hands the list over without copying and leaves the record empty, so each address is
    // returned by one call only.
    out.swap(state().opened);
    return out;
}

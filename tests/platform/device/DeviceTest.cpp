// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace {

// Checks how Device turns a locale into a language name and a culture name, picks that locale from
// the environment, reports reachability and platform, and decides which addresses to open. The
// overrides, the URL opener and the list of opened addresses are class-level state, and the
// environment belongs to the whole process. The tests therefore put back what they change, in
// TearDown or by passing nullopt, so that one test cannot colour the next.
TEST(DeviceLocale, LanguageNameAndCultureFromALocale) {
    struct Case {
        const char* locale;
        const char* language;
        const char* culture;
    } cases[] = {
        {"ms_MY.UTF-8", "Malay", "ms-MY"},
        {"fil_PH", "Filipino", "fil-PH"},
        {"fil", "Filipino", "fil"},
        {"tl_PH.UTF-8", "Filipino", "tl-PH"},
        {"en_US.UTF-8", "English", "en-US"},
        {"en_GB.ISO-8859-1@euro", "English", "en-GB"},
        {"de-AT", "German", "de-AT"},
        {"ms", "Malay", "ms"},
        {"C", "English", ""},
        {"C.UTF-8", "English", ""},
        {"POSIX", "English", ""},
        {"", "English", ""},
        {"zh_TW.UTF-8", "ChineseTraditional", "zh-TW"},
        {"zh_Hans_CN", "ChineseSimplified", "zh-Hans-CN"},
        {"xx_YY", "Unknown", "xx-YY"},
        {"!!", "Unknown", ""},
    };
    // The culture drops everything from the first '.' or '@' and turns '_' into '-', so
    // "en_GB.ISO-8859-1@euro" becomes "en-GB". The two answers are independent: "tl_PH" is named
    // Filipino but keeps "tl-PH", and "xx_YY" has an unknown language but still a culture.
    for (auto& c : cases) {
        EXPECT_EQ(Device::SystemLanguageOf(c.locale), c.language) << c.locale;
        EXPECT_EQ(Device::CultureNameOf(c.locale), c.culture) << c.locale;
    }
}

// Puts the four locale variables as given (null unsets) and restores them afterwards.
class LocaleEnvironment : public ::testing::Test {
  protected:
    // Listed from the strongest to the weakest, the order of precedence the test below walks
    // through.
    static constexpr const char* kNames[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            const char* v = std::getenv(kNames[i]);
            // The text is copied because a later setenv or unsetenv may invalidate getenv's
            // pointer. An empty optional means the variable was unset, which is kept apart from
            // set but empty.
            saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
        }
    }
    void TearDown() override {
        for (int i = 0; i < 4; ++i) set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    void put(const char* language, const char* all, const char* messages, const char* lang) {
        set("LANGUAGE", language);
        set("LC_ALL", all);
        set("LC_MESSAGES", messages);
        set("LANG", lang);
    }
    static void set(const char* name, const char* v) {
        if (v) {
            // The 1 asks setenv to overwrite; with 0 an existing value would stay.
            setenv(name, v, 1);
        } else {
            unsetenv(name);
        }
    }
    std::optional<std::string> saved_[4];
};

TEST_F(LocaleEnvironment, TheFirstSetVariableWinsInOrder) {
    put(nullptr, nullptr, nullptr, "ms_MY.UTF-8");
    EXPECT_EQ(Device::systemLanguage(), "Malay");
    EXPECT_EQ(Device::cultureName(), "ms-MY");
    // From here a stronger variable is added at each step while the weaker ones stay set, so the
    // change in the answer shows which one wins.
    put(nullptr, nullptr, "fil_PH", "ms_MY.UTF-8");
    EXPECT_EQ(Device::cultureName(), "fil-PH");
    put(nullptr, "en_US.UTF-8", "fil_PH", "ms_MY.UTF-8");
    EXPECT_EQ(Device::systemLanguage(), "English");
    // LANGUAGE is a list; its first entry counts, and an empty one is skipped.
    put(":ms:en", "en_US.UTF-8", nullptr, nullptr);
    EXPECT_EQ(Device::LocaleFromEnvironment(), "ms");
    // Variables that are set but empty count as unset, and with no locale left the language falls
    // back to English with no culture.
    put("", "", "", "");
    EXPECT_EQ(Device::LocaleFromEnvironment(), "");
    EXPECT_EQ(Device::systemLanguage(), "English");
    EXPECT_EQ(Device::cultureName(), "");
}

TEST(DeviceReachability, TheOverrideWinsUntilItIsLifted) {
    Device::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Device::reachability(), NetworkReachability::NotReachable);
    Device::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Device::reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    // Passing nullopt lifts the override; left in place, it would answer for the real check below
    // and in later tests.
    Device::SetReachabilityOverride(std::nullopt);
    // The real check answers one of the two states a desktop can be in.
    auto real = Device::reachability();
    EXPECT_TRUE(real == NetworkReachability::NotReachable ||
                real == NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(DevicePlatform, TheBuildsPlatformUnlessOverridden) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Android compilers define __linux__ too, hence the second half of the guard.
    EXPECT_EQ(Device::platform(), RuntimePlatform::LinuxPlayer);
#endif
    Device::SetPlatformOverride(RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(Device::platform(), RuntimePlatform::IPhonePlayer);
    EXPECT_STREQ(Device::PlatformName(Device::platform()), "IPhonePlayer");
    Device::SetPlatformOverride(std::nullopt);
}

// Gives each URL test an opener that accepts what it is handed and notes it, next to Device's own
// record of opened addresses.
class DeviceUrls : public ::testing::Test {
  protected:
    void SetUp() override {
        // Taking the list empties it, so addresses left by an earlier test do not show up in this
        // one.
        Device::TakeOpenedUrls();
        Device::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The opener captures this fixture, so it must be gone before the fixture is destroyed.
        Device::SetUrlOpener(nullptr);
        Device::TakeOpenedUrls();
    }
    std::vector<std::string> opened;
    LogCapture log;
};

TEST_F(DeviceUrls, OnlyHttpAndHttpsAddressesReachTheOpener) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/terms?lang=ms#top", true},
        {"https://user@example.com:8443/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {" https://example.com", false},
        {"https://example.com/\x7f", false},
        {"https://ex\xc3\xa4mple.com/", false},      // UTF-8 letters: the opener may punycode them
        {"https://example.com/\xff\xfe", false},     // not even UTF-8
        {"https://example.com/%C3%A4?q=%FF", true},  // escaped bytes are plain ASCII
        {"example.com", false},
        {"", false},
    };
    std::vector<std::string> expected;
    for (auto& c : cases) {
        EXPECT_EQ(Device::OpenURL(c.url), c.opens) << c.url;
        if (c.opens) expected.push_back(c.url);
    }
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(Device::TakeOpenedUrls(), expected);
    // Each refused address logs one warning: 19 cases less 5 accepted leaves 14.
    EXPECT_EQ(log.count(LogLevel::Warning), static_cast<int>(std::size(cases) - expected.size()));
}

TEST_F(DeviceUrls, WithoutAnOpenerTheAddressIsLoggedAndRecorded) {
    Device::SetUrlOpener(nullptr);
    // Having no opener is not a failure: the call still answers true, and the address can be found
    // in the log and the record.
    EXPECT_TRUE(Device::OpenURL("https://example.com/privacy"));
    EXPECT_TRUE(log.contains(LogLevel::Info, "https://example.com/privacy"));
    EXPECT_EQ(Device::TakeOpenedUrls(), std::vector<std::string>{"https://example.com/privacy"});
}

TEST_F(DeviceUrls, AFailingOpenerIsAWarning) {
    Device::SetUrlOpener([](const std::string&) { return false; });
    // The address passes the checks, so both the false result and the warning come from the
    // opener's own answer.
    EXPECT_FALSE(Device::OpenURL("https://example.com"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "example.com"));
}

}  // namespace

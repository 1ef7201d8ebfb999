// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "support/WorldFixture.h"
#include "ui/GameSettings.h"

// Checks which privacy addresses are accepted, what is kept after a refusal, and that opening
// passes the address on to Device. The settings and the list of opened addresses are static and
// outlive a single test, so the fixture clears both before each test and resets the settings again
// afterwards.
class GameSettingsTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GameSettings::Reset();
        // Drops addresses left by earlier tests, since the opening test compares the whole list.
        Device::TakeOpenedUrls();
    }
    void TearDown() override {
        GameSettings::Reset();
        WorldFixture::TearDown();
    }
};

TEST_F(GameSettingsTest, TheDefaultIsAWebAddress) {
    EXPECT_EQ(GameSettings::PrivacyUrl(), GameSettings::kDefaultPrivacyUrl);
    EXPECT_TRUE(Device::IsOpenableUrl(GameSettings::PrivacyUrl()));
}

TEST_F(GameSettingsTest, OnlyHttpAndHttpsAddressesAreTaken) {
    struct Case {
        const char* url;
        bool taken;
    };
    for (Case c :
         {Case{"https://studio.example.org/privacy", true}, Case{"http://example.net/p", true},
          Case{"HTTPS://EXAMPLE.COM/P", true}, Case{"file:///etc/passwd", false},
          Case{"javascript:alert(1)", false}, Case{"ftp://example.com/p", false},
          Case{"https://exa mple.com/", false}, Case{"", false}, Case{"example.com", false}}) {
        // Back to the default for each case, so a refused address is compared with the default and
        // not with the one accepted before it. An accepted address is kept as typed, capitals
        // included.
        GameSettings::Reset();
        EXPECT_EQ(GameSettings::SetPrivacyUrl(c.url), c.taken) << c.url;
        EXPECT_EQ(GameSettings::PrivacyUrl(),
                  c.taken ? std::string(c.url) : GameSettings::kDefaultPrivacyUrl)
            << c.url;
    }
    EXPECT_TRUE(log.contains(LogLevel::Warning, "only http and https"));
}

TEST_F(GameSettingsTest, OpeningHandsTheAddressToTheDevice) {
    GameSettings::SetPrivacyUrl("https://studio.example.org/privacy");
    GameSettings::OpenPrivacy();
    EXPECT_EQ(Device::TakeOpenedUrls(),
              (std::vector<std::string>{"https://studio.example.org/privacy"}));
}

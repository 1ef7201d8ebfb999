// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "localisation/LocaleFixture.h"
#include "localisation/i18n.h"
#include "localisation/localizeSprite.h"
#include "platform/core/World.h"
#include "platform/scene/Json.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

// Checks that an image shows the sprite belonging to the current language. Each test builds an
// image from a template with a list of sprite paths, one per language column, and compares the
// path shown before and after a language change. The image starts on a sprite outside that list,
// which tells an image left alone from one that was set.
class localizeSpriteTest : public LocaleFixture {
  protected:
    void SetUp() override {
        LocaleFixture::SetUp();
        writeTable(kTable);
        // Only the PNG header is read when a sprite loads; its path is what matters here.
        const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01", 24);
        // "old" is the starting sprite; the others are the entries for the three language columns.
        for (const char* n : {"en", "ms", "fil", "old"})
            writeAsset(std::string("S/") + n + ".png", png);
    }
    // TotalSprite stays 3 however many entries are passed, so the short and empty lists below also
    // disagree with it.
    Image* flag(const Json& sprites) {
        Prefab p("test-flag",
                 Json{{"name", "Flag"},
                      {"components",
                       {{{"type", "Image"}, {"sprite", "S/old"}},
                        {{"type", "localizeSprite"}, {"TotalSprite", 3}, {"key", sprites}}}}});
        return world().Instantiate(p)->GetComponent<Image>();
    }
    // An image without a sprite reads as "none" instead of dereferencing null.
    static std::string shown(Image* img) { return img->sprite ? img->sprite->path() : "none"; }
};

TEST_F(localizeSpriteTest, ShowsTheEntryOfTheLanguageColumn) {
    store().SetString("lang", "malay");
    Image* img = flag({"S/en", "S/ms", "S/fil"});
    EXPECT_EQ(shown(img), "S/ms");
    // Index 2 now picks the third entry, and the image follows within the call.
    i18n::setLanguage("filipino");
    EXPECT_EQ(shown(img), "S/fil");
    i18n::setLanguage("english");
    EXPECT_EQ(shown(img), "S/en");
}

TEST_F(localizeSpriteTest, IndexBeyondTheEntriesUsesEntryZero) {
    store().SetString("lang", "malay");
    // Malay is index 1 but the list has one entry, so entry 0 is used.
    Image* img = flag({"S/en"});
    EXPECT_EQ(shown(img), "S/en");
}

TEST_F(localizeSpriteTest, UnsetEntryOrNoEntriesLeaveTheImage) {
    store().SetString("lang", "malay");
    Image* img = flag({"S/en", nullptr, "S/fil"});
    EXPECT_EQ(shown(img), "S/old");
    i18n::setLanguage("filipino");
    EXPECT_EQ(shown(img), "S/fil");
    // The null entry keeps whatever is showing, now S/fil; it does not bring back the starting
    // sprite.
    i18n::setLanguage("malay");
    EXPECT_EQ(shown(img), "S/fil");

    Image* none = flag(Json::array());
    EXPECT_EQ(shown(none), "S/old");
    // Index 0 does not exist either in an empty list, so the fallback to entry 0 has nothing to
    // show.
    i18n::setLanguage("english");
    EXPECT_EQ(shown(none), "S/old");
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0);
}

TEST_F(localizeSpriteTest, TestLocalizeShowsTheGivenSprite) {
    Image* img = flag({"S/en"});
    // Built directly and in no entry list, so it can reach the image only through the call below.
    auto s = std::make_shared<Sprite>("S/other");
    img->gameObject()->GetComponent<localizeSprite>()->TestLocalize(s);
    EXPECT_EQ(shown(img), "S/other");
}

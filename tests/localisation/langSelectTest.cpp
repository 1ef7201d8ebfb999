// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "localisation/LocaleFixture.h"
#include "localisation/i18n.h"
#include "localisation/langSelect.h"
#include "platform/core/World.h"
#include "platform/scene/Json.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"

// Checks the language picker: a dropdown filled from the table's "language" row, whose selection
// switches the game's language. Creating the picker from a template settles the language if that
// has not happened yet, so the table and the stored choice are written beforehand. Setting the
// dropdown's value then stands in for the player's pick, and the effects are read from the store,
// the labels and the log.
class langSelectTest : public LocaleFixture {
  protected:
    // The caption names the child object whose Text shows the selected option. The options are
    // filled by the time this returns, so tests can read them without stepping a frame.
    Dropdown* picker() {
        Prefab p("test-picker",
                 Json{{"name", "Picker"},
                      {"components",
                       {{{"type", "Dropdown"}, {"caption", "@Caption"}}, {{"type", "langSelect"}}}},
                      {"children", {{{"name", "Caption"}, {"components", {{{"type", "Text"}}}}}}}});
        return world().Instantiate(p)->GetComponent<Dropdown>();
    }
    Text* label(const std::string& key) {
        Prefab p("test-label",
                 Json{{"name", "L"},
                      {"components", {{{"type", "Text"}}, {{"type", "localize"}, {"key", key}}}}});
        return world().Instantiate(p)->GetComponent<Text>();
    }
};

TEST_F(langSelectTest, OffersTheLanguagesAndPreSelectsTheCurrentOne) {
    writeTable(kTable);
    store().SetString("lang", "malay");
    Dropdown* dd = picker();
    // One option per language column, in column order; the row's key and desc fields are left out.
    EXPECT_EQ(dd->options(), (std::vector<std::string>{"English", "Bahasa Melayu", "Filipino"}));
    EXPECT_EQ(dd->value(), 1);
    EXPECT_EQ(dd->captionText->text, "Bahasa Melayu");
    EXPECT_EQ(log.count(LogLevel::Info), 1);  // the start-up "set lang:" alone
}

TEST_F(langSelectTest, PickingSetsStoresLogsAndReRenders) {
    writeTable(kTable);
    Text* a = label("hello");
    Text* b = label("title");
    Dropdown* dd = picker();
    EXPECT_EQ(dd->value(), 0);
    // Drops the line logged at start-up, so that exactly the two lines of the pick remain.
    log.clear();
    // Option 2 is the third language column, filipino. The change takes effect within this call,
    // labels included.
    dd->setValue(2);
    EXPECT_EQ(i18n::getLanguage(), "filipino");
    EXPECT_EQ(store().GetString("lang", ""), "filipino");
    EXPECT_EQ(a->text, "Kumusta");
    EXPECT_EQ(b->text, "Pamagat");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "Select:Filipino");
    EXPECT_EQ(log.lines()[1].text, "set lang:filipino");
}

TEST_F(langSelectTest, WithoutDescColumnTheFirstLanguageIsColumnOne) {
    writeTable("key,english,malay\r\nlanguage,English,Bahasa Melayu\r\nhello,Hello,Helo");
    Dropdown* dd = picker();
    ASSERT_EQ(dd->options().size(), 2u);
    // Languages start at column 1 here, so option 1 is column 2. An offset fixed for tables with
    // desc would land on column 3, past the header.
    dd->setValue(1);
    EXPECT_EQ(store().GetString("lang", ""), "malay");
}

TEST_F(langSelectTest, LanguageWithoutAColumnPreSelectsTheFirstOption) {
    writeTable(kTable);
    // The choice is settled first, so that building the picker does not replace the name set
    // below.
    i18n::initLocale();
    i18n::language = "klingon";
    Dropdown* dd = picker();
    EXPECT_EQ(dd->value(), 0);
    EXPECT_EQ(i18n::language, "klingon");  // building the picker changed nothing
}

TEST_F(langSelectTest, OptionBeyondTheHeaderOnlyLogs) {
    // The language row has four fields under a header of three. Options come from the row, so
    // "Extra" is offered although no column carries its name.
    writeTable("key,english,malay\r\nlanguage,English,Bahasa Melayu,Extra");
    Dropdown* dd = picker();
    ASSERT_EQ(dd->options().size(), 3u);
    log.clear();
    // Option 2 would be column 3, but the header ends at column 2: the pick is logged and nothing
    // is set or stored.
    dd->setValue(2);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Select:Extra"));
    EXPECT_FALSE(log.contains(LogLevel::Info, "set lang:"));
    EXPECT_FALSE(store().HasKey("lang"));
}

TEST_F(langSelectTest, EmptyDisplayNamesAreNotOffered) {
    // The malay field is empty, so two options remain for three language columns.
    writeTable("key,english,malay,filipino\r\nlanguage,English,,Filipino");
    Dropdown* dd = picker();
    EXPECT_EQ(dd->options(), (std::vector<std::string>{"English", "Filipino"}));
}

TEST_F(langSelectTest, WithoutADropdownNothingHappens) {
    writeTable(kTable);
    Prefab p("test", Json{{"name", "P"}, {"components", {{{"type", "langSelect"}}}}});
    world().Instantiate(p);
    // Choosing a language logs "set lang:", so an empty log also shows that no choice was made.
    EXPECT_EQ(log.lines().size(), 0u);  // not even the language is chosen
}

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>

#include "localisation/CSVReader.h"
#include "localisation/LocaleFixture.h"
#include "localisation/i18n.h"
#include "localisation/langs.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/scene/Json.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Text.h"

// The shipped table, from the assets folder CTest names (or the source tree's).
class langsTest : public LocaleFixture {
  protected:
    // The assets root is set after the base set-up, so the shipped table is what the first lookup
    // loads. An environment variable that is present but empty counts as not set.
    void SetUp() override {
        LocaleFixture::SetUp();
        const char* env = std::getenv("CLUSTERPOP_ASSETS");
        Resources::SetRoot(env && *env ? std::filesystem::path(env)
                                       : std::filesystem::path(CLUSTERPOP_SOURCE_DIR) / "assets");
    }
    // The default root is restored last, so later tests do not start on this fixture's folder.
    void TearDown() override {
        LocaleFixture::TearDown();
        Resources::SetRoot(Resources::DefaultRoot());
    }
};

namespace {
// A multiset keeps repeats but ignores order: a translation may move %p2 in front of %p1, but it
// may not drop one or use it twice when english does not.
std::multiset<std::string> markers(const std::string& s) {
    std::multiset<std::string> out;
    // The optional digit is taken greedily, so "%p1" counts as itself and not as a bare "%p".
    // Being static, the expression is compiled once for the many calls below.
    static const std::regex re("%p[123]?");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}
}  // namespace

TEST_F(langsTest, ShippedTableHasEveryTextInAllThreeLanguages) {
    // Besides returning the rows, reading fills the static header and language lists that the next
    // checks use.
    CSVReader::Table table = CSVReader::ReadDict("langs");
    EXPECT_EQ(log.count(LogLevel::Error), 0);  // no duplicate keys, table found
    EXPECT_EQ(CSVReader::header,
              (std::vector<std::string>{"key", "desc", "english", "malay", "filipino"}));
    // Has to stop the test on failure, since the lines below index the list and step two past its
    // beginning.
    ASSERT_EQ(CSVReader::language.size(), 5u);
    EXPECT_EQ(CSVReader::language[0], "language");
    // The first two fields belong to key and desc, so the display names start at the third.
    EXPECT_EQ(std::vector<std::string>(CSVReader::language.begin() + 2, CSVReader::language.end()),
              (std::vector<std::string>{"English", "Bahasa Melayu", "Filipino"}));
    int rows = 0;
    for (auto& [key, row] : table) {
        // Neither is a text, and counting them would loosen the lower bound on rows at the end.
        if (key == "key" || key.empty()) continue;  // the header row; the line after the last
        ++rows;
        // The table's own key is compared with the key field as written in the row; a difference
        // points at capitals in the file.
        EXPECT_EQ(key, row.at("key")) << "keys are written in lower case";
        for (const char* lang : {"english", "malay", "filipino"}) {
            // Stops the test before at(), which would throw on a missing column.
            ASSERT_TRUE(row.count(lang)) << key << " has no " << lang << " column";
            EXPECT_FALSE(row.at(lang).empty()) << key << " has no " << lang << " text";
            // English is the reference: if it holds %p1 and %p2, a translation with only %p1
            // fails. For english itself this holds trivially.
            EXPECT_EQ(markers(row.at(lang)), markers(row.at("english")))
                << key << ": " << lang << " fills other parameters than english";
        }
    }
    // The keys the screens' templates use.
    for (const char* key : {"5",
                            "language",
                            "loading",
                            "play",
                            "settings",
                            "level",
                            "goal",
                            "score",
                            "paused",
                            "restart",
                            "continue",
                            "main_menu",
                            "music",
                            "vibration",
                            "language_label",
                            "privacy",
                            "terms",
                            "close",
                            "how_to_play",
                            "guide_tap",
                            "guide_score",
                            "guide_end",
                            "guide_bomb",
                            "guide_refresh",
                            "guide_lightning",
                            "guide_clearall",
                            "good",
                            "great",
                            "excellent",
                            "level_complete",
                            "balls_left",
                            "bonus",
                            "next_level",
                            "out_of_moves",
                            "revive_offer",
                            "revive",
                            "skip",
                            "game_over",
                            "target_score",
                            "your_score",
                            "play_again",
                            "ok",
                            "cancel",
                            "notice"})
        EXPECT_TRUE(table.count(key)) << "missing key " << key;
    // 44 is the length of the key list above. More rows are fine, as the table also holds keys not
    // listed there, such as level_n.
    EXPECT_GE(rows, 44);
}

TEST_F(langsTest, LabelRendersInMalayWhenThatIsTheStoredChoice) {
    // Stored before the label exists, because creating the label settles the language.
    store().SetString("lang", "malay");
    Prefab p("test-label",
             Json{{"name", "L"},
                  {"components", {{{"type", "Text"}}, {{"type", "localize"}, {"key", "5"}}}}});
    Text* t = world().Instantiate(p)->GetComponent<Text>();
    EXPECT_EQ(t->text, "Tiada sambungan rangkaian. Sila semak sambungan anda dan cuba lagi.");
    EXPECT_EQ(i18n::t("play"), "Main");
    // The parameter goes through the shipped text's marker, so this fails if the Malay row loses
    // it.
    EXPECT_EQ(i18n::t("level_n", "7"), "Tahap 7");
    // Malay is column 3 of the shipped header; without key and desc that is index 1.
    EXPECT_EQ(i18n::getLanguageIdx(), 1);
}

TEST_F(langsTest, ReloadReadsTheTableAgain) {
    langs::Init();
    EXPECT_EQ(langs::TestGet("filipino", "close"), "Isara");
    // From here on the root is a temporary folder, while the shipped table stays in memory.
    auto root = tempAssets();
    writeAsset("langs.csv", "key,english\r\nclose,Shut");
    langs::Init();  // loaded already: unchanged
    EXPECT_EQ(langs::TestGet("english", "close"), "Close");
    // The new table replaces the old one and is not merged into it: the filipino column is gone,
    // so its text is empty afterwards.
    langs::Reload();
    EXPECT_EQ(langs::TestGet("english", "close"), "Shut");
    EXPECT_EQ(langs::TestGet("filipino", "close"), "");
}

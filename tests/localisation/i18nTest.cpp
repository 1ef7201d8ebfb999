// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "localisation/CSVReader.h"
#include "localisation/LocaleFixture.h"
#include "localisation/i18n.h"
#include "localisation/langs.h"

// Checks how a language is picked and how texts are looked up in it, against small tables the
// tests write as langs.csv. A test sets up the store or the device locale first and then calls
// into i18n, because the first lookup loads the table and settles the language. The choice and the
// loaded table live in static state that outlasts a call, so tests that run several cases reset it
// between them. The world's log is read as evidence of how often a choice or a complaint was made.
class i18nTest : public LocaleFixture {
  protected:
    // The search is held to position 0, so this is a prefix test: a line that merely mentions the
    // words further on is not counted.
    int setLangLines() const {
        int n = 0;
        for (auto& l : log.lines())
            if (l.level == LogLevel::Info && l.text.rfind("set lang:", 0) == 0) ++n;
        return n;
    }
};

TEST_F(i18nTest, LanguageIndexCountsLanguageColumnsWithOrWithoutDesc) {
    // With desc, english sits in column 2, without it in column 1, yet its language index has to
    // be 0 both times.
    for (const char* header : {"key,desc,english,malay,filipino", "key,english,malay,filipino"}) {
        // Both resets are needed: langs::Init leaves a loaded table alone, so the second header
        // would otherwise not be read.
        i18n::ResetForTests();
        langs::ResetForTests();
        writeTable(std::string(header) + "\r\nhello,x,y,z,w");
        langs::Init();
        i18n::initLocale();
        // An unknown language shares index 0 with the first language column, so 0 alone does not
        // prove a match.
        const std::pair<const char*, int> cases[] = {
            {"english", 0}, {"malay", 1}, {"filipino", 2}, {"klingon", 0}};
        for (auto& [lang, idx] : cases) {
            // Written straight into the field, which bypasses matching and lets a name without a
            // column through.
            i18n::language = lang;
            EXPECT_EQ(i18n::getLanguageIdx(), idx) << header << " / " << lang;
        }
    }
}

TEST_F(i18nTest, StoredChoiceComesFirstThenTheCultureRule) {
    // A stored value matches a language column whatever its case. Failing that the device locale
    // decides, and english is the last resort: "xx" on "ms_BN.UTF-8" gives malay, "xx" on "C"
    // gives english.
    struct Case {
        const char* stored;
        const char* locale;
        const char* want;
    } cases[] = {
        {"Malay", "en_US.UTF-8", "malay"},
        {"MALAY", "en_US.UTF-8", "malay"},
        {"filipino", "ms_MY.UTF-8", "filipino"},
        {"en-US", "ms_MY.UTF-8", "malay"},  // en_us matches no column: culture ms-MY
        {"en-US", "de_DE.UTF-8", "english"},
        {"xx", "fil", "filipino"},
        {"xx", "fil_PH.UTF-8", "filipino"},  // reported as the tag fil-PH
        {"xx", "ms_BN.UTF-8", "malay"},
        {"xx", "ms.UTF-8", "english"},  // only the two Malay regions are named
        {"xx", "C", "english"},
        // The key and description columns are not languages: the culture decides.
        {"desc", "ms_MY.UTF-8", "malay"},
        {"DESC", "en_US.UTF-8", "english"},
        {"key", "fil_PH.UTF-8", "filipino"},
    };
    writeTable(kTable);
    for (auto& c : cases) {
        // The choice is made once per reset, so without this the first case's language would stay
        // for the rest.
        i18n::ResetForTests();
        store().SetString("lang", c.stored);
        setLocale(c.locale);
        // Drops the earlier cases' lines, so that the counts below belong to this case alone.
        log.clear();
        i18n::initLocale();
        EXPECT_EQ(i18n::getLanguage(), c.want) << c.stored << " on " << c.locale;
        // A stored language the game does not have is said once, with what is used instead.
        std::string lower = c.stored;
        // The cast matters: tolower is undefined for a negative char other than EOF.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const bool known = lower == "english" || lower == "malay" || lower == "filipino";
        // Adds one per exact match. The message quotes the stored spelling unchanged but names the
        // resolved language, so "DESC" on an English device ends in "using english".
        int warned = 0;
        for (auto& l : log.lines())
            warned += l.level == LogLevel::Warning &&
                      l.text == std::string("stored language '") + c.stored +
                                    "' is not one of the game's languages; using " + c.want;
        EXPECT_EQ(warned, known ? 0 : 1) << c.stored << " on " << c.locale;
        // Two further lookups after the choice; the total below shows that they add no warning.
        i18n::t("hello");
        i18n::getLanguageIdx();
        EXPECT_EQ(log.count(LogLevel::Warning), known ? 0 : 1) << "once, not on every lookup";
    }
}

TEST_F(i18nTest, WithoutAStoredChoiceTheSystemLanguageDecides) {
    writeTable(kTable);
    // Both fil and tl lead to filipino, and a locale with no matching column, such as de_DE, ends
    // at english.
    const std::pair<const char*, const char*> cases[] = {
        {"en_GB.UTF-8", "english"},  {"ms_MY.UTF-8", "malay"},   {"fil_PH.UTF-8", "filipino"},
        {"tl_PH.UTF-8", "filipino"}, {"de_DE.UTF-8", "english"}, {"C", "english"},
    };
    for (auto& [locale, want] : cases) {
        i18n::ResetForTests();
        setLocale(locale);
        i18n::initLocale();
        EXPECT_EQ(i18n::getLanguage(), want) << locale;
    }
    EXPECT_FALSE(store().HasKey("lang"));  // choosing at start-up stores nothing

    // A configured language is used when nothing is stored.
    i18n::ResetForTests();
    // This device alone would give english, so filipino can come only from the argument, which
    // also shows that its case is ignored.
    setLocale("en_US.UTF-8");
    i18n::initLocale("Filipino");
    EXPECT_EQ(i18n::getLanguage(), "filipino");
}

TEST_F(i18nTest, SystemLanguageWithoutAColumnFallsBackToTheCulture) {
    writeTable(kTable);
    // initSysLanguage is called directly here, not through initLocale, so the table is loaded by
    // hand first.
    langs::Init();
    setLocale("ms_MY.UTF-8");
    i18n::initSysLanguage("Klingon");
    EXPECT_EQ(i18n::language, "malay");
    // Only while no language is set.
    i18n::initSysLanguage("English");
    EXPECT_EQ(i18n::language, "malay");
    // An unknown name falls through to the culture, but an empty one chooses nothing, even on this
    // Malay device.
    i18n::language.clear();
    i18n::initSysLanguage("");
    EXPECT_EQ(i18n::language, "");
}

TEST_F(i18nTest, SetLanguageStoresTheResolvedCode) {
    writeTable(kTable);
    i18n::initLocale();
    // What is stored is the column's name, not the argument's spelling.
    i18n::setLanguage("MALAY");
    EXPECT_EQ(store().GetString("lang", ""), "malay");
    EXPECT_TRUE(log.contains(LogLevel::Info, "set lang:malay"));
    // The locale is read again when setLanguage cannot match its argument, so this late change
    // decides what "xx" becomes.
    setLocale("fil");
    i18n::setLanguage("xx");
    EXPECT_EQ(store().GetString("lang", ""), "filipino");
    EXPECT_EQ(i18n::t("hello"), "Kumusta");
    // _setLanguage alone does not store.
    EXPECT_EQ(i18n::_setLanguage("English"), "english");
    EXPECT_EQ(store().GetString("lang", ""), "filipino");
}

TEST_F(i18nTest, LookupIsExactAndFallsBackToTheKey) {
    writeTable(kTable);
    // Must come before the first t(), which settles the language.
    store().SetString("lang", "malay");
    EXPECT_EQ(i18n::t("hello"), "Helo");
    EXPECT_EQ(i18n::t("missing"), "missing");
    // The malay text would be "Tajuk", so getting "Title" back means that the key was not found.
    EXPECT_EQ(i18n::t("Title"), "Title");  // keys are not lower-cased on lookup
    EXPECT_EQ(i18n::t("title"), "Tajuk");
    EXPECT_EQ(i18n::t("only_en"), "only_en");  // empty text in this language
    EXPECT_EQ(i18n::t("language"), "Bahasa Melayu");
    EXPECT_EQ(i18n::test("filipino", "hello"), "Kumusta");
    EXPECT_EQ(i18n::test("Filipino", "hello"), "hello");  // the column name is used as given
    EXPECT_EQ(i18n::test("english", "of", "3", "10"), "3 of 10");
    EXPECT_EQ(i18n::t("of", "3", "10"), "3 daripada 10");
    // langs reports a missing key as empty text; turning that into the key is done in i18n.
    EXPECT_EQ(langs::Get("missing"), "");
    EXPECT_EQ(langs::TestGet("english", "only_en"), "Only English");
    auto row = langs::Instance().GetDict("hello");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->at("desc"), "greeting");
    EXPECT_FALSE(langs::Instance().GetDict("nope").has_value());
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0);
}

TEST_F(i18nTest, ParameterMarkers) {
    // The template s is filled from p1 to p3. Bare markers are filled in order, so "%p and %p"
    // with 3 and 10 gives "3 and 10". A lone parameter fills them all: "%p/%p1/%p" with "a" gives
    // "a/a/a". When the parameters are all empty the text is left as it is.
    struct Case {
        const char *s, *p1, *p2, *p3, *want;
    } cases[] = {
        {"%p1 of %p2", "3", "10", "", "3 of 10"},
        {"%p and %p", "3", "10", "", "3 and 10"},
        {"%p1/%p1", "a", "", "", "a/a"},
        {"%p/%p1/%p", "a", "", "", "a/a/a"},
        {"%p1-%p1", "a", "b", "", "a-a1"},
        {"%p1 %p2 %p3", "x", "y", "z", "x y z"},
        {"%p %p %p", "x", "y", "z", "x y z"},
        {"%p3 %p2 %p1", "x", "y", "z", "z y x"},
        {"[%p1][%p2]", "", "b", "", "[][b]"},  // an empty parameter still fills its marker
        {"[%p1][%p2][%p3]", "a", "", "c", "[a][][c]"},
        {"%p1 stays", "", "", "", "%p1 stays"},
        {"100%p1", "5", "", "", "1005"},
    };
    for (auto& c : cases) EXPECT_EQ(i18n::_opt(c.s, "k", c.p1, c.p2, c.p3), c.want) << c.s;
    // Empty text gives the key even when a parameter is passed.
    EXPECT_EQ(i18n::_opt("", "the_key", "1"), "the_key");
}

TEST_F(i18nTest, NothingIsChosenUntilFirstNeedAndThenOnce) {
    writeTable(kTable);
    // Reading the language is not a need: it reports the default without making a choice.
    EXPECT_EQ(i18n::getLanguage(), "english");
    EXPECT_EQ(setLangLines(), 0);
    EXPECT_TRUE(CSVReader::header.empty());  // the table is not even loaded

    // Changed after getLanguage but before the first t(), so a Malay text proves that nothing had
    // been settled yet.
    setLocale("ms_MY.UTF-8");
    EXPECT_EQ(i18n::t("hello"), "Helo");
    EXPECT_EQ(i18n::t("title"), "Tajuk");
    EXPECT_EQ(setLangLines(), 1);

    // Later changes to the store or the device do not re-run the choice.
    store().SetString("lang", "filipino");
    setLocale("en_US.UTF-8");
    // An explicit call is no exception: index 1 is still malay.
    i18n::initLocale();
    EXPECT_EQ(i18n::getLanguageIdx(), 1);
    EXPECT_EQ(setLangLines(), 1);
}

TEST_F(i18nTest, MissingTableIsReportedOnceAndLookupsGiveKeys) {
    tempAssets();  // an assets root without langs.csv
    // This first lookup tries to load the table and logs the error; the calls after it must not
    // log another.
    EXPECT_EQ(i18n::t("hello"), "hello");
    EXPECT_EQ(i18n::t("title", "1"), "title");
    EXPECT_EQ(i18n::getLanguage(), "english");
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "langs"));
}

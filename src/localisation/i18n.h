// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"

class localizeBase;

// Text lookup in the current language. The language is chosen once per run on first need:
// the player's stored choice ("lang" in the settings store), else the device's system
// language, else its culture. Localised components register here and are re-rendered, at
// once, whenever the language is set.
//
// Texts may hold parameter markers: "%p1", "%p2", "%p3" by number, or bare "%p" filled in
// parameter order.
class i18n {
  public:
    static i18n& Instance();

    // Current language code: a lower-case column name of the table, or "english", "malay" or
    // "filipino" from the culture fallback. Empty until chosen.
    static std::string language;

    // Text of `key` in the current language with the parameters filled in; the key itself when
    // the table has no text for it.
    static std::string t(const std::string& key, const std::string& p1 = "",
                         const std::string& p2 = "", const std::string& p3 = "");
    // The same for the column named `lang` (used as given).
    static std::string test(const std::string& lang, const std::string& key,
                            const std::string& p1 = "", const std::string& p2 = "",
                            const std::string& p3 = "");

    // Chooses the start-up language; runs once per program run.
    static void initLocale(const std::string& configCurLang = "");
    // Sets the language from a system language name ("English") if none is set yet.
    static void initSysLanguage(const std::string& lang);
    // Sets the language and stores the resolved code as the player's choice.
    static void setLanguage(const std::string& lang);
    // Resolves `lang` ("Malay", "en-US", ...) to a code, sets it, re-renders every registered
    // component and logs "set lang:<code>". Returns the code.
    static std::string _setLanguage(const std::string& lang);
    // The current code, "english" while none is chosen.
    static std::string getLanguage();
    // Position of the current language among the table's language columns, from 0; 0 when
    // it has no column.
    static int getLanguageIdx();

    static void updateLocalized();
    static void regUpdate(localizeBase* script);
    static void unregAll();

    // Fills the markers of `s`; the key itself when `s` is empty.
    static std::string _opt(const std::string& s, const std::string& key,
                            const std::string& p1 = "", const std::string& p2 = "",
                            const std::string& p3 = "");

    // Forgets the chosen language, the "initialised" flag and the registry. All three are
    // class-level and live for the whole run; tests, and an app that builds a new world, need
    // the next lookup to choose again rather than inherit stale components and a stale choice.
    static void ResetForTests();

  private:
    static bool inited;
    static std::vector<Ref<localizeBase>> localized;
};

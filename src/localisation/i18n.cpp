// SPDX-License-Identifier: MIT
#include "localisation/i18n.h"

#include <algorithm>

#include "localisation/CSVReader.h"
#include "localisation/langs.h"
#include "localisation/localizeBase.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/device/Device.h"
#include "platform/store/Settings.h"

CP_REGISTER_RESET(i18n, &i18n::ResetForTests);

std::string i18n::language;
bool i18n::inited = false;
std::vector<Ref<localizeBase>> i18n::localized;

namespace {
std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

void replaceFirst(std::string& s, const std::string& what, const std::string& with) {
    size_t at = s.find(what);
    if (at != std::string::npos) s.replace(at, what.size(), with);
}

// Searching resumes after the inserted text, so a value that itself contains the marker is not
// expanded again and the loop ends.
void replaceAll(std::string& s, const std::string& what, const std::string& with) {
    size_t at = 0;
    while ((at = s.find(what, at)) != std::string::npos) {
        s.replace(at, what.size(), with);
        at += with.size();
    }
}

// Compares the tag exactly, case included; a culture not listed gives "english", so the result is
// never empty.
std::string languageOfCulture(const std::string& culture) {
    if (culture == "ms-BN" || culture == "ms-MY") return "malay";
    // The platform writes culture tags with a hyphen, so "fil-PH" is what a Filipino device
    // reports; "fil_PH" is kept for tags written the other way.
    if (culture == "fil_PH" || culture == "fil-PH" || culture == "fil") return "filipino";
    return "english";
}
}  // namespace

i18n& i18n::Instance() {
    static i18n i;
    return i;
}

std::string i18n::t(const std::string& key, const std::string& p1, const std::string& p2,
                    const std::string& p3) {
    if (!inited) initLocale("");
    return _opt(langs::Get(key), key, p1, p2, p3);
}

std::string i18n::test(const std::string& lang, const std::string& key, const std::string& p1,
                       const std::string& p2, const std::string& p3) {
    if (!inited) initLocale("");
    return _opt(langs::TestGet(lang, key), key, p1, p2, p3);
}

void i18n::initLocale(const std::string& configCurLang) {
    if (inited) return;
    // Set first: a failure further down is not retried by every later lookup.
    inited = true;
    langs::Init();
    std::string stored = Settings::Get().GetString("lang", "");
    if (!stored.empty()) {
        std::string chosen = _setLanguage(stored);
        // A language an older or newer game stored, or a hand edit: the culture's choice is
        // taken, said once (the stored value is left as it is until the player picks one).
        std::string code = lowerAscii(stored);
        std::replace(code.begin(), code.end(), '-', '_');
        if (code != chosen)
            Log::Warning("stored language '" + stored + "' is not one of the game's languages; " +
                         "using " + chosen);
        return;
    }
    if (!configCurLang.empty()) {
        _setLanguage(configCurLang);
        return;
    }
    std::string sys = Device::systemLanguage();
    initSysLanguage(sys.empty() ? "English" : sys);
}

void i18n::initSysLanguage(const std::string& lang) {
    if (language.empty() && !lang.empty()) _setLanguage(lang);
}

// Header cells are lower-cased, so the name is brought to that form first: "en-US" becomes "en_us"
// and "Malay" becomes "malay". A name without a column is replaced by the culture's language, not
// refused.
std::string i18n::_setLanguage(const std::string& lang) {
    std::string code = lang;
    std::replace(code.begin(), code.end(), '-', '_');
    code = lowerAscii(code);
    std::string chosen;
    const auto& header = CSVReader::header;
    // Every column after the key is a language but the translators' description.
    if (!code.empty() && code != "desc" &&
        std::find(header.begin() + std::min<size_t>(1, header.size()), header.end(), code) !=
            header.end())
        chosen = code;
    else
        chosen = languageOfCulture(Device::cultureName());
    language = chosen;
    updateLocalized();
    Log::Info("set lang:" + chosen);
    return chosen;
}

void i18n::setLanguage(const std::string& lang) {
    std::string chosen = _setLanguage(lang);
    // Stores the resolved code, not the argument, so a name that fell back to the culture is saved
    // as that fallback.
    Settings::Get().SetString("lang", chosen);
}

std::string i18n::getLanguage() {
    return language.empty() ? "english" : lowerAscii(language);
}

// With the header key, desc, english, malay the languages start at 2, so "malay" gives 1; without
// desc they start at 1.
int i18n::getLanguageIdx() {
    if (!inited) initLocale("");
    const auto& header = CSVReader::header;
    size_t first = header.size() > 1 && header[1] == "desc" ? 2 : 1;
    for (size_t i = 0; first + i < header.size(); ++i)
        if (language == header[first + i]) return static_cast<int>(i);
    return 0;
}

void i18n::updateLocalized() {
    // By index: a component rendering now must not change the list, but if one does, the
    // walk stays valid. Destroyed components are skipped and stay listed.
    for (size_t i = 0; i < localized.size(); ++i) {
        if (localizeBase* c = localized[i].get()) c->doLocalize();
    }
}

// Duplicates are not filtered: a component registered twice is rendered twice per change.
void i18n::regUpdate(localizeBase* script) {
    localized.push_back(Ref<localizeBase>(script));
}

void i18n::unregAll() {
    localized.clear();
}

std::string i18n::_opt(const std::string& s, const std::string& key, const std::string& p1,
                       const std::string& p2, const std::string& p3) {
    if (s.empty()) return key;
    std::string r = s;
    // The last non-empty parameter decides the branch. Numbered markers go first because "%p" is
    // also the start of "%p1": with "3" and "5", "%p1 of %p2" becomes "3 of 5", while filling the
    // bare marker first would turn "%p1" into "31".
    if (!p3.empty()) {
        replaceFirst(r, "%p1", p1);
        replaceFirst(r, "%p2", p2);
        replaceFirst(r, "%p3", p3);
        replaceFirst(r, "%p", p1);
        replaceFirst(r, "%p", p2);
        replaceFirst(r, "%p", p3);
    } else if (!p2.empty()) {
        replaceFirst(r, "%p1", p1);
        replaceFirst(r, "%p2", p2);
        replaceFirst(r, "%p", p1);
        replaceFirst(r, "%p", p2);
    } else if (!p1.empty()) {
        replaceAll(r, "%p1", p1);
        replaceAll(r, "%p", p1);
    }
    return r;
}

void i18n::ResetForTests() {
    language.clear();
    inited = false;
    localized.clear();
}

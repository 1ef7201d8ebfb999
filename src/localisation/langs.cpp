// SPDX-License-Identifier: MIT
#include "localisation/langs.h"

#include "platform/core/ProcessState.h"

#include "localisation/i18n.h"

// Keeps the language table in one static optional that each lookup fills through Init on first
// use. A table that loaded empty still counts as loaded, so a failed read is not repeated until
// Reload or ResetForTests.
CP_REGISTER_RESET(langs, &langs::ResetForTests);

std::optional<CSVReader::Table> langs::langsDict;

langs& langs::Instance() {
    static langs i;
    return i;
}

void langs::Init() {
    if (!langsDict) Reload();
}

void langs::Reload() {
    langsDict = CSVReader::ReadDict("langs");
}

// Rows are stored under lower-cased keys, so a key with capitals finds nothing. A missing row and
// a missing column both give "", which i18n::t turns into the key.
std::string langs::Get(const std::string& key) {
    Init();
    auto row = langsDict->find(key);
    if (row == langsDict->end()) return "";
    auto cell = row->second.find(i18n::getLanguage());
    return cell == row->second.end() ? "" : cell->second;
}

std::string langs::TestGet(const std::string& language, const std::string& key) {
    Init();
    auto row = langsDict->find(key);
    if (row == langsDict->end()) return "";
    auto cell = row->second.find(language);
    return cell == row->second.end() ? "" : cell->second;
}

std::optional<CSVReader::Row> langs::GetDict(const std::string& key) {
    Init();
    auto row = langsDict->find(key);
    if (row == langsDict->end()) return std::nullopt;
    return row->second;
}

void langs::ResetForTests() {
    langsDict.reset();
    CSVReader::ResetForTests();
}

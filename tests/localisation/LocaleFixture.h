// SPDX-License-Identifier: MIT
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

#include "localisation/i18n.h"
#include "localisation/langs.h"
#include "support/WorldFixture.h"

// A world with a clean language state, a language table of the test's own and a device
// locale of the test's choosing. The locale environment is put back afterwards.
class LocaleFixture : public WorldFixture {
  protected:
    static constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        WorldFixture::SetUp();
        for (int i = 0; i < 4; ++i)
            if (const char* v = std::getenv(kVars[i])) saved_[i] = v;
        setLocale("en_US.UTF-8");
    }
    void TearDown() override {
        for (int i = 0; i < 4; ++i) {
            if (saved_[i])
                setenv(kVars[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
        WorldFixture::TearDown();
    }
    // The device's locale, as the environment gives it ("ms_MY.UTF-8", "fil", "C").
    void setLocale(const std::string& locale) {
        for (const char* v : kVars) unsetenv(v);
        setenv("LANG", locale.c_str(), 1);
    }
    void writeTable(const std::string& csv) { writeAsset("langs.csv", csv); }

    // Header with a "desc" column and the three languages.
    static constexpr const char* kTable =
        "key,desc,english,malay,filipino\r\n"
        "language,,English,Bahasa Melayu,Filipino\r\n"
        "hello,greeting,Hello,Helo,Kumusta\r\n"
        "title,,Title,Tajuk,Pamagat\r\n"
        "only_en,,Only English,,\r\n"
        "of,,%p1 of %p2,%p1 daripada %p2,%p1 sa %p2";

  private:
    std::optional<std::string> saved_[4];
};

// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>

#include "localisation/CSVReader.h"

// The language table: the text resource "langs" read once into rows by text key, one column
// per language code. Loading also refreshes `CSVReader::header` and `CSVReader::language`,
// which the language choice and the picker read.
class langs {
  public:
    static langs& Instance();

    // Loads the table unless it is loaded. A table that cannot be read is logged once and
    // stays empty: every lookup then gives "".
    static void Init();
    static void Reload();
    // Text of `key` (exact, not lower-cased) in the current language; "" when there is none.
    static std::string Get(const std::string& key);
    // Text of `key` in the column `language`; "" when there is none.
    static std::string TestGet(const std::string& language, const std::string& key);
    // The whole row of `key`, or none.
    std::optional<CSVReader::Row> GetDict(const std::string& key);

    // Drops the loaded table (and the reader's header and language rows that came with it).
    // The table is class-level and loaded once per run; tests and a restarted app that point
    // the resources elsewhere need the next lookup to read it again.
    static void ResetForTests();

  private:
    static std::optional<CSVReader::Table> langsDict;
};

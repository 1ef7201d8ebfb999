// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

struct sqlite3;

// One column a table of the settings file must have.
struct StoreColumn {
    std::string name;
    std::string type;  // the declared type it must have; empty takes any
    bool primaryKey = false;
};

// The shape a table of the settings file must have for the store's reads and writes to work,
// and what opening the store does with one of another shape. A feature that keeps a table of
// its own in the settings file registers its shape here (see All()); the store checks every
// registered table each time it opens, so a table made by hand or by another program never
// fails writes silently.
class StoreTableShape {
  public:
    enum class IfWrong {
        // The store cannot work without it: the whole file is moved aside (the entries).
        MoveStoreAside,
        // Only its own feature needs it: the table is renamed aside and a new one is made, so
        // the rest of the store goes on.
        MoveTableAside,
    };

    std::string name;
    // Makes the table when it is missing ("CREATE TABLE IF NOT EXISTS ...").
    std::string createSql;
    std::vector<StoreColumn> columns;
    IfWrong ifWrong = IfWrong::MoveTableAside;
    // Rows worth keeping when the table is moved aside: an SQL condition over its columns
    // (they are copied into the new table), or empty to copy none.
    std::string keepRowsWhere;

    // What is wrong with the table in `db`, or "" when it is missing or has this shape. A
    // query that fails (a busy or damaged file) sets `rc` to its code and gives its message.
    std::string Check(sqlite3* db, int& rc) const;
    // Whether anything is stored under its name; rc as for Check.
    bool Exists(sqlite3* db, int& rc) const;
    // Inside no transaction: renames the table (or keeps the definition of a view or another
    // object of that name) under a name not yet used, makes a new table, and copies the rows
    // worth keeping. False with `why` when it could not; nothing is changed then.
    bool MoveAside(sqlite3* db, std::string& aside, std::string& why) const;

    // The tables every store has: the entries, the finished runs and Tumble's stars.
    static const StoreTableShape& Entries();
    static const StoreTableShape& Runs();
    // Tumble's best stars per level index.
    static const StoreTableShape& TumbleStars();
    // Every registered table, the entries first.
    static const std::vector<StoreTableShape>& All();
    // Adds (or replaces, by name) a table to check when a store opens.
    static void Register(StoreTableShape shape);

  private:
    static std::vector<StoreTableShape>& registry();
};

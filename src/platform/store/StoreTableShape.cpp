// SPDX-License-Identifier: MIT
#include "platform/store/StoreTableShape.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <map>

namespace {
// Compares a table in the settings database with the columns, key and absence of triggers its
// shape calls for, and can replace one that differs. Check reads the catalogue, then the columns,
// then the triggers, and last tries a real read, changing nothing. MoveAside renames, creates and
// copies within one transaction, so a failure leaves the file as it was. The shapes sit in a
// static registry that starts with the built-in tables and takes more through Register. Statements
// are held in a Stmt, which finalizes them on each way out, early returns included.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() {
        if (s) sqlite3_finalize(s);
    }
};

// A name as an SQL identifier. Every name quoted here is the game's own or made from it.
std::string ident(const std::string& name) {
    std::string out = "\"";
    // Identifiers cannot be bound as parameters, so they are quoted into the SQL text. An inner
    // quote is doubled: a"b becomes "a""b". The names MoveAside makes contain hyphens and would
    // not parse unquoted.
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Lets column and table names be compared without case, as SQLite compares them. The lambda takes
// unsigned char because tolower is undefined for negative values.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A NULL column reads as "". The bytes belong to the statement and are gone after its next step or
// finalize, so they are copied into a string here.
std::string text(sqlite3_stmt* s, int col) {
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return t ? t : "";
}

// Tells only success or failure. The message stays on the connection, so read sqlite3_errmsg
// before running anything else on it.
bool exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The object stored under `name` (names are compared as SQLite does, without case): its type
// and definition; type "" when there is none. rc is the query's code.
int objectNamed(sqlite3* db, const std::string& name, std::string& type, std::string& sql) {
    // Cleared first, so an empty type on return means nothing was found, whatever the caller
    // passed in.
    type.clear();
    sql.clear();
    Stmt st;
    int rc = sqlite3_prepare_v2(
        db, "SELECT type, sql FROM sqlite_master WHERE name = ?1 COLLATE NOCASE;", -1, &st.s,
        nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_text(st.s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(st.s);
    if (rc == SQLITE_ROW) {
        type = text(st.s, 0);
        sql = text(st.s, 1);
        return SQLITE_OK;
    }
    // No row is an answer, not an error: the code becomes SQLITE_OK and the type stays empty.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

struct ColumnInfo {
    std::string type;
    bool notNull = false;
    bool hasDefault = false;
    // The column's place in the primary key, counted from 1; 0 when it is not part of the key.
    int pk = 0;
};

// The columns of a table, by lower-case name, in the order of `order`.
int columnsOf(sqlite3* db, const std::string& table, std::map<std::string, ColumnInfo>& cols,
              std::vector<std::string>* order = nullptr) {
    Stmt st;
    int rc = sqlite3_prepare_v2(
        db, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1);", -1, &st.s,
        nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_text(st.s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        std::string n = lower(text(st.s, 0));
        cols[n] = {text(st.s, 1), sqlite3_column_int(st.s, 2) != 0,
                   sqlite3_column_type(st.s, 3) != SQLITE_NULL, sqlite3_column_int(st.s, 4)};
        // The map key is folded to lower case, but the order list keeps the spelling in the file,
        // for messages.
        if (order) order->push_back(text(st.s, 0));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}
}  // namespace

// A wrong shape returns a message with rc at SQLITE_OK; a failed query returns a message with rc
// set to its error. Callers must look at rc before treating the text as a verdict on the table.
std::string StoreTableShape::Check(sqlite3* db, int& rc) const {
    std::string type, sql;
    rc = objectNamed(db, name, type, sql);
    if (rc != SQLITE_OK) return sqlite3_errmsg(db);
    // A missing table counts as right, since createSql can still make it.
    if (type.empty()) return "";
    if (type != "table") return "'" + name + "' is a " + type + ", not a table";
    const std::string table = "the " + name + " table";
    // The catalogue lists virtual tables with type "table" too; only the start of their definition
    // tells them apart.
    if (lower(sql).rfind("create virtual", 0) == 0) return table + " is a virtual table";
    std::map<std::string, ColumnInfo> cols;
    std::vector<std::string> order;
    rc = columnsOf(db, name, cols, &order);
    if (rc != SQLITE_OK) return sqlite3_errmsg(db);
    int keys = 0, expectedKeys = 0;
    std::string keyName;
    for (const StoreColumn& c : columns)
        if (c.primaryKey) {
            ++expectedKeys;
            keyName = c.name;
        }
    // A column the game does not write must be one it need not: a required one fails every
    // insert.
    for (const std::string& n : order) {
        const ColumnInfo& info = cols[lower(n)];
        // Counts key columns among all the table's columns, including ones the shape does not
        // list, for the comparison after the next loop.
        keys += info.pk > 0;
        bool ours = std::any_of(columns.begin(), columns.end(),
                                [&](const StoreColumn& c) { return lower(c.name) == lower(n); });
        if (!ours && info.notNull && !info.hasDefault && info.pk == 0)
            return table + " has a column '" + n + "' that every write would need";
    }
    for (const StoreColumn& c : columns) {
        auto it = cols.find(lower(c.name));
        if (it == cols.end()) return table + " has no '" + c.name + "' column";
        // Fails both ways: a key column that is not in the primary key, and an ordinary column
        // that is. With `kind` as the key of `entries`, 'key' is met first and named in the
        // message.
        if (c.primaryKey != (it->second.pk > 0))
            return table + " does not have '" + (c.primaryKey ? c.name : keyName) +
                   "' as its primary key";
        if (!c.type.empty() && lower(c.type) != lower(it->second.type))
            return table + "'s column '" + c.name + "' is " +
                   (it->second.type.empty() ? std::string("untyped") : it->second.type) + ", not " +
                   c.type;
    }
    // The listed columns agree by now, so a difference comes from an unlisted one. PRIMARY KEY
    // (key, owner) gives 2 against 1, and would let two rows share a key.
    if (keys != expectedKeys)
        return expectedKeys ? table + " does not have '" + keyName + "' as its primary key"
                            : table + " has a primary key";
    {
        // The game makes no triggers: one of another program's can abort or redirect writes.
        Stmt st;
        rc = sqlite3_prepare_v2(db,
                                "SELECT name FROM sqlite_master WHERE type = 'trigger' AND "
                                "tbl_name = ?1 COLLATE NOCASE LIMIT 1;",
                                -1, &st.s, nullptr);
        if (rc != SQLITE_OK) return sqlite3_errmsg(db);
        sqlite3_bind_text(st.s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(st.s);
        if (rc == SQLITE_ROW) {
            std::string trigger = text(st.s, 0);
            // The step left SQLITE_ROW in rc, which a caller would take for a failed query.
            rc = SQLITE_OK;
            return table + " has a trigger '" + trigger + "' that the game did not make";
        }
        if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
    }
    // The checks so far read only the schema. This reads from the table itself, so a fault that
    // shows only on reading surfaces here; an empty table passes.
    std::string probe = "SELECT ";
    for (size_t i = 0; i < columns.size(); ++i) probe += (i ? ", " : "") + ident(columns[i].name);
    probe += " FROM " + ident(name) + " LIMIT 1;";
    Stmt st;
    rc = sqlite3_prepare_v2(db, probe.c_str(), -1, &st.s, nullptr);
    if (rc != SQLITE_OK) return sqlite3_errmsg(db);
    rc = sqlite3_step(st.s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return sqlite3_errmsg(db);
    rc = SQLITE_OK;
    return "";
}

// A failed query also gives false, so false means "nothing there" only when rc is SQLITE_OK.
bool StoreTableShape::Exists(sqlite3* db, int& rc) const {
    std::string type, sql;
    rc = objectNamed(db, name, type, sql);
    return !type.empty();
}

bool StoreTableShape::MoveAside(sqlite3* db, std::string& aside, std::string& why) const {
    auto failed = [&] {
        // Taken before the rollback, which would replace the connection's message with its own.
        why = sqlite3_errmsg(db);
        // SQLite ends the transaction by itself on some errors, and BEGIN may have failed, so roll
        // back only if one is open.
        if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK;");
        return false;
    };
    // IMMEDIATE takes the write lock now, so no other connection can change the schema between the
    // name lookups and the rename.
    if (!exec(db, "BEGIN IMMEDIATE;")) return failed();
    std::string type, sql;
    if (objectNamed(db, name, type, sql) != SQLITE_OK) return failed();
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    // The stamp counts whole seconds, so two moves within one second would collide. With stamp
    // 1000 the names tried are runs-aside-1000, runs-aside-1000-2, runs-aside-1000-3, until one is
    // free.
    for (int n = 1;; ++n) {
        aside = name + "-aside-" + std::to_string(stamp) + (n > 1 ? "-" + std::to_string(n) : "");
        std::string takenType, ignored;
        if (objectNamed(db, aside, takenType, ignored) != SQLITE_OK) return failed();
        if (takenType.empty()) break;
    }
    // When the name is not in use at all, neither branch runs and the table is simply created
    // below.
    if (type == "table") {
        // Its rows, indexes and triggers go with it.
        if (!exec(db, "ALTER TABLE " + ident(name) + " RENAME TO " + ident(aside) + ";"))
            return failed();
    } else if (!type.empty()) {
        // A view (or an index or trigger under the table's name) holds no rows of its own:
        // its definition is what there is to keep.
        Stmt st;
        if (!exec(db, "CREATE TABLE " + ident(aside) + " (type TEXT, name TEXT, sql TEXT);"))
            return failed();
        if (sqlite3_prepare_v2(db,
                               ("INSERT INTO " + ident(aside) + " VALUES (?1, ?2, ?3);").c_str(),
                               -1, &st.s, nullptr) != SQLITE_OK)
            return failed();
        sqlite3_bind_text(st.s, 1, type.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st.s, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st.s, 3, sql.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st.s) != SQLITE_DONE) return failed();
        // The catalogue holds tables, indexes, views and triggers; tables were handled above, so
        // what remains here is a trigger.
        std::string drop = type == "view"    ? "DROP VIEW "
                           : type == "index" ? "DROP INDEX "
                                             : "DROP TRIGGER ";
        if (!exec(db, drop + ident(name) + ";")) return failed();
    }
    // The old object must have left the name by now: with IF NOT EXISTS, this would otherwise
    // succeed without making anything.
    if (!exec(db, createSql)) return failed();
    if (type == "table" && !keepRowsWhere.empty()) {
        std::map<std::string, ColumnInfo> old;
        if (columnsOf(db, aside, old) != SQLITE_OK) return failed();
        std::string list;
        bool all = true;
        for (const StoreColumn& c : columns) {
            if (c.primaryKey) continue;
            // If the old table lacks even one of these columns, say `date` in `runs`, the SELECT
            // could not be built and no rows are copied.
            all = all && old.count(lower(c.name));
            // One list serves both INSERT and SELECT, so values are paired by column name,
            // whatever order the old table had.
            list += (list.empty() ? "" : ", ") + ident(c.name);
        }
        // Best effort: rows that cannot be copied stay in the copy aside, which keeps them all.
        if (all)
            exec(db, "INSERT INTO " + ident(name) + " (" + list + ") SELECT " + list + " FROM " +
                         ident(aside) + " WHERE " + keepRowsWhere + ";");
    }
    if (!exec(db, "COMMIT;")) return failed();
    return true;
}

const StoreTableShape& StoreTableShape::Entries() {
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static const StoreTableShape shape{
        "entries",
        "CREATE TABLE IF NOT EXISTS entries ("
        " key TEXT PRIMARY KEY,"
        " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),"
        " value NOT NULL);",
        // Types unchecked: a store made by hand with untyped columns has always been read.
        {{"key", "", true}, {"kind", ""}, {"value", ""}},
        IfWrong::MoveStoreAside,
        ""};
    return shape;
}

// The row condition tests typeof because an SQLite column type is only a preference: an INTEGER
// column can hold text. The copy is a single INSERT, so one row breaking a NOT NULL rule would
// undo it all; a row with a null date is filtered out first.
const StoreTableShape& StoreTableShape::Runs() {
    static const StoreTableShape shape{
        "runs",
        "CREATE TABLE IF NOT EXISTS runs ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " level INTEGER NOT NULL,"
        " score INTEGER NOT NULL,"
        " date TEXT NOT NULL);",
        {{"id", "INTEGER", true}, {"level", "INTEGER"}, {"score", "INTEGER"}, {"date", "TEXT"}},
        IfWrong::MoveTableAside,
        // A run the game can have written: a level from the first on, a score that is not a
        // debt, both fitting the game's whole numbers, and a date.
        "typeof(level) = 'integer' AND level BETWEEN 1 AND 2147483647 AND "
        "typeof(score) = 'integer' AND score BETWEEN 0 AND 2147483647 AND "
        "typeof(date) = 'text'"};
    return shape;
}

// `level` is declared INTEGER PRIMARY KEY, which makes it the rowid, so a level has at most one
// row. Check compares declared types by spelling apart from case, so INT does not pass for
// INTEGER.
const StoreTableShape& StoreTableShape::TumbleStars() {
    static const StoreTableShape shape{
        "tumble_stars",
        "CREATE TABLE IF NOT EXISTS tumble_stars ("
        " level INTEGER PRIMARY KEY,"
        " stars INTEGER NOT NULL);",
        {{"level", "INTEGER", true}, {"stars", "INTEGER"}},
        IfWrong::MoveTableAside,
        // Stars the game can have written: a level index, one to three stars.
        "typeof(level) = 'integer' AND level BETWEEN 0 AND 2147483647 AND "
        "typeof(stars) = 'integer' AND stars BETWEEN 1 AND 3"};
    return shape;
}

std::vector<StoreTableShape>& StoreTableShape::registry() {
    // These are copies: replacing a shape through Register changes what All() lists, but not what
    // Entries() or Runs() return.
    static std::vector<StoreTableShape> all{Entries(), Runs(), TumbleStars()};
    return all;
}

const std::vector<StoreTableShape>& StoreTableShape::All() {
    return registry();
}

// A replaced shape keeps its position, so the entries stay first; a new one goes last. Appending
// can reallocate the vector, so do not register while iterating over All() or holding a reference
// into it.
void StoreTableShape::Register(StoreTableShape shape) {
    auto& all = registry();
    for (auto& s : all)
        if (lower(s.name) == lower(shape.name)) {
            s = std::move(shape);
            return;
        }
    all.push_back(std::move(shape));
}

// SQLite as GDAL has loaded it, for writing straight into a GeoPackage GDAL made and holds open:
// its functions, a prepared statement, a statement run once, names and texts quoted for SQL.
//
// Never another copy of SQLite: a database handle is good only with its own library, so the
// functions are those of the libsqlite3 GDAL has loaded (dlopen with RTLD_NOLOAD).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace gis {

// The functions of GDAL's SQLite used here.
#define TERRAVUE_SQLITE_FUNCTIONS(X)                                                               \
    X(sqlite3_bind_blob)                                                                           \
    X(sqlite3_bind_double)                                                                         \
    X(sqlite3_bind_int64)                                                                          \
    X(sqlite3_bind_null)                                                                           \
    X(sqlite3_bind_text)                                                                           \
    X(sqlite3_column_int)                                                                          \
    X(sqlite3_column_int64)                                                                        \
    X(sqlite3_column_text)                                                                         \
    X(sqlite3_errmsg)                                                                              \
    X(sqlite3_exec)                                                                                \
    X(sqlite3_finalize)                                                                            \
    X(sqlite3_free)                                                                                \
    X(sqlite3_get_autocommit)                                                                      \
    X(sqlite3_last_insert_rowid)                                                                   \
    X(sqlite3_limit)                                                                               \
    X(sqlite3_prepare_v2)                                                                          \
    X(sqlite3_reset)                                                                               \
    X(sqlite3_step)

struct Sqlite {
#define TERRAVUE_SQLITE_MEMBER(name) decltype(&::name) name = nullptr;
    TERRAVUE_SQLITE_FUNCTIONS(TERRAVUE_SQLITE_MEMBER)
#undef TERRAVUE_SQLITE_MEMBER

    // GDAL's SQLite; null when it is not loaded or lacks a function.
    static const Sqlite* Loaded();
};

// A statement prepared on the database, finalized when it goes. Throws std::runtime_error with
// SQLite's message.
class Statement {
public:
    Statement(const Sqlite& sqlite, sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return statement_; }
    // The next row; false at the end.
    bool next();
    // Runs it to the end and makes it ready to run again (its bindings kept).
    void run();

private:
    const Sqlite& sqlite_;
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Runs SQL (any number of statements). Throws std::runtime_error with SQLite's message.
void Execute(const Sqlite& sqlite, sqlite3* db, const std::string& sql);

// A name in SQL: "name", its quotes doubled; with quote '\'' a text: 'text'.
std::string Quoted(std::string_view name, char quote = '"');

} // namespace gis

/*
 * Finds the SQLite that is already in the process and wraps the few calls needed on it.
 * Sqlite::Loaded() fills a table of function pointers once; Statement and Execute() take that
 * table with a database handle and turn SQLite's error codes into exceptions. The handle has to
 * come from the same library as the table.
 */
#include "gis/sqlite.h"

#include <dlfcn.h>

#include <stdexcept>
#include <type_traits>

namespace gis {

const Sqlite* Sqlite::Loaded() {
    // The first call settles the answer for the whole process, so it has to come after the library
    // is loaded: a null is kept too.
    static const Sqlite* const loaded = []() -> const Sqlite* {
        void* library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (library == nullptr)
            return nullptr;
        static Sqlite f;
        bool complete = true;
        const auto find = [&](auto& function, const char* name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            complete = complete && function != nullptr;
        };
#define TERRAVUE_SQLITE_FIND(name) find(f.name, #name);
        TERRAVUE_SQLITE_FUNCTIONS(TERRAVUE_SQLITE_FIND)
#undef TERRAVUE_SQLITE_FIND
        return complete ? &f : nullptr;
    }();
    return loaded;
}

Statement::Statement(const Sqlite& sqlite, sqlite3* db, const std::string& sql)
    : sqlite_(sqlite), db_(db) {
    if (sqlite_.sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite_.sqlite3_errmsg(db));
}

Statement::~Statement() {
    sqlite_.sqlite3_finalize(statement_);
}

bool Statement::next() {
    const int result = sqlite_.sqlite3_step(statement_);
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        // The message is copied first, because SQLite may overwrite its text at the next call on
        // the connection.
        const std::string message = sqlite_.sqlite3_errmsg(db_);
        sqlite_.sqlite3_reset(statement_);
        throw std::runtime_error(message);
    }
    return result == SQLITE_ROW;
}

void Statement::run() {
    while (next()) {
    }
    sqlite_.sqlite3_reset(statement_);
}

void Execute(const Sqlite& sqlite, sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite.sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error != nullptr ? error : sqlite.sqlite3_errmsg(db);
        // SQLite allocated this text, so its own function frees it, after the copy; null is
        // accepted.
        sqlite.sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

std::string Quoted(std::string_view name, char quote) {
    std::string out(1, quote);
    for (const char c : name) {
        out += c;
        // A quote inside is written twice: a"b becomes "a""b".
        if (c == quote)
            out += c;
    }
    return out + quote;
}

} // namespace gis

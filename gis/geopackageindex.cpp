#include "gis/geopackageindex.h"

#include <sqlite3.h>

#include <dlfcn.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace gis {

// The functions of GDAL's SQLite this file calls.
#define TERRAVUE_SQLITE_FUNCTIONS(X)                                                               \
    X(sqlite3_bind_blob)                                                                           \
    X(sqlite3_bind_int64)                                                                          \
    X(sqlite3_bind_text)                                                                           \
    X(sqlite3_column_int)                                                                          \
    X(sqlite3_column_text)                                                                         \
    X(sqlite3_errmsg)                                                                              \
    X(sqlite3_exec)                                                                                \
    X(sqlite3_finalize)                                                                            \
    X(sqlite3_get_autocommit)                                                                      \
    X(sqlite3_prepare_v2)                                                                          \
    X(sqlite3_reset)                                                                               \
    X(sqlite3_step)

struct GeoPackageIndex::Sqlite {
#define TERRAVUE_SQLITE_MEMBER(name) decltype(&::name) name = nullptr;
    TERRAVUE_SQLITE_FUNCTIONS(TERRAVUE_SQLITE_MEMBER)
#undef TERRAVUE_SQLITE_MEMBER
};

namespace {

// SQLite as GDAL has loaded it (never another copy: a handle is only good with its own
// library); none when it is not loaded or lacks a function.
const GeoPackageIndex::Sqlite* LoadedSqlite() {
    static const GeoPackageIndex::Sqlite* const loaded = []() -> const GeoPackageIndex::Sqlite* {
        void* library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (library == nullptr)
            return nullptr;
        static GeoPackageIndex::Sqlite f;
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

// A name in SQL: "name", its quotes doubled; a text: 'text'.
std::string Quoted(const std::string& name, char quote = '"') {
    std::string out(1, quote);
    for (const char c : name) {
        out += c;
        if (c == quote)
            out += c;
    }
    return out + quote;
}

// A value the R*Tree keeps, in single precision, rounded down or up so that the box it keeps
// holds the one given.
float RoundedDown(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) > v)
        f = std::nextafter(f, -INFINITY);
    return f;
}

float RoundedUp(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v)
        f = std::nextafter(f, INFINITY);
    return f;
}

// SQLite's R*Tree nodes are big-endian.
void PutBigEndian(unsigned char* at, std::uint64_t v, int bytes) {
    for (int k = bytes - 1; k >= 0; --k) {
        at[k] = static_cast<unsigned char>(v & 0xff);
        v >>= 8;
    }
}

// A statement prepared on the database, finalized when it goes.
class Statement {
public:
    Statement(const GeoPackageIndex::Sqlite& sqlite, sqlite3* db, const std::string& sql)
        : sqlite_(sqlite), db_(db) {
        if (sqlite_.sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite_.sqlite3_errmsg(db));
    }
    ~Statement() { sqlite_.sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return statement_; }
    // Runs it with two numbers, or a number and a blob.
    void run(std::int64_t a, std::int64_t b) {
        sqlite_.sqlite3_bind_int64(statement_, 1, a);
        sqlite_.sqlite3_bind_int64(statement_, 2, b);
        step();
    }
    void run(std::int64_t a, const std::vector<unsigned char>& blob) {
        sqlite_.sqlite3_bind_int64(statement_, 1, a);
        sqlite_.sqlite3_bind_blob(statement_, 2, blob.data(), static_cast<int>(blob.size()),
                                  SQLITE_STATIC);
        step();
    }
    // The next row; false at the end.
    bool next() {
        const int result = sqlite_.sqlite3_step(statement_);
        if (result != SQLITE_ROW && result != SQLITE_DONE)
            throw std::runtime_error(sqlite_.sqlite3_errmsg(db_));
        return result == SQLITE_ROW;
    }

private:
    void step() {
        next();
        sqlite_.sqlite3_reset(statement_);
    }
    const GeoPackageIndex::Sqlite& sqlite_;
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

void Execute(const GeoPackageIndex::Sqlite& sqlite, sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite.sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error != nullptr ? error : sqlite.sqlite3_errmsg(db);
        throw std::runtime_error(message);
    }
}

} // namespace

GeoPackageIndex::GeoPackageIndex(const GdalFunctions& gdal, GDALDatasetH dataset, OGRLayerH layer)
    : gdal_(gdal) {
    const std::string table = gdal.OGR_L_GetName(layer);
    const std::string column = gdal.OGR_L_GetGeometryColumn(layer);
    const std::string create =
        "SELECT CreateSpatialIndex(" + Quoted(table, '\'') + ", " + Quoted(column, '\'') + ")";
    gdal.CPLErrorReset();
    if (OGRLayerH result = gdal.GDALDatasetExecuteSQL(dataset, create.c_str(), nullptr, nullptr))
        gdal.GDALDatasetReleaseResultSet(dataset, result);
    if (gdal.CPLGetLastErrorType() == CE_Failure)
        throw std::runtime_error(gdal.CPLGetLastErrorMsg());
    rtree_ = "rtree_" + table + "_" + column;

    sqlite_ = LoadedSqlite();
    db_ = gdal.GDALGetInternalHandle(dataset, "SQLITE_HANDLE");
    if (sqlite_ == nullptr || db_ == nullptr)
        return;
    auto* db = static_cast<sqlite3*>(db_);
    try {
        // The nodes are as SQLite made them: the empty root's size tells how many cells a node
        // holds.
        Statement root(*sqlite_, db,
                       "SELECT length(data) FROM " + Quoted(rtree_ + "_node") +
                           " WHERE nodeno = 1");
        if (!root.next() || sqlite_->sqlite3_column_int(root.get(), 0) < 4 + 24)
            return;
        // The triggers GDAL made to keep the index up: kept, then dropped until the end.
        Statement triggers(*sqlite_, db,
                           "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND "
                           "substr(name, 1, length(?1)) = ?1");
        const std::string prefix = rtree_ + "_";
        sqlite_->sqlite3_bind_text(triggers.get(), 1, prefix.c_str(), -1, SQLITE_TRANSIENT);
        std::vector<std::string> names;
        while (triggers.next()) {
            names.emplace_back(
                reinterpret_cast<const char*>(sqlite_->sqlite3_column_text(triggers.get(), 0)));
            triggers_.emplace_back(
                reinterpret_cast<const char*>(sqlite_->sqlite3_column_text(triggers.get(), 1)));
        }
        if (names.empty())
            return;
        for (const std::string& name : names)
            Execute(*sqlite_, db, "DROP TRIGGER " + Quoted(name));
        packs_ = true;
    } catch (const std::runtime_error&) {
        // Whatever was dropped comes back: GDAL's triggers then fill the index.
        for (const std::string& sql : triggers_) {
            try {
                Execute(*sqlite_, db, sql);
            } catch (const std::runtime_error&) {
            }
        }
        triggers_.clear();
    }
}

GeoPackageIndex::~GeoPackageIndex() = default;

void GeoPackageIndex::add(std::int64_t id, const OGREnvelope& e) {
    if (packs_)
        entries_.push_back(
            {id, {RoundedDown(e.MinX), RoundedUp(e.MaxX), RoundedDown(e.MinY), RoundedUp(e.MaxY)}});
}

void GeoPackageIndex::finish() {
    if (!packs_ || finished_)
        return;
    finished_ = true;
    auto* db = static_cast<sqlite3*>(db_);
    const bool own = sqlite_->sqlite3_get_autocommit(db) != 0;
    try {
        if (own)
            Execute(*sqlite_, db, "BEGIN");
        if (!entries_.empty()) {
            std::size_t size = 0;
            {
                Statement root(*sqlite_, db,
                               "SELECT length(data) FROM " + Quoted(rtree_ + "_node") +
                                   " WHERE nodeno = 1");
                root.next();
                size = static_cast<std::size_t>(sqlite_->sqlite3_column_int(root.get(), 0));
            }
            const Tree tree = Pack(entries_, size, (size - 4) / 24);
            std::vector<Entry>().swap(entries_);
            for (const char* shadow : {"_node", "_rowid", "_parent"})
                Execute(*sqlite_, db, "DELETE FROM " + Quoted(rtree_ + shadow));
            Statement node(*sqlite_, db,
                           "INSERT INTO " + Quoted(rtree_ + "_node") + " VALUES (?1, ?2)");
            for (std::size_t k = 0; k < tree.nodes.size(); ++k)
                node.run(static_cast<std::int64_t>(k + 1), tree.nodes[k]);
            Statement parent(*sqlite_, db,
                             "INSERT INTO " + Quoted(rtree_ + "_parent") + " VALUES (?1, ?2)");
            for (std::size_t k = 1; k < tree.parents.size(); ++k)
                parent.run(static_cast<std::int64_t>(k + 1), tree.parents[k]);
            Statement rowid(*sqlite_, db,
                            "INSERT INTO " + Quoted(rtree_ + "_rowid") + " VALUES (?1, ?2)");
            for (const auto& [id, leaf] : tree.leaves)
                rowid.run(id, leaf);
        }
        for (const std::string& sql : triggers_)
            Execute(*sqlite_, db, sql);
        if (own)
            Execute(*sqlite_, db, "COMMIT");
    } catch (const std::runtime_error&) {
        if (own)
            sqlite_->sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

GeoPackageIndex::Tree GeoPackageIndex::Pack(std::vector<Entry>& entries, std::size_t size,
                                            std::size_t capacity) {
    // The levels from the leaves up, each a list of groups of at most `capacity` entries of the
    // level below; an entry of a level above the leaves stands for a group by its index.
    std::vector<std::vector<std::vector<Entry>>> levels;
    std::vector<Entry> level = std::move(entries);
    const auto centre = [](const Entry& e, int axis) {
        return e.box[2 * axis] / 2.0 + e.box[2 * axis + 1] / 2.0;
    };
    while (true) {
        // Sort-tile-recursive: slices of neighbouring x, each cut into runs of neighbouring y.
        const std::size_t n = level.size();
        const std::size_t groups = std::max<std::size_t>(1, (n + capacity - 1) / capacity);
        const auto slices = static_cast<std::size_t>(std::ceil(std::sqrt(double(groups))));
        const std::size_t perSlice = slices * capacity;
        std::sort(level.begin(), level.end(),
                  [&](const Entry& a, const Entry& b) { return centre(a, 0) < centre(b, 0); });
        std::vector<std::vector<Entry>> made;
        for (std::size_t s = 0; s < n; s += perSlice) {
            const auto first = level.begin() + static_cast<std::ptrdiff_t>(s);
            const auto last =
                level.begin() + static_cast<std::ptrdiff_t>(std::min(n, s + perSlice));
            std::sort(first, last,
                      [&](const Entry& a, const Entry& b) { return centre(a, 1) < centre(b, 1); });
            for (auto at = first; at < last;
                 at += static_cast<std::ptrdiff_t>(std::min<std::size_t>(capacity, last - at)))
                made.emplace_back(at, at + static_cast<std::ptrdiff_t>(
                                               std::min<std::size_t>(capacity, last - at)));
        }
        if (made.empty())
            made.emplace_back();
        levels.push_back(std::move(made));
        if (levels.back().size() == 1)
            break;
        // The groups as the entries of the level above: their index and the box around them.
        std::vector<Entry> above;
        above.reserve(levels.back().size());
        for (std::size_t g = 0; g < levels.back().size(); ++g) {
            const std::vector<Entry>& group = levels.back()[g];
            Entry e{static_cast<std::int64_t>(g), {INFINITY, -INFINITY, INFINITY, -INFINITY}};
            for (const Entry& c : group)
                for (int axis = 0; axis < 2; ++axis) {
                    e.box[2 * axis] = std::min(e.box[2 * axis], c.box[2 * axis]);
                    e.box[2 * axis + 1] = std::max(e.box[2 * axis + 1], c.box[2 * axis + 1]);
                }
            above.push_back(e);
        }
        level = std::move(above);
    }

    // Numbered from the root down: the root 1, then each level's groups in turn.
    const std::size_t depth = levels.size() - 1;
    std::vector<std::int64_t> first(levels.size());
    std::int64_t next = 1;
    for (std::size_t l = levels.size(); l-- > 0;) {
        first[l] = next;
        next += static_cast<std::int64_t>(levels[l].size());
    }
    Tree tree;
    tree.nodes.resize(static_cast<std::size_t>(next - 1));
    tree.parents.assign(static_cast<std::size_t>(next - 1), 0);
    for (std::size_t l = 0; l < levels.size(); ++l)
        for (std::size_t g = 0; g < levels[l].size(); ++g) {
            const std::vector<Entry>& group = levels[l][g];
            const std::int64_t number = first[l] + static_cast<std::int64_t>(g);
            std::vector<unsigned char>& node = tree.nodes[static_cast<std::size_t>(number - 1)];
            node.assign(size, 0);
            if (number == 1)
                PutBigEndian(node.data(), depth, 2);
            PutBigEndian(node.data() + 2, group.size(), 2);
            unsigned char* cell = node.data() + 4;
            for (const Entry& e : group) {
                const std::int64_t id = l == 0 ? e.id : first[l - 1] + e.id;
                PutBigEndian(cell, static_cast<std::uint64_t>(id), 8);
                for (int k = 0; k < 4; ++k)
                    PutBigEndian(cell + 8 + 4 * k, std::bit_cast<std::uint32_t>(e.box[k]), 4);
                cell += 24;
                if (l == 0)
                    tree.leaves.emplace_back(e.id, number);
                else
                    tree.parents[static_cast<std::size_t>(id - 1)] = number;
            }
        }
    std::sort(tree.leaves.begin(), tree.leaves.end());
    return tree;
}

} // namespace gis

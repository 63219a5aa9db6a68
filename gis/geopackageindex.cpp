#include "gis/geopackageindex.h"

#include "gis/sqlite.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>

namespace gis {

namespace {

// A bound the R*Tree keeps, in single precision, rounded down (a box's least x or y) or up (its
// greatest) as SQLite rounds what it is given (rtreeValueDown() and rtreeValueUp() in its
// ext/rtree/rtree.c), so that the packed index holds for each feature the very box SQLite's
// triggers would have put there: the nearest float when it is on the right side, else the value
// moved by one part in 2^23 towards (or away from) zero first. In double, as SQLite computes it.
constexpr double kTowardsZero = 1.0 - 1.0 / 8388608.0, kAwayFromZero = 1.0 + 1.0 / 8388608.0;

float RoundedDown(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) > v)
        f = static_cast<float>(v * (v < 0 ? kAwayFromZero : kTowardsZero));
    return f;
}

float RoundedUp(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v)
        f = static_cast<float>(v * (v < 0 ? kTowardsZero : kAwayFromZero));
    return f;
}

// SQLite's R*Tree nodes are big-endian.
void PutBigEndian(unsigned char* at, std::uint64_t v, int bytes) {
    for (int k = bytes - 1; k >= 0; --k) {
        at[k] = static_cast<unsigned char>(v & 0xff);
        v >>= 8;
    }
}

// Pairs of numbers inserted into a table of two columns, many to a statement.
void InsertPairs(const Sqlite& sqlite, sqlite3* db, const std::string& table,
                 const std::vector<std::pair<std::int64_t, std::int64_t>>& pairs) {
    constexpr std::size_t kPerStatement = 256;
    const std::string insert = "INSERT INTO " + Quoted(table) + " VALUES (?, ?)";
    std::string sql = insert;
    for (std::size_t k = 1; k < kPerStatement; ++k)
        sql += ", (?, ?)";
    Statement many(sqlite, db, sql), one(sqlite, db, insert);
    std::size_t k = 0;
    const auto run = [&](Statement& statement, std::size_t rows) {
        for (std::size_t r = 0; r < rows; ++r, ++k) {
            sqlite.sqlite3_bind_int64(statement.get(), static_cast<int>(2 * r + 1), pairs[k].first);
            sqlite.sqlite3_bind_int64(statement.get(), static_cast<int>(2 * r + 2),
                                      pairs[k].second);
        }
        statement.run();
    };
    while (pairs.size() - k >= kPerStatement)
        run(many, kPerStatement);
    while (k < pairs.size())
        run(one, 1);
}

// An entry's centre along an axis (0: x, 1: y) as a number that sorts as the centre does: the
// centre in single precision (as the R*Tree keeps its boxes), its bits ordered as unsigned.
std::uint32_t CentreKey(const GeoPackageIndex::Entry& e, int axis) {
    const auto centre = static_cast<float>(e.box[2 * axis] / 2.0 + e.box[2 * axis + 1] / 2.0);
    const auto bits = std::bit_cast<std::uint32_t>(centre);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

// Sorts entries by their centre along an axis: a radix sort, 11 bits of the key at a time from
// the lowest, three passes over the entries whatever their number (a million boxes in a few
// milliseconds, where a comparison sort takes a tenth of a second).
void SortByCentre(std::span<GeoPackageIndex::Entry> entries,
                  std::vector<GeoPackageIndex::Entry>& scratch, int axis) {
    constexpr int kBits = 11;
    constexpr std::uint32_t kDigits = 1u << kBits;
    scratch.resize(std::max(scratch.size(), entries.size()));
    std::span<GeoPackageIndex::Entry> from = entries, to(scratch.data(), entries.size());
    std::vector<std::size_t> start(kDigits + 1);
    for (int shift = 0; shift < 32; shift += kBits) {
        std::fill(start.begin(), start.end(), 0);
        for (const GeoPackageIndex::Entry& e : from)
            ++start[((CentreKey(e, axis) >> shift) & (kDigits - 1)) + 1];
        for (std::uint32_t d = 1; d <= kDigits; ++d)
            start[d] += start[d - 1];
        for (const GeoPackageIndex::Entry& e : from)
            to[start[(CentreKey(e, axis) >> shift) & (kDigits - 1)]++] = e;
        std::swap(from, to);
    }
    if (from.data() != entries.data())
        std::copy(from.begin(), from.end(), entries.begin());
}

} // namespace

GeoPackageIndex::Builder GeoPackageIndex::For(const GdalFunctions& gdal) {
    // The version of the library loaded ("3060200" for 3.6.2), which may be newer than the
    // headers built against.
    const char* number = gdal.GDALVersionInfo("VERSION_NUM");
    return number != nullptr && std::atol(number) >= GDAL_COMPUTE_VERSION(3, 8, 0)
               ? Builder::Gdal
               : Builder::Packed;
}

GeoPackageIndex::GeoPackageIndex(const GdalFunctions& gdal, GDALDatasetH dataset, OGRLayerH layer)
    : GeoPackageIndex(gdal, dataset, layer, For(gdal)) {}

GeoPackageIndex::GeoPackageIndex(const GdalFunctions& gdal, GDALDatasetH dataset, OGRLayerH layer,
                                 Builder builder, std::size_t mostBoxes)
    : gdal_(gdal), dataset_(dataset), builder_(builder), mostBoxes_(mostBoxes),
      table_(gdal.OGR_L_GetName(layer)), column_(gdal.OGR_L_GetGeometryColumn(layer)),
      id_(gdal.OGR_L_GetFIDColumn(layer)) {
    rtree_ = "rtree_" + table_ + "_" + column_;
    if (builder_ == Builder::Gdal)
        return; // made by GDAL from the table in finish()
    makeByGdal();

    sqlite_ = Sqlite::Loaded();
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
    if (!packs_ || fromTable_)
        return;
    if (entries_.size() >= mostBoxes_) {
        fromTable_ = true;
        std::vector<Entry>().swap(entries_);
        return;
    }
    entries_.push_back(
        {id, {RoundedDown(e.MinX), RoundedUp(e.MaxX), RoundedDown(e.MinY), RoundedUp(e.MaxY)}});
}

void GeoPackageIndex::makeByGdal() const {
    const std::string create =
        "SELECT CreateSpatialIndex(" + Quoted(table_, '\'') + ", " + Quoted(column_, '\'') + ")";
    gdal_.CPLErrorReset();
    OGRLayerH result = gdal_.GDALDatasetExecuteSQL(dataset_, create.c_str(), nullptr, nullptr);
    // The function's value: 1 when the index was made.
    bool made = false;
    if (result != nullptr) {
        if (OGRFeatureH row = gdal_.OGR_L_GetNextFeature(result)) {
            made = std::string_view(gdal_.OGR_F_GetFieldAsString(row, 0)) == "1";
            gdal_.OGR_F_Destroy(row);
        }
        gdal_.GDALDatasetReleaseResultSet(dataset_, result);
    }
    if (!made || gdal_.CPLGetLastErrorType() == CE_Failure) {
        const std::string why = gdal_.CPLGetLastErrorMsg();
        throw std::runtime_error(why.empty() ? "GDAL did not make it" : why);
    }
}

void GeoPackageIndex::finish() {
    if (finished_)
        return;
    finished_ = true;
    if (builder_ == Builder::Gdal) {
        makeByGdal();
        return;
    }
    if (!packs_)
        return;
    auto* db = static_cast<sqlite3*>(db_);
    const bool own = sqlite_->sqlite3_get_autocommit(db) != 0;
    try {
        if (own)
            Execute(*sqlite_, db, "BEGIN");
        if (fromTable_) {
            // Every feature's box, by SQLite's R*Tree a box at a time, with GDAL's functions.
            const std::string g = Quoted(column_);
            Execute(*sqlite_, db,
                    "INSERT INTO " + Quoted(rtree_) + " SELECT " + Quoted(id_) + ", ST_MinX(" + g +
                        "), ST_MaxX(" + g + "), ST_MinY(" + g + "), ST_MaxY(" + g + ") FROM " +
                        Quoted(table_) + " WHERE " + g + " NOT NULL AND NOT ST_IsEmpty(" + g + ")");
        } else if (!entries_.empty()) {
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
            for (std::size_t k = 0; k < tree.nodes.size(); ++k) {
                sqlite_->sqlite3_bind_int64(node.get(), 1, static_cast<std::int64_t>(k + 1));
                sqlite_->sqlite3_bind_blob(node.get(), 2, tree.nodes[k].data(),
                                           static_cast<int>(tree.nodes[k].size()), SQLITE_STATIC);
                node.run();
            }
            std::vector<std::pair<std::int64_t, std::int64_t>> parents;
            for (std::size_t k = 1; k < tree.parents.size(); ++k)
                parents.emplace_back(static_cast<std::int64_t>(k + 1), tree.parents[k]);
            InsertPairs(*sqlite_, db, rtree_ + "_parent", parents);
            InsertPairs(*sqlite_, db, rtree_ + "_rowid", tree.leaves);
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
    // The levels from the leaves up, each its entries in order and where each of its groups of
    // at most `capacity` entries starts (with the end last); an entry of a level above the
    // leaves stands for a group of the level below by its index.
    struct Level {
        std::vector<Entry> entries;
        std::vector<std::size_t> starts;
        std::size_t groups() const { return starts.size() - 1; }
    };
    std::vector<Level> levels;
    std::vector<Entry> level = std::move(entries), scratch;
    while (true) {
        // Sort-tile-recursive: slices of neighbouring x, each cut into runs of neighbouring y.
        const std::size_t n = level.size();
        const std::size_t groups = std::max<std::size_t>(1, (n + capacity - 1) / capacity);
        const auto slices = static_cast<std::size_t>(std::ceil(std::sqrt(double(groups))));
        const std::size_t perSlice = slices * capacity;
        SortByCentre(level, scratch, 0);
        Level made;
        for (std::size_t s = 0; s < n; s += perSlice) {
            const std::size_t end = std::min(n, s + perSlice);
            SortByCentre(std::span(level).subspan(s, end - s), scratch, 1);
            for (std::size_t at = s; at < end; at += capacity)
                made.starts.push_back(at);
        }
        if (made.starts.empty())
            made.starts.push_back(0);
        made.starts.push_back(n);
        made.entries = std::move(level);
        levels.push_back(std::move(made));
        const Level& below = levels.back();
        if (below.groups() == 1)
            break;
        // The groups as the entries of the level above: their index and the box around them.
        level.clear();
        level.reserve(below.groups());
        for (std::size_t g = 0; g < below.groups(); ++g) {
            Entry e{static_cast<std::int64_t>(g), {INFINITY, -INFINITY, INFINITY, -INFINITY}};
            for (std::size_t k = below.starts[g]; k < below.starts[g + 1]; ++k)
                for (int axis = 0; axis < 2; ++axis) {
                    const Entry& c = below.entries[k];
                    e.box[2 * axis] = std::min(e.box[2 * axis], c.box[2 * axis]);
                    e.box[2 * axis + 1] = std::max(e.box[2 * axis + 1], c.box[2 * axis + 1]);
                }
            level.push_back(e);
        }
    }
    std::vector<Entry>().swap(scratch);

    // Numbered from the root down: the root 1, then each level's groups in turn.
    const std::size_t depth = levels.size() - 1;
    std::vector<std::int64_t> first(levels.size());
    std::int64_t next = 1;
    for (std::size_t l = levels.size(); l-- > 0;) {
        first[l] = next;
        next += static_cast<std::int64_t>(levels[l].groups());
    }
    Tree tree;
    tree.nodes.resize(static_cast<std::size_t>(next - 1));
    tree.parents.assign(static_cast<std::size_t>(next - 1), 0);
    // The leaf of each entry by its id when the ids are close together (a feature's, few gaps
    // among them): then they come out in order without sorting.
    const std::vector<Entry>& leaves = levels[0].entries;
    const std::size_t count = leaves.size();
    const auto [low, high] = std::minmax_element(
        leaves.begin(), leaves.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    const std::int64_t lowest = count > 0 ? low->id : 0, highest = count > 0 ? high->id : 0;
    const bool dense = count > 0 && static_cast<std::size_t>(highest - lowest) < 4 * count;
    std::vector<std::int64_t> leafOf(dense ? static_cast<std::size_t>(highest - lowest) + 1 : 0);
    for (std::size_t l = 0; l < levels.size(); ++l)
        for (std::size_t g = 0; g < levels[l].groups(); ++g) {
            const std::int64_t number = first[l] + static_cast<std::int64_t>(g);
            std::vector<unsigned char>& node = tree.nodes[static_cast<std::size_t>(number - 1)];
            node.assign(size, 0);
            if (number == 1)
                PutBigEndian(node.data(), depth, 2);
            const std::size_t from = levels[l].starts[g], to = levels[l].starts[g + 1];
            PutBigEndian(node.data() + 2, to - from, 2);
            unsigned char* cell = node.data() + 4;
            for (std::size_t k = from; k < to; ++k) {
                const Entry& e = levels[l].entries[k];
                const std::int64_t id = l == 0 ? e.id : first[l - 1] + e.id;
                PutBigEndian(cell, static_cast<std::uint64_t>(id), 8);
                for (int c = 0; c < 4; ++c)
                    PutBigEndian(cell + 8 + 4 * c, std::bit_cast<std::uint32_t>(e.box[c]), 4);
                cell += 24;
                if (l > 0)
                    tree.parents[static_cast<std::size_t>(id - 1)] = number;
                else if (dense)
                    leafOf[static_cast<std::size_t>(id - lowest)] = number;
                else
                    tree.leaves.emplace_back(id, number);
            }
        }
    if (dense) {
        tree.leaves.reserve(count);
        for (std::size_t k = 0; k < leafOf.size(); ++k)
            if (leafOf[k] != 0)
                tree.leaves.emplace_back(lowest + static_cast<std::int64_t>(k), leafOf[k]);
    } else {
        std::sort(tree.leaves.begin(), tree.leaves.end());
    }
    return tree;
}

} // namespace gis

#include "gis/geopackagerows.h"

#include "gis/sqlite.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace gis {
namespace {

// A GeoPackage's geometry is written little-endian here (its flags say so), whatever the
// machine's order.
void PutLittleEndian(std::vector<unsigned char>& out, std::uint64_t v, int bytes) {
    // Lowest byte first: 1001 (0x3E9) in 4 bytes goes out as E9 03 00 00.
    for (int k = 0; k < bytes; ++k, v >>= 8)
        out.push_back(static_cast<unsigned char>(v & 0xff));
}

void PutDouble(std::vector<unsigned char>& out, double v) {
    PutLittleEndian(out, std::bit_cast<std::uint64_t>(v), 8);
}

// ISO WKB geometry types (ISO 13249-3; OGC 06-103r4, 8.2.3).
constexpr std::uint32_t kWkbPoint = 1, kWkbLineString = 2, kWkbPointZ = 1001;

// The rows one INSERT takes at most: enough to share a statement's cost among many rows, few
// enough to stay well within SQLite's limit of parameters.
constexpr std::size_t kRowsPerStatement = 64;

// Copies the text, since SQLite's pointer lasts only until the statement moves on; NULL comes back
// as an empty string.
std::string Text(const Sqlite& sqlite, Statement& statement, int column) {
    const unsigned char* text = sqlite.sqlite3_column_text(statement.get(), column);
    return text == nullptr ? std::string() : reinterpret_cast<const char*>(text);
}

} // namespace

// Appends to `out` without clearing it, so that one buffer can hold the blobs of a whole batch. A
// line of 3 points takes 97 bytes: 8 of header, 32 of envelope, 9 of WKB header and count, 48 of
// coordinates.
void GeoPackageRows::Encode(Shape shape, std::int32_t system, std::span<const double> c,
                            const OGREnvelope& box, std::vector<unsigned char>& out) {
    // True of PointZ too. The flags' lowest bit is the byte order, and 0x02 adds the envelope of
    // four doubles, so the flags and the loop that writes the envelope must agree.
    const bool point = shape != Shape::Line;
    // "GP", version 0, flags: little-endian, with an x, y envelope unless a point.
    out.insert(out.end(), {'G', 'P', 0, static_cast<unsigned char>(point ? 0x01 : 0x03)});
    PutLittleEndian(out, static_cast<std::uint32_t>(system), 4);
    if (!point)
        for (const double v : {box.MinX, box.MaxX, box.MinY, box.MaxY})
            PutDouble(out, v);
    out.push_back(1); // little-endian WKB
    switch (shape) {
    case Shape::Point:
        PutLittleEndian(out, kWkbPoint, 4);
        break;
    case Shape::PointZ:
        PutLittleEndian(out, kWkbPointZ, 4);
        break;
    case Shape::Line:
        PutLittleEndian(out, kWkbLineString, 4);
        // The count is of points, two doubles each: 6 numbers make 3 points.
        PutLittleEndian(out, c.size() / 2, 4);
        break;
    }
    for (const double v : c)
        PutDouble(out, v);
}

GeoPackageRows::GeoPackageRows(const GdalFunctions& gdal, GDALDatasetH dataset, OGRLayerH layer,
                               Shape shape, const std::vector<std::string>& columns)
    : sqlite_(Sqlite::Loaded()), db_(gdal.GDALGetInternalHandle(dataset, "SQLITE_HANDLE")),
      table_(gdal.OGR_L_GetName(layer)), shape_(shape), columns_(columns.size()) {
    if (sqlite_ == nullptr || db_ == nullptr)
        throw std::runtime_error("GDAL's SQLite is out of reach");
    const Sqlite& sqlite = *sqlite_;
    auto* db = static_cast<sqlite3*>(db_);
    const std::string fid = gdal.OGR_L_GetFIDColumn(layer);
    const std::string geometry = gdal.OGR_L_GetGeometryColumn(layer);
    if (fid.empty() || geometry.empty())
        throw std::runtime_error("the table has no feature id or no geometry column");
    // GDAL makes the layer's table when it is first needed (with its triggers that count
    // features): now.
    if (gdal.OGR_L_SyncToDisk(layer) != OGRERR_NONE)
        throw std::runtime_error("GDAL has not made the table");

    // The system's id, as GDAL registered the geometry column; the table as GDAL made it, empty.
    {
        Statement system(sqlite, db,
                         "SELECT srs_id FROM gpkg_geometry_columns WHERE lower(table_name) = "
                         "lower(?1) AND lower(column_name) = lower(?2)");
        sqlite.sqlite3_bind_text(system.get(), 1, table_.c_str(), -1, SQLITE_TRANSIENT);
        sqlite.sqlite3_bind_text(system.get(), 2, geometry.c_str(), -1, SQLITE_TRANSIENT);
        if (!system.next())
            throw std::runtime_error("the geometry column is not registered");
        system_ = sqlite.sqlite3_column_int(system.get(), 0);
        Statement rows(sqlite, db, "SELECT count(*) FROM " + Quoted(table_));
        if (!rows.next() || sqlite.sqlite3_column_int64(rows.get(), 0) != 0)
            throw std::runtime_error("the table is not empty");
        Statement counted(sqlite, db,
                          "SELECT count(*) FROM sqlite_master WHERE name = 'gpkg_ogr_contents'");
        countsFeatures_ = counted.next() && sqlite.sqlite3_column_int(counted.get(), 0) == 1;
    }

    // The statements: many rows, and one.
    const int limit = sqlite.sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    perStatement_ = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(limit, 1)) / (columns_ + 2), 1, kRowsPerStatement);
    // The feature ids are SQLite's own, 1, 2, 3 ... in the empty table (AUTOINCREMENT): it gives
    // them faster than it checks ids given.
    std::string insert = "INSERT INTO " + Quoted(table_) + " (" + Quoted(geometry);
    for (const std::string& column : columns)
        insert += ", " + Quoted(column);
    insert += ") VALUES ";
    std::string row = "(?";
    for (std::size_t k = 0; k < columns_; ++k)
        row += ", ?";
    row += ")";
    std::string many = insert + row;
    for (std::size_t k = 1; k < perStatement_; ++k)
        many += ", " + row;
    many_ = std::make_unique<Statement>(sqlite, db, many);
    one_ = std::make_unique<Statement>(sqlite, db, insert + row);

    // GDAL's trigger that counts each inserted feature: kept, dropped until the end.
    Statement trigger(sqlite, db,
                      "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND name = ?1");
    const std::string name = "trigger_insert_feature_count_" + table_;
    sqlite.sqlite3_bind_text(trigger.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (trigger.next()) {
        triggers_.push_back(Text(sqlite, trigger, 1));
        Execute(sqlite, db, "DROP TRIGGER " + Quoted(Text(sqlite, trigger, 0)));
    }
    extent_[0] = extent_[1] = INFINITY;
    extent_[2] = extent_[3] = -INFINITY;
    const std::size_t batch = perStatement_;
    ids_.reserve(batch);
    values_.reserve(batch * columns_);
    geometries_.reserve(batch);
}

GeoPackageRows::~GeoPackageRows() = default;

// Returns the id at once, though the row may stay in the buffers until a later flush(). Without
// coordinates the geometry is NULL and the box is ignored.
std::int64_t GeoPackageRows::add(std::span<const double> coordinates, const OGREnvelope& box,
                                 std::span<const Value> values) {
    if (values.size() != columns_)
        throw std::logic_error("a row of the wrong width");
    const std::int64_t id = nextId_++;
    ids_.push_back(id);
    values_.insert(values_.end(), values.begin(), values.end());
    if (coordinates.empty()) {
        geometries_.emplace_back(0, 0);
    } else {
        // An offset and not a pointer, as blobs_ may move while it grows.
        const std::size_t at = blobs_.size();
        Encode(shape_, system_, coordinates, box, blobs_);
        geometries_.emplace_back(at, blobs_.size() - at);
        extent_[0] = std::min(extent_[0], box.MinX);
        extent_[1] = std::min(extent_[1], box.MinY);
        extent_[2] = std::max(extent_[2], box.MaxX);
        extent_[3] = std::max(extent_[3], box.MaxY);
        located_ = true;
    }
    ++count_;
    // With 64 rows to a statement, 130 features are flushed at the 64th and the 128th, and the
    // last 2 wait for finish().
    if (ids_.size() == perStatement_)
        flush();
    return id;
}

void GeoPackageRows::run(Statement& statement, std::size_t first, std::size_t rows) {
    const Sqlite& sqlite = *sqlite_;
    sqlite3_stmt* s = statement.get();
    int p = 1;
    for (std::size_t r = first; r < first + rows; ++r) {
        const auto [at, size] = geometries_[r];
        if (size == 0)
            sqlite.sqlite3_bind_null(s, p++);
        else
            sqlite.sqlite3_bind_blob(s, p++, blobs_.data() + at, static_cast<int>(size),
                                     SQLITE_STATIC);
        for (std::size_t c = r * columns_; c < (r + 1) * columns_; ++c) {
            const Value& v = values_[c];
            switch (v.kind) {
            case Value::Kind::Null:
                sqlite.sqlite3_bind_null(s, p++);
                break;
            case Value::Kind::Number:
                sqlite.sqlite3_bind_double(s, p++, v.number);
                break;
            case Value::Kind::Integer:
                sqlite.sqlite3_bind_int64(s, p++, v.integer);
                break;
            case Value::Kind::Text:
                sqlite.sqlite3_bind_text(s, p++, v.text.data(), static_cast<int>(v.text.size()),
                                         SQLITE_STATIC);
                break;
            }
        }
    }
    statement.run();
    // The ids SQLite gave are the ones counted.
    if (sqlite.sqlite3_last_insert_rowid(static_cast<sqlite3*>(db_)) != ids_[first + rows - 1])
        throw std::runtime_error("SQLite gave the features other ids than counted");
}

// many_ has places for exactly perStatement_ rows, so a shorter remainder goes in a row at a time.
// The buffers are cleared only after the runs, which read from them.
void GeoPackageRows::flush() {
    const std::size_t rows = ids_.size();
    if (rows == perStatement_)
        run(*many_, 0, rows);
    else
        for (std::size_t r = 0; r < rows; ++r)
            run(*one_, r, 1);
    ids_.clear();
    values_.clear();
    geometries_.clear();
    blobs_.clear();
}

void GeoPackageRows::finish() {
    if (finished_)
        return;
    finished_ = true;
    // Before the BEGIN below, so a rollback there does not take these rows back.
    flush();
    const Sqlite& sqlite = *sqlite_;
    auto* db = static_cast<sqlite3*>(db_);
    // Autocommit is off when the caller has a transaction open; SQLite does not nest BEGIN, so
    // committing or rolling back is then left to the caller.
    const bool own = sqlite.sqlite3_get_autocommit(db) != 0;
    try {
        if (own)
            Execute(sqlite, db, "BEGIN");
        const std::string table = Quoted(table_, '\'');
        if (countsFeatures_)
            Execute(sqlite, db,
                    "UPDATE gpkg_ogr_contents SET feature_count = " + std::to_string(count_) +
                        " WHERE lower(table_name) = lower(" + table + ")");
        Statement contents(sqlite, db,
                           "UPDATE gpkg_contents SET min_x = ?1, min_y = ?2, max_x = ?3, "
                           "max_y = ?4, last_change = strftime('%Y-%m-%dT%H:%M:%fZ', 'now') "
                           "WHERE lower(table_name) = lower(" +
                               table + ")");
        // With no geometry written the extent is still infinite, so NULLs are stored instead.
        for (int k = 0; k < 4; ++k)
            if (located_)
                sqlite.sqlite3_bind_double(contents.get(), k + 1, extent_[k]);
            else
                sqlite.sqlite3_bind_null(contents.get(), k + 1);
        contents.run();
        // Only now that the rows are in, or the trigger would have counted them on top of the
        // total set above.
        for (const std::string& sql : triggers_)
            Execute(sqlite, db, sql);
        if (own)
            Execute(sqlite, db, "COMMIT");
    } catch (const std::runtime_error&) {
        // Run directly with its result ignored, so that the first error is the one thrown on.
        if (own)
            sqlite.sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace gis

// A GeoPackage's features written straight into its table, many rows to an INSERT, instead of a
// feature at a time through GDAL.
//
// GDAL makes the file, the table with its fields, its system and its spatial index
// (GeoPackageIndex), and writes anything else (a list without points or lines, a GeoPackage
// where this cannot be used). Its own path for a feature, OGR_L_CreateFeature (an OGR feature
// filled field by field and its geometry made, then OGRGeoPackageTableLayer::ICreateFeature: the
// geometry encoded, the values bound, one INSERT run), is where it departs, each time for speed
// alone: a million points take a third less time than through GDAL, which keeps them within
// twice the time of a CSV (docs/PERFORMANCE.md).
// - No OGR feature or geometry per row: the values are bound as they are, and the geometry
//   encoded here in the GeoPackage's own form (OGC 12-128r18, 2.1.3: "GP", version, flags, the
//   system's id, the envelope for anything but a point, then the geometry as ISO WKB), byte for
//   byte as GDAL encodes it.
// - Prepared statements of 64 rows each, where GDAL runs one per feature; the feature ids are
//   SQLite's own (1, 2, 3 ... in the empty table), as they are when GDAL writes.
// - GDAL's trigger that counts features is set aside while the rows go in and the count written
//   at the end, as GDAL does for a layer it has just made (it adds its triggers when the layer is
//   first synced and writes the count it kept); the extent and the time of the change written as
//   GDAL writes them, the extent exactly (GDAL passes it through SQLite's printf, which keeps
//   16 digits in Debian 12's SQLite 3.40).
// The file is the one GDAL would have made, and GDAL or any reader goes on with it.
//
// SQLite is GDAL's own (gis/sqlite.h); where it cannot be reached, or the table is not as
// expected, the constructor throws and the features are written through GDAL.
#pragma once

#include "gis/gdallibrary.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gis {

struct Sqlite;
class Statement;

class GeoPackageRows {
public:
    // A column's value: none (NULL), a real number, an integer or a text.
    struct Value {
        enum class Kind : unsigned char { Null, Number, Integer, Text } kind = Kind::Null;
        double number = 0;
        std::int64_t integer = 0;
        std::string_view text;
    };
    // A geometry: points of x, y (Point, Line) or x, y, z (PointZ), in the layer's system in
    // x, y order (longitude first); none when there are no coordinates.
    enum class Shape { Point, PointZ, Line };

    // For the layer's table, to be filled with values for these columns, in this order. Throws
    // std::runtime_error when SQLite is out of reach or the table is not as GDAL makes it.
    GeoPackageRows(const GdalFunctions& gdal, GDALDatasetH dataset, OGRLayerH layer, Shape shape,
                   const std::vector<std::string>& columns);
    ~GeoPackageRows();
    GeoPackageRows(const GeoPackageRows&) = delete;
    GeoPackageRows& operator=(const GeoPackageRows&) = delete;

    // A row: its geometry's coordinates and the box around them, and its values, one for each
    // column. Its texts are read when its statement runs: they are to stay until flush().
    // Returns the feature's id. Throws std::runtime_error with SQLite's message.
    std::int64_t add(std::span<const double> coordinates, const OGREnvelope& box,
                     std::span<const Value> values);
    // Writes the rows added so far. Throws std::runtime_error.
    void flush();
    // After the last flush: the feature count, the extent and the time of the change written,
    // the triggers put back. Throws std::runtime_error.
    void finish();

    // A geometry in the GeoPackage's binary form, appended to `out` (a line with its box).
    static void Encode(Shape shape, std::int32_t system, std::span<const double> coordinates,
                       const OGREnvelope& box, std::vector<unsigned char>& out);

private:
    // Binds the rows added to a statement of that many rows and runs it.
    void run(Statement& statement, std::size_t first, std::size_t rows);

    const Sqlite* sqlite_ = nullptr;
    void* db_ = nullptr;
    std::string table_;
    Shape shape_;
    std::size_t columns_ = 0, perStatement_ = 1;
    std::int32_t system_ = 0;
    bool countsFeatures_ = false, finished_ = false;
    std::unique_ptr<Statement> many_, one_;
    std::vector<std::string> triggers_; // the SQL of the triggers set aside
    std::int64_t nextId_ = 1, count_ = 0;
    double extent_[4]; // min x, min y, max x, max y
    bool located_ = false;

    // The rows added and not yet written: ids, values, geometries (offset and size in blobs_).
    std::vector<std::int64_t> ids_;
    std::vector<Value> values_;
    std::vector<std::pair<std::size_t, std::size_t>> geometries_;
    std::vector<unsigned char> blobs_;
};

} // namespace gis

// A converted point list written to a GIS file through GDAL: each row a feature, its point (or
// the geodesic between its two points) the geometry, its columns and results the attributes, in
// the coordinate system the command works in.
//
// What a row becomes:
// - Geometry: the input point for a command that starts from a latitude and longitude (utm, tm,
//   lambert, utmups), the result point for one that ends in them (the inverses); for datum the
//   result in the target system (x and y for a projected one, x, y and z for a geocentric one);
//   for azimuth, geodesic and geodesic-direct the geodesic between the two points, as a line of
//   points at most 10 km apart (at most 101 points). A failed row has no geometry.
// - Attributes: every field of the row by its header name ("field_1" ... without a header), then
//   the results, "error" and "note". The command's inputs and results are real numbers (an angle
//   in decimal degrees as read; results written with --dms stay texts), the other fields texts.
//   A result whose name an input column already has (datum's lat, lon, h) gets "_2" appended.
// - System: the datum command's target system; EPSG:4326 for WGS 84 with its defining
//   1/f = 298.257223563; for any other ellipsoid a geographic system on it, named after it (the
//   catalogue's "WGS 84" has 1/f = 298.26 and is not EPSG:4326).
// - KML: the placemark's name from a column named "name" (any case) if there is one, the results
//   in its description. KML and FlatGeobuf keep no feature without a geometry: there a failed row
//   is left out (leftOut() counts them).
//
// The file is written in a folder of its own made beside the path, and moved over the path (the
// Shapefile with every file beside it) only by commit(): until then whatever was there stays.
// Rows are written in one transaction per chunk where the format has transactions (GeoPackage);
// a GeoPackage's rows go straight into its table (GeoPackageRows), its index is packed at the end
// (GeoPackageIndex).
//
// For terravue-convert and the Point List window alike: the converted chunks of pointlist/ in,
// no command line.
#pragma once

#include "pointlist/chunks.h"
#include "pointlist/convert.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace gis {

class FeatureWriter {
public:
    // Creates the file, through the GDAL driver of that short name, to be moved over `path` at
    // the end; an empty path or "-" writes to standard output (for the formats GDAL can write as
    // a stream: GeoJSON, KML). Loads GDAL. Throws std::runtime_error with a one-line message
    // ("cannot write 'out.gpkg': reason", "unknown format 'GPKX'").
    FeatureWriter(const std::string& path, const std::string& driver,
                  const pointlist::RowConverter& converter);
    // Abandons the file unless it was committed.
    ~FeatureWriter();
    FeatureWriter(const FeatureWriter&) = delete;
    FeatureWriter& operator=(const FeatureWriter&) = delete;

    // The list's delimiter, columns and header, before the first chunk is written.
    void setLayout(const pointlist::Layout& layout, const std::vector<std::string>& header);
    // Reads the rows of a converted chunk for writing (their fields, numbers and geometry) and
    // keeps them with the chunk, so that write() only hands them to the file: for the thread
    // that converted the chunk (pointlist::ChunkWorkers' `then`), on several chunks at once, after
    // setLayout().
    void prepare(pointlist::Chunk& chunk) const;
    // Writes the rows of a converted chunk (pointlist::convertChunk or skipChunk) as features,
    // read by prepare() or else here. Throws std::runtime_error, abandoning the file.
    void write(const pointlist::Chunk& chunk);
    // Finishes the file and moves it over the path. Throws std::runtime_error, abandoning it.
    void commit();
    // Removes what was written; the path keeps what it had.
    void abandon();
    // Removes the file being written when the process is ended by SIGINT, SIGTERM, SIGHUP or
    // SIGPIPE, for a program that writes one output at a time.
    void removeOnSignals();

    // Features written, and failed rows left out (KML, FlatGeobuf).
    std::size_t written() const;
    std::size_t leftOut() const;
    // What GDAL warned of while writing (a field name shortened for a Shapefile, a number too
    // wide for its field), each once.
    const std::vector<std::string>& warnings() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace gis

// A GIS file read as a point list: the features of one layer as the records of a CSV list, so
// that every reader of lists (terravue-convert, the Point List window) takes it as it takes a
// CSV file.
//
// A feature's geometry, never an attribute, is its point: its coordinates are the list's first
// columns, as the layer's system has them. A geographic system gives lat and lon in degrees
// (whatever its angular unit: grads, radians), a longitude counted from the system's own prime
// meridian, as its definition counts it; a projected or an engineering (local) system gives x
// and y, a geocentric one x, y and z; a point's Z is its height, h. The attributes follow by
// their names. A feature that is not a point (a line, a polygon, none) gives a record that fails
// with a message naming its geometry (unread()). Read for the area command, polygon features are
// their rings' vertices, a record each, with the feature in the polygon column, the part of a
// multipolygon in the part column and a hole's number in the hole column.
#pragma once

#include "pointlist/chunks.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace gis {

// A GIS file GDAL does not read, or does not read whole: what() is "cannot read 'in.gpkg':
// reason", the reason GDAL's message where it gives one.
class CannotRead : public std::runtime_error {
public:
    CannotRead(const std::string& path, const std::string& reason)
        : std::runtime_error("cannot read '" + path + "': " + reason), reason_(reason) {}
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

class FeatureList {
public:
    struct Options {
        // Polygon features as the area command reads them, a record for each vertex of their
        // rings.
        bool polygons = false;
    };
    // What the list's first columns hold of a feature's point.
    enum class Point {
        None,   // nothing: the layer has no geometry, its attributes are all the list has
        LatLon, // lat and lon: a geographic system, or a layer that names none
        XY,     // x and y: a projected or engineering (local) system
        XYZ,    // x, y and z: a geocentric system
    };
    // The longest record a feature gives: a feature whose attributes take more fails with a
    // message of its own. A list read from a FeatureList takes it as its longest line
    // (pointlist::ReadChoices).
    static constexpr std::size_t kLongestRecord = std::size_t{64} << 20;

    // Opens the file through GDAL: with its layer of that name or else its first. None when it is
    // a text list: a file GDAL reads as CSV text, which the lists read themselves, or one GDAL
    // does not read that is not GIS data by its name or first bytes (IsGisData). Loads GDAL.
    // Throws CannotRead for a file of GIS data that GDAL does not read, with GDAL's message, and
    // for a Shapefile whose .prj GDAL cannot read; std::runtime_error for a layer not there ("no
    // layer 'roads' in 'in.gpkg'"), and for an input refused before GDAL opens it (inputcheck.h:
    // a network name, a system that names files outside PROJ's folders).
    static std::unique_ptr<FeatureList> Open(const std::string& path, const std::string& layer,
                                             const Options& options);
    static std::unique_ptr<FeatureList> Open(const std::string& path, const std::string& layer) {
        return Open(path, layer, Options());
    }
    ~FeatureList();
    FeatureList(const FeatureList&) = delete;
    FeatureList& operator=(const FeatureList&) = delete;

    // The layer's coordinate system: "EPSG:27700" where it has a code, else its WKT; empty when
    // it has none.
    const std::string& system() const;
    Point point() const;
    // The point's columns as messages name them, with the system ("x and y in a projected
    // system, EPSG:27700"; "lat and lon in EPSG:4326").
    std::string describePoint() const;
    // Where a geographic system counts its longitudes from when that is not Greenwich ("the
    // Paris meridian (2.33722917° east of Greenwich)"); empty for Greenwich.
    const std::string& primeMeridian() const;
    // Whether the layer has polygon features, which Options::polygons reads as their vertices.
    bool hasPolygons() const;
    // The features read so far.
    std::size_t features() const;
    // The list's header as a command's columns are found in it by name (pointlist::findColumns):
    // where the features have a geometry, an attribute named like a coordinate column (lat,
    // latitude, x, easting, h, ...) is blank, so that it is never taken for the point.
    const std::vector<std::string>& namesToFind() const;
    // How many of the list's first columns the geometry fills.
    std::size_t pointColumns() const;
    // The records that fail with a message of their own: a feature that is not a point (for the
    // area command, not a polygon), one whose attributes are longer than kLongestRecord. Those of
    // the records read so far; a run whose columns take the point marks its chunks with them.
    const pointlist::UnreadRecords& unread() const;
    // What the reader is told of the file as it is opened: a Shapefile without its .dbf (its
    // features have no attributes), a layer that names no system (its coordinates read as
    // degrees).
    const std::vector<std::string>& warnings() const;
    // The list as text: a header, then one record per feature, read as features are read. Valid
    // while the list lives; a read error (see error()) ends it early.
    std::FILE* file();
    // Why reading stopped early: GDAL's message, or fewer features than the file declares;
    // empty when it did not.
    const std::string& error() const;

private:
    FeatureList();
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace gis

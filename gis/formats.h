// Which files are GIS files: the format a list is written in, chosen by the output's extension
// or named, and the inputs that may be read through GDAL. Plain string work: nothing here loads
// GDAL, so a CSV run never does.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gis {

// A GIS format a list is written in: its name for people, GDAL's driver, and the extensions that
// name it (the first the one a file is given).
struct Format {
    std::string_view title;
    std::string_view driver;
    std::span<const std::string_view> extensions;
};
// GeoPackage, GeoJSON, KML, Shapefile and FlatGeobuf, in that order.
std::span<const Format> Formats();

// GDAL's driver for an output: the one `format` names (a driver's short name, "GPKG"), or where
// it is empty the one the path's extension names (.gpkg GeoPackage, .geojson and .json GeoJSON,
// .kml KML, .shp ESRI Shapefile, .fgb FlatGeobuf; any case). None for a CSV list: the format
// "CSV" (any case), or no format and any other extension (.csv, .txt, none, standard output).
std::optional<std::string> OutputDriver(std::string_view path, std::string_view format);

// Whether an input may be a file GDAL reads as vector data: a named file (not standard input)
// whose extension is not one of a text list (.csv, .tsv, .txt, .dat, .xyz, none).
bool MayBeVector(std::string_view path);

// Whether a file is GIS data by its name or its first bytes, so that it is read through GDAL or
// not at all, never as a text list: an extension of a GIS format (.gpkg, .geojson, .json, .kml,
// .kmz, .shp, .shx, .dbf, .fgb, .gml, .gpx, .sqlite, ...; any case), or a beginning that says
// SQLite, FlatGeobuf, a Shapefile, a ZIP archive (KMZ, a spreadsheet), XML (KML, GML, GPX) or
// JSON. Reads at most the file's first bytes.
bool IsGisData(const std::string& path);

} // namespace gis

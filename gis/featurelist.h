// A GIS file read as a point list: the features of one layer as the lines of a CSV list, so that
// every reader of lists (terravue-convert, the Point List window) takes it as it takes a CSV
// file. A point geometry gives the columns lat and lon (x and y in a projected system), first;
// the attributes follow by their names. A feature without a point leaves them empty.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace gis {

class FeatureList {
public:
    // Opens the file through GDAL when it reads it as vector data (other than as CSV text, which
    // the lists read themselves), with its layer of that name or else its first. None when GDAL
    // does not read it so. Loads GDAL. Throws std::runtime_error when the layer is not there
    // ("no layer 'roads' in 'in.gpkg'"), or when the input is refused before GDAL opens it
    // (inputcheck.h: a network name, a system that names files outside PROJ's folders).
    static std::unique_ptr<FeatureList> Open(const std::string& path, const std::string& layer);
    ~FeatureList();
    FeatureList(const FeatureList&) = delete;
    FeatureList& operator=(const FeatureList&) = delete;

    // The layer's coordinate system: "EPSG:27700" where it has a code, else its WKT; empty when
    // it has none.
    const std::string& system() const;
    // The list as text: a header, then one line per feature, read as features are read. Valid
    // while the list lives; a read error (see error()) ends it early.
    std::FILE* file();
    // Why reading stopped early (GDAL's message); empty when it did not.
    const std::string& error() const;

private:
    FeatureList();
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace gis

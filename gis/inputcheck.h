// A GIS input looked at before GDAL opens it: nothing on the network, and no coordinate system
// text GDAL would parse that names files outside PROJ's data folders or is out of bounds.
//
// GDAL parses a file's coordinate system with PROJ contexts of its own, which read any file a
// system names (a FIFO named as a grid leaves it waiting for ever, "/etc/shadow" is opened) and
// take texts of any size: the program's own contexts keep to PROJ's data folders and bound the
// texts (geodesy/projaccess.h, geodesy/systemtext.h), GDAL's cannot be made to. So the texts a
// file gives GDAL are first read here and checked (geodesy::SystemTextFault), where the format
// keeps them: a GeoPackage's gpkg_spatial_ref_sys and a SQLite file's spatial_ref_sys, the .prj
// beside any file (a Shapefile's), a FlatGeobuf's header, a GeoJSON's or an Esri JSON's "crs" and
// "spatialReference" members, a GML's srsName attributes (and its .gfs), a VRT's systems; and a
// VRT's sources, the files of a ZIP archive and those of a folder are checked in turn as inputs
// (a source's name first). Other formats are opened as GDAL opens them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gis {

// Why a name would have GDAL reach the network, a sentence without its full stop: on one of its
// network file systems ("'/vsicurl/http://a/b.gpkg' is on GDAL's network file system /vsicurl/:
// this program never reaches the network"), also inside another (/vsizip//vsicurl/...), or a URL
// ("http://", "ftp://", any "scheme://"). None for any other name. Plain string work: no GDAL.
std::optional<std::string> NetworkName(std::string_view name);

// The open options GDAL is to open an input with, a list of texts ending in a null pointer:
// for a GML, WRITE_GFS=NO (GDAL would otherwise leave a .gfs file beside it); none for others.
class OpenOptions {
public:
    const char* const* get() const { return list_.empty() ? nullptr : list_.data(); }
    void add(const char* option);

private:
    std::vector<const char*> list_;
};

// The GDAL drivers inputs are identified and opened with, a list ending in a null pointer: those
// whose coordinate system texts CheckInput reads before GDAL does, and those that read none from
// the file. Any other format is not read (it may name files to open in a system the program
// cannot check first): converted to a GeoPackage, it is.
const char* const* ReadDrivers();
// What the formats read are, and what to do with another, for a message.
inline constexpr std::string_view kFormatsRead =
    "(GeoPackage, Shapefile, FlatGeobuf, GeoJSON, GML, KML, GPX, MapInfo, DXF, OSM, "
    "spreadsheets and VRTs of them are read; another format, convert to a GeoPackage first, e.g. "
    "with ogr2ogr -f GPKG)";

// Throws CannotRead (featurelist.h: "cannot read 'shadow.shp': the grid /etc/shadow lies outside
// PROJ's data folders, the only ones grids are read from: put it in ..."), when the
// input is a network name, a linked coordinate system (GeoJSON's "link"), a coordinate system
// text of it as above fails geodesy::SystemTextFault, a .prj beside it is no regular file or too
// long, or a VRT's source fails the same checks. A file that is not there, or that GDAL does not
// take, passes: GDAL's opening says why. Loads GDAL and PROJ. Returns the options to open it
// with.
OpenOptions CheckInput(const std::string& path);

} // namespace gis

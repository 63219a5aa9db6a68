// GDAL kept off the network, whatever a file says, as the program promises.
//
// GDAL reaches the network by names and by what files say: a name on one of its network file
// systems (/vsicurl/, /vsis3/, /vsigs/, /vsiaz/, /vsiadls/, /vsioss/, /vsiswift/, /vsiwebhdfs/,
// /vsihdfs/ and their streaming kinds, also inside /vsizip/ and the like or as a VRT's source), a
// URL given as a file (GeoJSON), a linked coordinate system (GeoJSON's "link" crs), a GML's
// application schema, a driver that connects to a server (PostgreSQL, WFS, ...), and PROJ's
// network grids. Configured as GDAL loads (gdallibrary.h), before any file is opened:
// - those file systems are taken over by handlers of the program's own that open nothing
//   (VSIInstallPluginHandler), so no reader, at any depth, reaches the network through them;
// - every HTTP request GDAL makes (CPLHTTPFetch) fails at once (CPLHTTPSetFetchCallback);
// - GML_DOWNLOAD_WFS_SCHEMA is off, and a GML's links to other files are not followed
//   (GML_SKIP_RESOLVE_ELEMS=ALL, whatever the environment says);
// - the drivers that open connection strings rather than files (those declaring a connection
//   prefix: PostgreSQL "PG:", WFS "WFS:", ..., GPSBabel, which runs a program) and GDAL's HTTP
//   driver are taken out;
// - PROJ's networking is off in GDAL's contexts too (OSRSetPROJEnableNetwork), as in the
//   program's (geodesy/projaccess.h).
// NetworkName (inputcheck.h) refuses such a name by its text before GDAL sees it, with a message.
#pragma once

#include "gis/gdallibrary.h"

#include <span>
#include <string_view>

namespace gis {

// The network file systems of GDAL's, by their prefixes ("/vsicurl/").
std::span<const std::string_view> NetworkFileSystems();

// Configures GDAL as above: once, before its drivers are used.
void KeepOffline(const GdalFunctions& gdal);

} // namespace gis

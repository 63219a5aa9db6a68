// Internal to map/: what the map's tests ask of the netCDF library's loader beyond
// netcdflibrary.h.
#pragma once

namespace worldmap::internal {

// The library's soname, as the program was built against it ("libnetcdf.so.19").
const char* NetCdfLibraryName();

} // namespace worldmap::internal

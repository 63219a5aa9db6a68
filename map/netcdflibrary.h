// The netCDF library's functions, for terravue-mapreader, the helper the map's files are read in
// (mapreader.h): never loaded into the program itself.
//
// libnetcdf brings HDF5, curl and their libraries with it. Loaded with dlopen, RTLD_LOCAL, by the
// soname built against, as PROJ is (geodesy/projlibrary.h); the package names that library as a
// dependency (packaging/package.cmake). Each member has the type of the <netcdf.h> function it
// is named after: NetCdf().nc_open(path, NC_NOWRITE, &id).
#pragma once

#include "map/mapreader.h"

#include <netcdf.h>

#include <cstdint>
#include <string>

namespace worldmap {

#define TERRAVUE_NETCDF_FUNCTIONS(X)                                                               \
    X(nc_open)                                                                                     \
    X(nc_close)                                                                                    \
    X(nc_strerror)                                                                                 \
    X(nc_inq_varid)                                                                                \
    X(nc_inq_varndims)                                                                             \
    X(nc_inq_vardimid)                                                                             \
    X(nc_inq_dimlen)                                                                               \
    X(nc_inq_attlen)                                                                               \
    X(nc_get_att_text)                                                                             \
    X(nc_get_var_schar)                                                                            \
    X(nc_get_var_short)                                                                            \
    X(nc_get_var_int)                                                                              \
    X(nc_get_var_double)

struct NetCdfFunctions {
#define TERRAVUE_NETCDF_MEMBER(name) decltype(&::name) name = nullptr;
    TERRAVUE_NETCDF_FUNCTIONS(TERRAVUE_NETCDF_MEMBER)
#undef TERRAVUE_NETCDF_MEMBER
    // HDF5's H5Eset_auto2, from the library netCDF brought with it, when it did. netCDF 4.9.0
    // turns HDF5's printing of its error stack off only in the thread that first opened a
    // file; in any other it prints a page of "can't locate attribute" for every variable it
    // reads. Called with (H5E_DEFAULT, null, null) before a file is opened, in the thread that
    // opens it.
    int (*silenceHdf5)(std::int64_t stack, void* print, void* data) = nullptr;
};

// The functions, the library loaded by the first call. Throws MapDataError when it cannot be
// loaded or lacks one of them, naming the library. The helper calls the library from one thread
// only (netCDF is not thread-safe).
const NetCdfFunctions& NetCdf();

} // namespace worldmap

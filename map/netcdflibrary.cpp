#include "map/netcdflibrary.h"

#include "map/internal/netcdflibrary.h"

#include <dlfcn.h>

#include <type_traits>

namespace worldmap {
namespace {

NetCdfFunctions Load() {
    // The library the program was built against, by its soname (TERRAVUE_NETCDF_LIBRARY).
    void* library = dlopen(TERRAVUE_NETCDF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        throw MapDataError(std::string("The netCDF library ") + TERRAVUE_NETCDF_LIBRARY +
                           " could not be loaded: " + dlerror());
    NetCdfFunctions f;
    const auto find = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (function == nullptr)
            throw MapDataError(std::string("The netCDF library ") + TERRAVUE_NETCDF_LIBRARY +
                               " has no " + name);
    };
#define TERRAVUE_NETCDF_FIND(name) find(f.name, #name);
    TERRAVUE_NETCDF_FUNCTIONS(TERRAVUE_NETCDF_FIND)
#undef TERRAVUE_NETCDF_FIND
    // Looked up in netCDF's own dependencies; a build without HDF5 has none.
    f.silenceHdf5 = reinterpret_cast<decltype(f.silenceHdf5)>(dlsym(library, "H5Eset_auto2"));
    return f;
}

} // namespace

const NetCdfFunctions& NetCdf() {
    static const NetCdfFunctions functions = Load();
    return functions;
}

const char* internal::NetCdfLibraryName() {
    return TERRAVUE_NETCDF_LIBRARY;
}

} // namespace worldmap

#include "gis/gdallibrary.h"

#include "geodesy/fpfault.h"
#include "geodesy/projlibrary.h"
#include "gis/offline.h"

#include <dlfcn.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace gis {
namespace {

// The warnings GDAL gives on this thread while a QuietGdal lasts, and its first failure.
thread_local std::vector<std::string>* gWarnings = nullptr;
thread_local std::string* gFailure = nullptr;

void CPL_STDCALL KeepWarnings(CPLErr level, CPLErrorNum, const char* message) {
    if ((level == CE_Failure || level == CE_Fatal) && gFailure != nullptr && gFailure->empty() &&
        message != nullptr)
        *gFailure = message;
    if (level != CE_Warning || gWarnings == nullptr || message == nullptr)
        return;
    if (gWarnings->size() < 20 &&
        std::find(gWarnings->begin(), gWarnings->end(), message) == gWarnings->end())
        gWarnings->emplace_back(message);
}

GdalFunctions Load() {
    // The library the program was built against, by its soname (TERRAVUE_GDAL_LIBRARY).
    void* library = dlopen(TERRAVUE_GDAL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        throw std::runtime_error(std::string("GDAL's library ") + TERRAVUE_GDAL_LIBRARY +
                                 " could not be loaded: " + dlerror());
    GdalFunctions f;
    const auto find = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (function == nullptr)
            throw std::runtime_error(std::string("GDAL's library ") + TERRAVUE_GDAL_LIBRARY +
                                     " has no " + name);
    };
#define TERRAVUE_GDAL_FIND(name) find(f.name, #name);
    TERRAVUE_GDAL_FUNCTIONS(TERRAVUE_GDAL_FIND)
#undef TERRAVUE_GDAL_FIND
    // PROJ first, the library GDAL's contexts come from: their networking off (projaccess.h).
    try {
        geodesy::Proj();
    } catch (const geodesy::CommandError& e) {
        throw std::runtime_error(e.what());
    }
    f.GDALAllRegister();
    KeepOffline(f);
    return f;
}

} // namespace

const GdalFunctions& Gdal() {
    // If Load throws, the static stays uninitialised, which is what lets a later call retry.
    static const GdalFunctions functions = Load();
    return functions;
}

QuietGdal::QuietGdal(const GdalFunctions& gdal, std::vector<std::string>* warnings,
                     std::string* failure)
    : gdal_(gdal), outer_(gWarnings), outerFailure_(gFailure) {
    gWarnings = warnings;
    gFailure = failure;
    gdal_.CPLPushErrorHandlerEx(KeepWarnings, nullptr);
    gdal_.CPLErrorReset();
}

QuietGdal::~QuietGdal() {
    gdal_.CPLPopErrorHandler();
    gWarnings = outer_;
    gFailure = outerFailure_;
}

} // namespace gis

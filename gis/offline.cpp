#include "gis/offline.h"

#include <cpl_http.h>
#include <cpl_vsi.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace gis {
namespace {

constexpr std::string_view kNetworkFileSystems[] = {
    "/vsicurl/",
    "/vsicurl_streaming/",
    "/vsis3/",
    "/vsis3_streaming/",
    "/vsigs/",
    "/vsigs_streaming/",
    "/vsiaz/",
    "/vsiaz_streaming/",
    "/vsiadls/",
    "/vsioss/",
    "/vsioss_streaming/",
    "/vsiswift/",
    "/vsiswift_streaming/",
    "/vsiwebhdfs/",
    "/vsihdfs/",
};

constexpr const char* kNoNetwork = "This program never reaches the network";

// The file systems' handlers: nothing exists there, nothing opens.
void* OpenNothing(void*, const char*, const char*) {
    errno = ENETUNREACH;
    return nullptr;
}

int StatNothing(void*, const char*, VSIStatBufL*, int) {
    errno = ENETUNREACH;
    return -1;
}

const GdalFunctions* gGdal = nullptr;

// Every HTTP request: failed, with the reason.
CPLHTTPResult* FetchNothing(const char*, CSLConstList, GDALProgressFunc, void*,
                            CPLHTTPFetchWriteFunc, void*, void*) {
    auto* result = static_cast<CPLHTTPResult*>(gGdal->VSICalloc(1, sizeof(CPLHTTPResult)));
    if (result == nullptr)
        return nullptr;
    result->nStatus = 1;
    result->pszErrBuf = gGdal->VSIStrdup(kNoNetwork);
    return result;
}

void TakeOverFileSystems(const GdalFunctions& gdal) {
    // Listing the file systems has GDAL install its own first, which these then replace.
    gdal.CSLDestroy(gdal.VSIGetFileSystemsPrefixes());
    // GDAL keeps a plugin's prefix as the pointer it is given (it copies the callbacks): the
    // names live as long as the program, never moved (a deque's elements stay where they are).
    static auto* const names = new std::deque<std::string>;
    for (const std::string_view prefix : kNetworkFileSystems) {
        VSIFilesystemPluginCallbacksStruct* callbacks =
            gdal.VSIAllocFilesystemPluginCallbacksStruct();
        callbacks->open = OpenNothing;
        callbacks->stat = StatNothing;
        const std::string& name = names->emplace_back(prefix);
        gdal.VSIInstallPluginHandler(name.c_str(), callbacks);
        // "/vsicurl?url=..." names the same file system.
        const std::string& query = names->emplace_back(name.substr(0, name.size() - 1) + "?");
        gdal.VSIInstallPluginHandler(query.c_str(), callbacks);
        gdal.VSIFreeFilesystemPluginCallbacksStruct(callbacks);
    }
}

void RemoveNetworkDrivers(const GdalFunctions& gdal) {
    std::vector<GDALDriverH> network;
    for (int i = 0; i < gdal.GDALGetDriverCount(); ++i) {
        GDALDriverH driver = gdal.GDALGetDriver(i);
        const char* name = gdal.GDALGetDriverShortName(driver);
        if (gdal.GDALGetMetadataItem(driver, GDAL_DMD_CONNECTION_PREFIX, nullptr) != nullptr ||
            (name != nullptr && std::strcmp(name, "HTTP") == 0))
            network.push_back(driver);
    }
    for (GDALDriverH driver : network)
        gdal.GDALDeregisterDriver(driver);
}

} // namespace

std::span<const std::string_view> NetworkFileSystems() {
    return kNetworkFileSystems;
}

void KeepOffline(const GdalFunctions& gdal) {
    gGdal = &gdal;
    gdal.CPLSetConfigOption("GML_DOWNLOAD_WFS_SCHEMA", "NO");
    // Whatever the environment says: a GML's links (xlink:href) are not followed to other files.
    gdal.CPLSetConfigOption("GML_SKIP_RESOLVE_ELEMS", "ALL");
    gdal.CPLHTTPSetFetchCallback(FetchNothing, nullptr);
    gdal.OSRSetPROJEnableNetwork(0);
    TakeOverFileSystems(gdal);
    RemoveNetworkDrivers(gdal);
}

} // namespace gis

// GDAL's functions, from its library loaded the first time a list is written to or read from a
// GIS format.
//
// GDAL brings a hundred shared objects or so (PROJ, SQLite, GEOS, the format libraries); linked
// with the programs they would slow every start of the calculator and every plain CSV run. Loaded
// here with dlopen instead, RTLD_LOCAL, as PROJ is (geodesy/projlibrary.h). Each member has the
// type of the C API function it is named after, so that a call reads as the C API's:
// Gdal().OGR_F_SetFieldDouble(feature, k, v).
#pragma once

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_http.h>
#include <cpl_minixml.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <string>
#include <vector>

namespace gis {

// The functions of GDAL's C API the GIS formats call.
#define TERRAVUE_GDAL_FUNCTIONS(X)                                                                 \
    X(CPLDestroyXMLNode)                                                                           \
    X(CPLErrorReset)                                                                               \
    X(CPLGetLastErrorType)                                                                         \
    X(CPLGetLastErrorMsg)                                                                          \
    X(CPLHTTPSetFetchCallback)                                                                     \
    X(CPLParseXMLFile)                                                                             \
    X(CPLPopErrorHandler)                                                                          \
    X(CPLPushErrorHandlerEx)                                                                       \
    X(CPLSetConfigOption)                                                                          \
    X(CPLSetThreadLocalConfigOption)                                                               \
    X(CSLDestroy)                                                                                  \
    X(GDALAllRegister)                                                                             \
    X(GDALClose)                                                                                   \
    X(GDALCreate)                                                                                  \
    X(GDALDatasetCommitTransaction)                                                                \
    X(GDALDatasetCreateLayer)                                                                      \
    X(GDALDatasetExecuteSQL)                                                                       \
    X(GDALDatasetGetLayer)                                                                         \
    X(GDALDatasetGetLayerByName)                                                                   \
    X(GDALDatasetGetLayerCount)                                                                    \
    X(GDALDatasetReleaseResultSet)                                                                 \
    X(GDALDatasetStartTransaction)                                                                 \
    X(GDALDeregisterDriver)                                                                        \
    X(GDALGetDatasetDriver)                                                                        \
    X(GDALGetDriver)                                                                               \
    X(GDALGetDriverByName)                                                                         \
    X(GDALGetDriverCount)                                                                          \
    X(GDALGetDriverShortName)                                                                      \
    X(GDALGetInternalHandle)                                                                       \
    X(GDALGetMetadataItem)                                                                         \
    X(GDALIdentifyDriverEx)                                                                        \
    X(GDALOpenEx)                                                                                  \
    X(GDALVersionInfo)                                                                             \
    X(OGR_F_Create)                                                                                \
    X(OGR_F_Destroy)                                                                               \
    X(OGR_F_GetFID)                                                                                \
    X(OGR_F_GetFieldAsString)                                                                      \
    X(OGR_F_GetGeometryRef)                                                                        \
    X(OGR_F_IsFieldSetAndNotNull)                                                                  \
    X(OGR_F_SetFID)                                                                                \
    X(OGR_F_SetFieldDouble)                                                                        \
    X(OGR_F_SetFieldInteger)                                                                       \
    X(OGR_F_SetFieldInteger64)                                                                     \
    X(OGR_F_SetFieldNull)                                                                          \
    X(OGR_F_SetFieldString)                                                                        \
    X(OGR_F_SetGeometry)                                                                           \
    X(OGR_F_SetGeometryDirectly)                                                                   \
    X(OGR_FD_GetFieldCount)                                                                        \
    X(OGR_FD_GetFieldDefn)                                                                         \
    X(OGR_FD_GetFieldIndex)                                                                        \
    X(OGR_Fld_Create)                                                                              \
    X(OGR_Fld_Destroy)                                                                             \
    X(OGR_Fld_GetNameRef)                                                                          \
    X(OGR_Fld_SetWidth)                                                                            \
    X(OGR_GT_Flatten)                                                                              \
    X(OGR_GT_HasZ)                                                                                 \
    X(OGR_GeomTransformer_Create)                                                                  \
    X(OGR_GeomTransformer_Destroy)                                                                 \
    X(OGR_GeomTransformer_Transform)                                                               \
    X(OGR_G_AddPoint_2D)                                                                           \
    X(OGR_G_CreateGeometry)                                                                        \
    X(OGR_G_DestroyGeometry)                                                                       \
    X(OGR_G_Empty)                                                                                 \
    X(OGR_G_GetEnvelope)                                                                           \
    X(OGR_G_GetGeometryCount)                                                                      \
    X(OGR_G_GetGeometryName)                                                                       \
    X(OGR_G_GetGeometryRef)                                                                        \
    X(OGR_G_GetGeometryType)                                                                       \
    X(OGR_G_GetPoint)                                                                              \
    X(OGR_G_GetPointCount)                                                                         \
    X(OGR_G_GetX)                                                                                  \
    X(OGR_G_GetY)                                                                                  \
    X(OGR_G_Is3D)                                                                                  \
    X(OGR_G_IsEmpty)                                                                               \
    X(OGR_G_SetPoint)                                                                              \
    X(OGR_G_SetPoint_2D)                                                                           \
    X(OGR_L_CreateFeature)                                                                         \
    X(OGR_L_CreateField)                                                                           \
    X(OGR_L_GetFeatureCount)                                                                       \
    X(OGR_L_GetGeomType)                                                                           \
    X(OGR_L_GetLayerDefn)                                                                          \
    X(OGR_L_GetName)                                                                               \
    X(OGR_L_GetFIDColumn)                                                                          \
    X(OGR_L_GetGeometryColumn)                                                                     \
    X(OGR_L_GetNextFeature)                                                                        \
    X(OGR_L_GetSpatialRef)                                                                         \
    X(OGR_L_ResetReading)                                                                          \
    X(OGR_L_SyncToDisk)                                                                            \
    X(OSRAutoIdentifyEPSG)                                                                         \
    X(OSRClone)                                                                                    \
    X(OSRDestroySpatialReference)                                                                  \
    X(OSRExportToWktEx)                                                                            \
    X(OSRGetAngularUnits)                                                                          \
    X(OSRGetAuthorityCode)                                                                         \
    X(OSRGetAuthorityName)                                                                         \
    X(OSRGetName)                                                                                  \
    X(OSRGetPrimeMeridian)                                                                         \
    X(OSRIsGeocentric)                                                                             \
    X(OSRIsGeographic)                                                                             \
    X(OSRIsLocal)                                                                                  \
    X(OSRIsProjected)                                                                              \
    X(OSRNewSpatialReference)                                                                      \
    X(OSRRelease)                                                                                  \
    X(OSRSetAuthority)                                                                             \
    X(OSRSetAxisMappingStrategy)                                                                   \
    X(OSRSetFromUserInput)                                                                         \
    X(OSRSetGeogCS)                                                                                \
    X(OSRSetPROJEnableNetwork)                                                                     \
    X(VSIAllocFilesystemPluginCallbacksStruct)                                                     \
    X(VSICalloc)                                                                                   \
    X(VSIFCloseL)                                                                                  \
    X(VSIFOpenL)                                                                                   \
    X(VSIFReadL)                                                                                   \
    X(VSIFree)                                                                                     \
    X(VSIFreeFilesystemPluginCallbacksStruct)                                                      \
    X(VSIGetFileSystemsPrefixes)                                                                   \
    X(VSIInstallPluginHandler)                                                                     \
    X(VSIReadDir)                                                                                  \
    X(VSIReadDirRecursive)                                                                         \
    X(VSIStatExL)                                                                                  \
    X(VSIStdoutSetRedirection)                                                                     \
    X(VSIStrdup)

struct GdalFunctions {
#define TERRAVUE_GDAL_MEMBER(name) decltype(&::name) name = nullptr;
    TERRAVUE_GDAL_FUNCTIONS(TERRAVUE_GDAL_MEMBER)
#undef TERRAVUE_GDAL_MEMBER
};

// The functions, GDAL's library loaded, its drivers registered and kept off the network
// (offline.h) by the first call. Throws
// std::runtime_error when it cannot be loaded or lacks one of them, naming the library; the next
// call tries again. Safe to call from several threads.
const GdalFunctions& Gdal();

// GDAL's messages kept from standard error for the span of a call: its warnings (each once) go
// into `warnings` when given, its failures stay GDAL's last error (CPLGetLastErrorMsg) and the
// first of them goes into `failure` when given and empty.
class QuietGdal {
public:
    explicit QuietGdal(const GdalFunctions& gdal, std::vector<std::string>* warnings = nullptr,
                       std::string* failure = nullptr);
    ~QuietGdal();
    QuietGdal(const QuietGdal&) = delete;
    QuietGdal& operator=(const QuietGdal&) = delete;

private:
    const GdalFunctions& gdal_;
    std::vector<std::string>* outer_;
    std::string* outerFailure_;
};

} // namespace gis

#include "gis/featurelist.h"

#include "gis/gdallibrary.h"
#include "gis/inputcheck.h"
#include "pointlist/table.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

#include <sys/types.h>

namespace gis {

struct FeatureList::State {
    const GdalFunctions& gdal;
    GDALDatasetH dataset = nullptr;
    OGRLayerH layer = nullptr;
    bool projected = false;
    std::string system;
    std::string error;
    std::FILE* file = nullptr;
    std::string pending; // text made and not yet read
    std::size_t at = 0;
    bool headerDone = false, ended = false;

    explicit State(const GdalFunctions& g) : gdal(g) {}

    // Adds the next line of the list to `pending`; false at the end.
    bool nextLine();
    void header();
    static ssize_t Read(void* cookie, char* buffer, std::size_t size);
};

void FeatureList::State::header() {
    pointlist::appendField(pending, projected ? "x" : "lat", pointlist::Delimiter::Comma, true);
    pointlist::appendField(pending, projected ? "y" : "lon", pointlist::Delimiter::Comma);
    OGRFeatureDefnH definition = gdal.OGR_L_GetLayerDefn(layer);
    const int count = gdal.OGR_FD_GetFieldCount(definition);
    for (int k = 0; k < count; ++k)
        pointlist::appendField(pending,
                               gdal.OGR_Fld_GetNameRef(gdal.OGR_FD_GetFieldDefn(definition, k)),
                               pointlist::Delimiter::Comma);
    pending += '\n';
}

bool FeatureList::State::nextLine() {
    if (!headerDone) {
        headerDone = true;
        header();
        return true;
    }
    if (ended)
        return false;
    QuietGdal quiet(gdal);
    OGRFeatureH feature = gdal.OGR_L_GetNextFeature(layer);
    if (feature == nullptr) {
        if (gdal.CPLGetLastErrorType() == CE_Failure)
            error = gdal.CPLGetLastErrorMsg();
        ended = true;
        return false;
    }
    // The point: y, x for a geographic system (latitude, longitude), x, y for a projected one.
    std::string a, b;
    OGRGeometryH geometry = gdal.OGR_F_GetGeometryRef(feature);
    if (geometry != nullptr &&
        gdal.OGR_GT_Flatten(gdal.OGR_G_GetGeometryType(geometry)) == wkbPoint &&
        !gdal.OGR_G_IsEmpty(geometry)) {
        const auto text = [](double v) {
            char buffer[32];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
            return std::string(buffer, end);
        };
        const double x = gdal.OGR_G_GetX(geometry, 0), y = gdal.OGR_G_GetY(geometry, 0);
        a = text(projected ? x : y);
        b = text(projected ? y : x);
    }
    pointlist::appendField(pending, a, pointlist::Delimiter::Comma, true);
    pointlist::appendField(pending, b, pointlist::Delimiter::Comma);
    const int count = gdal.OGR_FD_GetFieldCount(gdal.OGR_L_GetLayerDefn(layer));
    for (int k = 0; k < count; ++k)
        pointlist::appendField(pending,
                               gdal.OGR_F_IsFieldSetAndNotNull(feature, k)
                                   ? gdal.OGR_F_GetFieldAsString(feature, k)
                                   : "",
                               pointlist::Delimiter::Comma);
    pending += '\n';
    gdal.OGR_F_Destroy(feature);
    return true;
}

ssize_t FeatureList::State::Read(void* cookie, char* buffer, std::size_t size) {
    State& s = *static_cast<State*>(cookie);
    while (s.at == s.pending.size()) {
        s.pending.clear();
        s.at = 0;
        if (!s.nextLine())
            return s.error.empty() ? 0 : -1;
    }
    const std::size_t n = std::min(size, s.pending.size() - s.at);
    std::memcpy(buffer, s.pending.data() + s.at, n);
    s.at += n;
    return static_cast<ssize_t>(n);
}

FeatureList::FeatureList() = default;

FeatureList::~FeatureList() {
    if (state_->file)
        std::fclose(state_->file);
    if (state_->dataset) {
        QuietGdal quiet(state_->gdal);
        state_->gdal.GDALClose(state_->dataset);
    }
}

std::unique_ptr<FeatureList> FeatureList::Open(const std::string& path, const std::string& layer) {
    const GdalFunctions& gdal = Gdal();
    // Nothing fetched, no system that names files outside PROJ's folders, nothing left beside.
    const OpenOptions opening = CheckInput(path);
    QuietGdal quiet(gdal);
    GDALDatasetH dataset = gdal.GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr,
                                           opening.get(), nullptr);
    if (dataset == nullptr)
        return nullptr;
    if (std::strcmp(gdal.GDALGetDriverShortName(gdal.GDALGetDatasetDriver(dataset)), "CSV") == 0) {
        gdal.GDALClose(dataset);
        return nullptr;
    }
    std::unique_ptr<FeatureList> list(new FeatureList);
    list->state_ = std::make_unique<State>(gdal);
    State& s = *list->state_;
    s.dataset = dataset;
    s.layer = layer.empty() ? (gdal.GDALDatasetGetLayerCount(dataset) > 0
                                   ? gdal.GDALDatasetGetLayer(dataset, 0)
                                   : nullptr)
                            : gdal.GDALDatasetGetLayerByName(dataset, layer.c_str());
    if (s.layer == nullptr)
        throw std::runtime_error(layer.empty() ? "no layer in '" + path + "'"
                                               : "no layer '" + layer + "' in '" + path + "'");
    if (OGRSpatialReferenceH system = gdal.OGR_L_GetSpatialRef(s.layer)) {
        s.projected = gdal.OSRIsProjected(system) != 0;
        OGRSpatialReferenceH identified = gdal.OSRClone(system);
        gdal.OSRAutoIdentifyEPSG(identified);
        const char* authority = gdal.OSRGetAuthorityName(identified, nullptr);
        const char* code = gdal.OSRGetAuthorityCode(identified, nullptr);
        if (authority != nullptr && code != nullptr) {
            s.system = std::string(authority) + ":" + code;
        } else {
            char* wkt = nullptr;
            const char* const options[] = {"FORMAT=WKT2", nullptr};
            if (gdal.OSRExportToWktEx(system, &wkt, options) == OGRERR_NONE && wkt != nullptr)
                s.system = wkt;
            gdal.VSIFree(wkt);
        }
        gdal.OSRDestroySpatialReference(identified);
    }
    gdal.OGR_L_ResetReading(s.layer);
    const cookie_io_functions_t functions{State::Read, nullptr, nullptr, nullptr};
    s.file = ::fopencookie(&s, "r", functions);
    if (s.file == nullptr)
        throw std::runtime_error("cannot read '" + path + "'");
    return list;
}

const std::string& FeatureList::system() const {
    return state_->system;
}

std::FILE* FeatureList::file() {
    return state_->file;
}

const std::string& FeatureList::error() const {
    return state_->error;
}

} // namespace gis

#include "geodesy/geodesic.h"

#include "geodesy/fpfault.h"
#include "geodesy/numbertext.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace geodesy {
namespace {

// Runs a GeographicLib call with the floating-point flags saved and restored around it, so
// that whatever it raises on the way is dropped; the results are then checked instead.
template <class Call> void Quietly(const Call& call) {
    std::fenv_t saved;
    std::feholdexcept(&saved);
    try {
        call();
    } catch (...) {
        std::fesetenv(&saved);
        throw;
    }
    std::fesetenv(&saved);
}

// Runs use(geodesic) on the ellipsoid, quietly.
template <class Use> void OnEllipsoid(const Ellipsoid& ellipsoid, const Use& use) {
    std::optional<GeographicLib::Geodesic> geodesic;
    try {
        Quietly([&] { geodesic.emplace(ellipsoid.a, ellipsoid.f); });
    } catch (const GeographicLib::GeographicErr&) {
        throw CommandError(kNotAnEllipsoid);
    }
    Quietly([&] { use(*geodesic); });
}

void CheckFinite(std::initializer_list<double> values) {
    for (const double v : values)
        if (!std::isfinite(v))
            throw CommandError(kInvalidOperation);
}

} // namespace

std::string NotALatitude(std::string_view text) {
    return "'" + geodesy::Echoed(text) +
           "' is not a latitude: it must lie between -90 and 90 degrees";
}

void CheckLatitude(double lat, std::string_view text) {
    if (!(lat >= -90 && lat <= 90))
        throw CommandError(NotALatitude(text));
}

double ReduceAzimuth(double degrees) {
    double reduced = std::fmod(degrees, 360.0);
    if (reduced < 0)
        reduced += 360; // may round up to 360 itself
    return reduced >= 360 ? 0.0 : reduced + 0.0;
}

GeodesicLine GeodesicInverse(const Ellipsoid& ellipsoid, double lat1, double lon1, double lat2,
                             double lon2) {
    CheckLatitude(lat1, FormatNumber(lat1, "."));
    CheckLatitude(lat2, FormatNumber(lat2, "."));
    double distance = 0, azimuth1 = 0, azimuth2 = 0;
    OnEllipsoid(ellipsoid, [&](const GeographicLib::Geodesic& geodesic) {
        geodesic.Inverse(lat1, lon1, lat2, lon2, distance, azimuth1, azimuth2);
    });
    CheckFinite({distance, azimuth1, azimuth2});
    return {distance, ReduceAzimuth(azimuth1), ReduceAzimuth(azimuth2),
            ReduceAzimuth(azimuth2 + 180)};
}

GeodesicEnd GeodesicDirect(const Ellipsoid& ellipsoid, double lat1, double lon1, double azimuth1,
                           double distance) {
    CheckLatitude(lat1, FormatNumber(lat1, "."));
    double lat2 = 0, lon2 = 0, azimuth2 = 0;
    OnEllipsoid(ellipsoid, [&](const GeographicLib::Geodesic& geodesic) {
        geodesic.Direct(lat1, lon1, azimuth1, distance, lat2, lon2, azimuth2);
    });
    CheckFinite({lat2, lon2, azimuth2});
    return {lat2, lon2, ReduceAzimuth(azimuth2), ReduceAzimuth(azimuth2 + 180)};
}

std::vector<PathPoint> GeodesicPath(const Ellipsoid& ellipsoid, double lat1, double lon1,
                                    double lat2, double lon2, double spacing,
                                    std::size_t maxPoints) {
    CheckLatitude(lat1, FormatNumber(lat1, "."));
    CheckLatitude(lat2, FormatNumber(lat2, "."));
    std::vector<PathPoint> path;
    OnEllipsoid(ellipsoid, [&](const GeographicLib::Geodesic& geodesic) {
        using GeographicLib::Geodesic;
        const GeographicLib::GeodesicLine line =
            geodesic.InverseLine(lat1, lon1, lat2, lon2,
                                 Geodesic::LATITUDE | Geodesic::LONGITUDE | Geodesic::DISTANCE_IN);
        const double length = line.Distance();
        const double wanted = std::ceil(length / spacing);
        const std::size_t segments = static_cast<std::size_t>(
            std::clamp(std::isfinite(wanted) ? wanted : 1.0, 1.0,
                       static_cast<double>(std::max<std::size_t>(maxPoints, 2) - 1)));
        path.reserve(segments + 1);
        path.push_back({lat1, lon1});
        double lat = lat2, lon = lon2;
        for (std::size_t k = 1; k <= segments; ++k) {
            double azimuth, distance, reducedLength, scale12, scale21, area;
            line.GenPosition(false, length * static_cast<double>(k) / static_cast<double>(segments),
                             Geodesic::LATITUDE | Geodesic::LONGITUDE | Geodesic::LONG_UNROLL, lat,
                             lon, azimuth, distance, reducedLength, scale12, scale21, area);
            path.push_back({lat, lon});
        }
        // The far end exactly as given, in the turn of the unrolled line.
        path.back() = {lat2, lon2 + 360 * std::round((lon - lon2) / 360)};
    });
    for (const PathPoint& p : path)
        CheckFinite({p.lat, p.lon});
    return path;
}

} // namespace geodesy

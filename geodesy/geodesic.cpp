/*
 * Solves the inverse and direct geodesic problems and samples geodesics into paths, with
 * GeographicLib doing the mathematics. Each solver first checks its latitudes, then passes a
 * lambda to OnEllipsoid, which builds the library's object, turns a refused ellipsoid into a
 * CommandError and hides the floating-point flags raised on the way. Since those flags are
 * dropped, the results are tested for being finite once the lambda has returned, and only then
 * handed back.
 */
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

// Runs use(geodesic) on the ellipsoid, quietly.
template <class Use> void OnEllipsoid(const Ellipsoid& ellipsoid, const Use& use) {
    // Held in an optional because the object is built inside one quiet call and used in another.
    // Only the construction is in the try block, so the ellipsoid message is not given for a
    // failure of `use`.
    std::optional<GeographicLib::Geodesic> geodesic;
    try {
        fp::Quietly([&] { geodesic.emplace(ellipsoid.a, ellipsoid.f); });
    } catch (const GeographicLib::GeographicErr&) {
        throw CommandError(kNotAnEllipsoid);
    }
    fp::Quietly([&] { use(*geodesic); });
}

void CheckFinite(std::initializer_list<double> values) {
    for (const double v : values)
        if (!std::isfinite(v))
            throw CommandError(kInvalidOperation);
}

using Mask = GeographicLib::GeodesicLine::mask;
constexpr unsigned kPathMask = Mask::LATITUDE | Mask::LONGITUDE;

// `segments` + 1 points equally spaced along the first `length` metres of the line, unrolled.
std::vector<LatLon> Sample(const GeographicLib::GeodesicLine& line, double length,
                           std::size_t segments) {
    // `segments` must be at least 1, or the division below would be 0 / 0; both callers clamp it.
    // A length of 1000 with 4 segments gives points at 0, 250, 500, 750 and 1000 m.
    std::vector<LatLon> path(segments + 1);
    double unused = 0;
    for (std::size_t k = 0; k <= segments; ++k)
        line.GenPosition(false, length * static_cast<double>(k) / static_cast<double>(segments),
                         kPathMask | Mask::LONG_UNROLL, path[k].lat, path[k].lon, unused, unused,
                         unused, unused, unused, unused);
    return path;
}

} // namespace

std::string NotALatitude(std::string_view text) {
    return "'" + geodesy::Echoed(text) +
           "' is not a latitude: it must lie between -90 and 90 degrees";
}

void CheckLatitude(double lat, std::string_view text) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(lat >= -90 && lat <= 90))
        throw CommandError(NotALatitude(text));
}

double ReduceAzimuth(double degrees) {
    // fmod keeps the sign of its argument: 450 gives 90, but -90 stays -90 and needs the 360 added
    // to become 270.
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

std::vector<LatLon> GeodesicPathBetween(const Ellipsoid& ellipsoid, double lat1, double lon1,
                                        double lat2, double lon2, double spacing,
                                        std::size_t maxPoints) {
    CheckLatitude(lat1, FormatNumber(lat1, "."));
    CheckLatitude(lat2, FormatNumber(lat2, "."));
    std::vector<LatLon> path;
    OnEllipsoid(ellipsoid, [&](const GeographicLib::Geodesic& geodesic) {
        const GeographicLib::GeodesicLine line =
            geodesic.InverseLine(lat1, lon1, lat2, lon2, kPathMask | Mask::DISTANCE_IN);
        const double length = line.Distance();
        const double wanted = std::ceil(length / spacing);
        // 2500 m at a spacing of 1000 gives 3 segments, so 4 points; a maxPoints of 3 cuts that to
        // 2 segments. A zero length, or a zero spacing that makes the quotient infinite or NaN,
        // falls back to 1. The clamp comes before the cast, which is undefined for a value out of
        // range.
        const std::size_t segments = static_cast<std::size_t>(
            std::clamp(std::isfinite(wanted) ? wanted : 1.0, 1.0,
                       static_cast<double>(std::max<std::size_t>(maxPoints, 2) - 1)));
        path = Sample(line, length, segments);
        // The ends exactly as given, the far one in the turn of the unrolled line.
        path.front() = {lat1, lon1};
        // The library's end longitude tells which turn lon2 belongs to: going east from 170 to
        // -170 it is about 190, round((190 + 170) / 360) is 1, and lon2 becomes 190.
        const double lon = path.back().lon;
        path.back() = {lat2, lon2 + 360 * std::round((lon - lon2) / 360)};
    });
    for (const LatLon& p : path)
        CheckFinite({p.lat, p.lon});
    return path;
}

std::vector<LatLon> GeodesicPathAlong(const Ellipsoid& ellipsoid, double lat1, double lon1,
                                      double azimuth1, double distance, int intervals) {
    CheckLatitude(lat1, FormatNumber(lat1, "."));
    std::vector<LatLon> path;
    OnEllipsoid(ellipsoid, [&](const GeographicLib::Geodesic& geodesic) {
        const GeographicLib::GeodesicLine line =
            geodesic.Line(lat1, lon1, azimuth1, kPathMask | Mask::DISTANCE_IN);
        path = Sample(line, distance, static_cast<std::size_t>(std::max(intervals, 1)));
    });
    for (const LatLon& p : path)
        CheckFinite({p.lat, p.lon});
    return path;
}

} // namespace geodesy

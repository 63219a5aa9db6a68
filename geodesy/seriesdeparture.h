/**
 * \file seriesdeparture.h
 * \brief How far a Transverse Mercator or UTM result of the series (transversemercator.h)
 * departs from the exact projection, and the note the windows and point lists show for it.
 *
 * The series are truncated in powers of the distance from the central meridian and use the
 * meridian arc of internal/meridian.h, so they depart from the exact Transverse Mercator as a
 * point moves away from the central meridian. At 45 degrees of latitude on WGS 84 the forward
 * result departs about 0.5 mm at 3 degrees from the central meridian, 1.1 cm at 9, 10.6 cm at 12,
 * 63 cm at 15, 6.3 m at 20, 164 m at 30 and 4.14 km at 44.7 (4.85 km at 40 degrees of latitude).
 *
 * The reference is GeographicLib's TransverseMercatorExact (Lee's exact mapping in elliptic
 * functions, accurate to nanometres) about the same central meridian with the same central scale
 * factor k0, its northing counted from the same origin latitude lat0. A departure is a grid
 * distance in metres, sqrt(dx^2 + dy^2), between reduced grid coordinates (no false easting or
 * northing, but scaled by k0):
 *
 * - forward: between the series' grid (x, y) of a position and the exact grid of that position;
 * - inverse: between the grid (x, y) that was converted and the exact grid of the series'
 *   position, one exact forward conversion, so again in metres on the grid.
 *
 * Both scale with k0: the series and the exact projection are k0 times their values for k0 = 1.
 *
 * No comparison (none) unless every value is finite, a > 0, 0 < f < 1, k0 > 0, both the latitude
 * and lat0 lie within -90..90, and the position lies less than 90 degrees from the central
 * meridian (DegreesFromCentralMeridian).
 *
 * The bound: within kDepartureBoundDegrees of the central meridian, on an ellipsoid whose a and
 * f lie within kCatalogueShapes, the departure is below kBoundedDeparture * k0 for any latitude
 * and any lat0, in both directions; the Note functions then skip the exact projection. Measured
 * on a grid (every latitude from -90 to 90 by 0.5 degree, longitude differences from -7 to 7
 * degrees by 0.5 degree; the twelve catalogue ellipsoids and the four corners of
 * kCatalogueShapes; lat0 = 0, k0 = 1; tests/seriesdeparture_test.cpp):
 *
 *   largest departure within 7 degrees        2.37 mm (inverse; forward 2.01 mm; Clarke 1880)
 *   largest departure on the central meridian 1.87 mm (the meridian arc's own error, Clarke 1880)
 *
 * The origin latitude moves the northing of both by the arc at lat0 alone, so for any lat0 the
 * departure is at most their sum, 4.24 mm, under kBoundedDeparture = 5 mm with 0.76 mm to spare.
 * One degree farther out it no longer holds: 5.2 mm at 8 degrees with lat0 = 0 already. Nor
 * would a table by latitude gain much over one angle: with lat0 = 0 the departure of one
 * direction or the other reaches 5 mm between 8.0 and 10 degrees out at every latitude up to 87.5
 * degrees, 14 degrees out only at the poles.
 *
 * Cost (bench/departure_bench.cpp, one 2.1 GHz core): the note within the bound, 7 ns; beyond
 * it, with the exact projection, 2.2 to 2.3 us, where the series conversion it goes with takes
 * 1.0 us. Setting the exact projection up for an ellipsoid and k0 adds 0.5 us; a small cache
 * per thread (point lists convert on worker threads) keeps the last four for the next calls.
 *
 * Floating point: whatever flags the exact projection raises are dropped; the flags are as they
 * were before the call, so no series conversion after it sees a false fault (fpfault.h).
 **********************************************************************/
#pragma once

#include "geodesy/ellipsoid.h"
#include "geodesy/transversemercator.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace geodesy {

/// A departure above this (metres) earns a note.
inline constexpr double kDepartureThreshold = 0.01;

/// Within this angle (degrees, as the series takes lon - lon0) of the central meridian the
/// departure is below kBoundedDeparture * k0 (see the file's comment for the measurement).
inline constexpr double kDepartureBoundDegrees = 7;

/// The departure per unit of k0 that the bound guarantees (metres).
inline constexpr double kBoundedDeparture = 0.005;

/// The semi-major axes and flattenings the bound was measured for: from the smallest to the
/// largest of the catalogue's fixed ellipsoids.
struct ShapeRange {
    double aMin, aMax, fMin, fMax;
};
inline constexpr ShapeRange kCatalogueShapes = [] {
    const Ellipsoid first = kFixedEllipsoids[0].ellipsoid;
    ShapeRange r{first.a, first.a, first.f, first.f};
    for (const CatalogueEntry& entry : kFixedEllipsoids) {
        const Ellipsoid& e = entry.ellipsoid;
        r.aMin = std::min(r.aMin, e.a);
        r.aMax = std::max(r.aMax, e.a);
        r.fMin = std::min(r.fMin, e.f);
        r.fMax = std::max(r.fMax, e.f);
    }
    return r;
}();

/// A Transverse Mercator: the ellipsoid's semi-major axis a (metres) and flattening f, the
/// central scale factor k0, the central meridian lon0 and the origin latitude lat0 (degrees).
struct TmProjection {
    double a, f, k0, lon0;
    double lat0 = 0;
};

/// The UTM projection about the central meridian lon0: k0 = kUtmScale, lat0 = 0.
TmProjection UtmProjection(const Ellipsoid& ellipsoid, double lon0);

/// The angular distance (degrees) of the longitude lon from the central meridian lon0:
/// |lon - lon0| reduced into 0..180. NaN when either is not finite.
double DegreesFromCentralMeridian(double lon, double lon0);

/**
 * The departure (metres) of a forward result: the series' reduced grid x, y (TmForward's, or
 * UtmForward's less its false easting) of the position against the exact grid of the position.
 * Always evaluates the exact projection; none where no comparison is defined.
 **********************************************************************/
std::optional<double> ForwardDeparture(const TmProjection& p, LatLon position, double x, double y);

/**
 * Whether the bound alone shows that a result at this position (the series' input for the
 * forward, its result for the inverse) departs by no more than kBoundedDeparture * k0, below
 * kDepartureThreshold: a and f within kCatalogueShapes, 0 < k0 < kDepartureThreshold /
 * kBoundedDeparture, -90 <= lat <= 90 and |lon - lon0| <= kDepartureBoundDegrees, taken as the
 * series take it (unreduced; a position 2 degrees away across the antimeridian is 358 degrees
 * away for the series, and its result is far off). False unless every value is finite. Raises no
 * floating-point flag.
 **********************************************************************/
bool WithinDepartureBound(const TmProjection& p, LatLon position);

/// A departure worth a note: its size (metres; infinite 90 degrees or more from the central
/// meridian) and the position's angular distance from the central meridian (degrees, 0..180).
struct Departure {
    double metres;
    double degrees;
};

/**
 * The note for a forward or an inverse result (arguments as for ForwardDeparture, and for
 * internal/seriesdeparture.h's InverseDeparture): the departure when it exceeds
 * kDepartureThreshold, none otherwise or where no comparison is defined. Within the bound
 * (WithinDepartureBound) none, without evaluating the exact projection. A position 90 degrees or
 * more from the central meridian (the values otherwise finite) gets a note of an infinite
 * departure: the series mean nothing there.
 **********************************************************************/
std::optional<Departure> ForwardDepartureNote(const TmProjection& p, LatLon position, double x,
                                              double y);
std::optional<Departure> InverseDepartureNote(const TmProjection& p, double x, double y,
                                              LatLon position);

/**
 * The note's text, "The series departs 4.81 km from the exact projection here, 44.7° from the
 * central meridian." The size, rounded to nearest: below 1 m in
 * centimetres with one decimal ("1.3 cm", "61.0 cm"), then metres with two ("6.03 m",
 * "164.21 m"), from 1000 m kilometres with two ("4.81 km"); the unit is chosen on the rounded
 * figure, so 0.99996 m reads "1.00 m". The angle in degrees with one decimal and the degree sign
 * (UTF-8). The decimal separator is the user's. An infinite departure reads "The series give no
 * meaningful result here, 179.0° from the central meridian: the projection holds only within 90°
 * of it."
 **********************************************************************/
std::string DepartureNoteText(const Departure& d, std::string_view separator = ".");

} // namespace geodesy

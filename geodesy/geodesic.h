// Geodesics on an ellipsoid: the exact distance and azimuths between two points (the inverse
// problem) and the point at a given azimuth and distance from another (the direct problem).
//
// Both wrap GeographicLib's Geodesic (Karney's algorithms): accurate to about 15 nanometres on
// the earth's ellipsoids and convergent for every pair of points, nearly antipodal ones
// included. Angles are in degrees, distances in metres.
//
// Azimuths are measured clockwise from north and reduced into 0 <= A < 360:
// - azimuth1: at point 1, towards point 2;
// - azimuth2: at point 2, the direction in which the line goes on beyond point 2;
// - backAzimuth: at point 2, towards point 1, azimuth2 + 180 reduced.
//
// Failures throw CommandError, so a window or a point list shows one message and writes
// nothing: a latitude outside -90..90 (NotALatitude), an ellipsoid without a positive a and
// polar semi-axis (kNotAnEllipsoid), and a result that is not finite (kInvalidOperation). The
// floating-point flags GeographicLib raises on the way are dropped: the flags are as they were
// before the call.
#pragma once

#include "geodesy/angles.h"
#include "geodesy/ellipsoid.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace geodesy {

struct GeodesicLine {
    double distance; // metres, >= 0; 0 for coincident points
    double azimuth1;
    double azimuth2;
    double backAzimuth;
};

struct GeodesicEnd {
    double lat2;
    double lon2; // lon1 + the longitude travelled, reduced into -180..180
    double azimuth2;
    double backAzimuth;
};

// The message for a latitude beyond the poles, naming the text it was read from.
std::string NotALatitude(std::string_view text);

// Throws CommandError(NotALatitude(text)) unless -90 <= lat <= 90.
void CheckLatitude(double lat, std::string_view text);

// The message for an ellipsoid the geodesic cannot run on.
inline constexpr const char* kNotAnEllipsoid =
    "No geodesic on this ellipsoid: a and the polar semi-axis a (1 - f) must both be positive";

// An azimuth in degrees reduced into 0 <= A < 360 (-0 gives +0).
double ReduceAzimuth(double degrees);

// The inverse problem. Coincident points give distance 0, without an error; their azimuths are
// GeographicLib's (the limit along a meridian). The longitudes may take any finite value.
GeodesicLine GeodesicInverse(const Ellipsoid& ellipsoid, double lat1, double lon1, double lat2,
                             double lon2);

// The direct problem: the point at `distance` metres from point 1 along the geodesic that
// leaves it at azimuth1. A negative distance runs the line backwards, from point 1 away from
// azimuth1; azimuth2 is then still the azimuth of the line in its forward sense.
GeodesicEnd GeodesicDirect(const Ellipsoid& ellipsoid, double lat1, double lon1, double azimuth1,
                           double distance);

// Geodesics as paths to draw, sampled along GeographicLib's GeodesicLine. The longitudes are
// unrolled: they run on from lon1 by the longitude travelled, past 180 or -180 rather than
// jumping across the antimeridian, so that a path is one unbroken line.
//
// Between two points: both points, and between them points evenly spaced along the line, at
// most `spacing` metres apart unless that takes more than `maxPoints` points in all (at least
// 2); the far end is the point given, lon2 moved by a multiple of 360 degrees. Throws as
// GeodesicInverse.
std::vector<LatLon> GeodesicPathBetween(const Ellipsoid& ellipsoid, double lat1, double lon1,
                                        double lat2, double lon2, double spacing,
                                        std::size_t maxPoints);
// Along the line that leaves point 1 at azimuth1, for `distance` metres: `intervals` + 1 points
// equally spaced, point 1 first and the end point last; a line round the earth more than once
// goes on counting. Throws as GeodesicDirect; `intervals` below 1 is taken as 1.
std::vector<LatLon> GeodesicPathAlong(const Ellipsoid& ellipsoid, double lat1, double lon1,
                                      double azimuth1, double distance, int intervals);

} // namespace geodesy

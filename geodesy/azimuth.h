// The two azimuths of the line from a point i to a point j on an ellipsoid.
//
// The computation works at the mean latitude of the two points:
//
// - the convergence of the meridians between them follows the Gauss mid-latitude formula,
//   gamma = S dlambda + (S - S^3) dlambda^3 / 12 with S = sin phim / cos(dphi / 2);
// - the base angle A is the plane angle whose tangent is the east-west arc over the north-south
//   arc, cos phij Nj dlambda / (Mi dphi), with Mi the meridian radius at i, Nj the prime-vertical
//   radius at j, and the factor c = 1 - (sin 2phii / Wi) (3 e2 / 4), Wi = 1 - e2 sin^2 phii;
// - the first azimuth adds the whole convergence G = |gamma| to A, turned into the quadrant of
//   the line; the second adds the share k = 0.27386005751061207722 of it.
//
// Sources: the convergence is the third-order expansion of Napier's analogy on the sphere of
// the mean latitude, tan(gamma/2) = tan(dlambda/2) sin phim / cos(dphi/2), the first of Gauss's
// mid-latitude formulae (as in G. Bomford, Geodesy, 4th ed., Oxford 1980, ch. 2). The base
// angle's factor c and the share k have no published source that we know of: they are this
// program's own, kept because every figure the Azimuth window shows rests on them. What they
// cost is measured below against exact geodesics.
//
// Accuracy: this is an approximation, not a geodesic solution. Against the geodesic's forward
// azimuth at point i on WGS 84 (20000 random lines each, latitudes -70..70; docs/ACCURACY.md),
// the second azimuth departs on average by 0.07 deg (at most 0.22) on lines of 10 km, 0.2 deg
// (at most 1.9) on 100 km and 1.9 deg (at most 19) on 1000 km; the first azimuth exceeds the
// second by (1 - k) G and departs further, several degrees on long lines.
// Neither azimuth is reduced into 0..360: a line a little west of north from the equator comes
// out above 360.
//
// Arithmetic: every named quantity is a double; expressions are evaluated in 80 bits and rounded
// where they are stored (fp::Store), so the first faulty step throws its CommandError.
#pragma once

#include "geodesy/ellipsoid.h"

#include <optional>
#include <string>
#include <string_view>

namespace geodesy {

struct Azimuths {
    double first;  // degrees clockwise from north: base angle plus the whole convergence
    double second; // base angle plus the share k of the convergence
};

// The share of the convergence of the meridians that goes into the second azimuth.
inline constexpr long double kConvergenceShare = 0.27386005751061207722L;

// The azimuths of the line from (latI, lonI) to (latJ, lonJ), angles in degrees, on the given
// ellipsoid. Each angle is converted to radians with
// DegToRad and stored, in that order, before e2 is formed. Both points on one meridian give exactly
// 0 (j north of i) or 180 (j south). Both points on one parallel give the limit of the base angle,
// 90 degrees: 90 + G eastwards, 270 + G westwards. Throws CommandError: the same point twice or
// a = 0 (0 / 0, an invalid operation), and any other floating-point fault of a step.
Azimuths GeodeticAzimuths(const Ellipsoid& ellipsoid, double latI, double lonI, double latJ,
                          double lonJ);

// How far each azimuth of the approximation departs from the exact one: the azimuth at i of the
// geodesic from i to j (GeographicLib's Geodesic on the same ellipsoid, geodesic.h), as an angle
// in degrees, the difference reduced into 0..180. None where that azimuth is not defined: a
// latitude beyond the poles, an ellipsoid the geodesic cannot run on, i and j the same point. The
// floating-point flags are as they were before the call.
std::optional<Azimuths> ExactAzimuthDepartures(const Ellipsoid& ellipsoid, double latI, double lonI,
                                               double latJ, double lonJ,
                                               const Azimuths& approximation);

// A departure beyond this (degrees: one second of arc) is marked in the window and noted in
// lists.
inline constexpr double kAzimuthDepartureThreshold = 1.0 / 3600;

// A departure as the notes write it: degrees, minutes and seconds to a tenth, from the first
// part that is not zero ("5′02.8″", "0.3″", "1°00′00.0″"), the seconds with the decimal
// separator given (UTF-8 marks).
std::string AzimuthDepartureText(double degrees, std::string_view separator = ".");

// The sentence that begins an azimuth's tooltip in the window: "The approximation departs
// 5′02.8″ from the exact geodesic azimuth here (GeographicLib)."
std::string AzimuthDepartureSentence(double degrees, std::string_view separator = ".");

// A list's note when either azimuth departs beyond kAzimuthDepartureThreshold: "The
// approximation departs 5′07.5″ (first azimuth) and 5′02.8″ (second) from the exact geodesic
// azimuth here (GeographicLib)."; empty otherwise.
std::string AzimuthDepartureNote(const Azimuths& departures, std::string_view separator = ".");

} // namespace geodesy

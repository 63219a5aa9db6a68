/**
 * \file transversemercator.h
 * \brief The footpoint latitude of the Transverse Mercator inverse (transversemercator.h).
 *
 * Internal to geodesy/: TmInverse and TmInverseReduced run the same iteration inside their own
 * evaluation; this function is for the tests.
 **********************************************************************/
#pragma once

#include "geodesy/internal/meridian.h"

namespace geodesy::internal {

/// The message of a footpoint iteration that does not settle.
inline constexpr const char* kFootpointDoesNotConverge = "The footpoint latitude does not converge";

/// The most Newton steps FootpointLatitude takes.
inline constexpr int kFootpointMaxSteps = 100;

/**
 * The footpoint latitude (radians): the latitude whose meridian arc equals the reduced northing
 * yr (metres), by Newton's method from yr / a, with coefficients from MeridianArcCoefficients.
 * It ends when a step changes the latitude by no more than 1e-12 radians, within three steps
 * for any latitude up to the poles. For absurd northings (of the order of 1e12 m) the 64-bit
 * latitude can alternate between two neighbours forever; after kFootpointMaxSteps steps the
 * iteration gives up with CommandError(kFootpointDoesNotConverge).
 **********************************************************************/
double FootpointLatitude(double a, const ArcCoefficients& c, double yr);

} // namespace geodesy::internal

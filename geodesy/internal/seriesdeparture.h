/**
 * \file seriesdeparture.h
 * \brief The departure of an inverse result from the exact projection (seriesdeparture.h).
 *
 * Internal to geodesy/: InverseDepartureNote gives what the windows and point lists show; this
 * function, which always evaluates the exact projection, is for the tests.
 **********************************************************************/
#pragma once

#include "geodesy/seriesdeparture.h"

#include <optional>

namespace geodesy::internal {

/**
 * The departure (metres) of an inverse result: the reduced grid x, y that was converted
 * (false easting and northing removed, still scaled by k0) against the exact grid of the series'
 * position. Always evaluates the exact projection; none where no comparison is defined.
 **********************************************************************/
std::optional<double> InverseDeparture(const TmProjection& p, double x, double y, LatLon position);

} // namespace geodesy::internal

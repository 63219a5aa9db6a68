/**
 * \file utmzone.h
 * \brief UTM zones: the zone of a longitude, the central meridian of a zone, and the table of
 * the four zones that cover Iran.
 *
 * Zones are 6 degrees wide, numbered from 1 at 180 W eastward; zone Z has its central
 * meridian at (Z - 30) 6 - 3 degrees. No wrap-around at +-180 degrees: the relations are used
 * as written for any value, and a zone is a whole number held as a double.
 **********************************************************************/
#pragma once

#include <optional>

namespace geodesy {

/// The UTM central scale factor and the false easting added east of Greenwich (metres).
inline constexpr double kUtmScale = 0.9996;
inline constexpr double kUtmFalseEasting = 500000;

/**
 * The zone of a longitude or central meridian L (degrees): 30 + trunc(L / 6), plus 1 when
 * L > 0 (so -3 and 0 are zone 30, 3 is zone 31, 180 is 61 and -180 is 0). A sixth of L beyond
 * the 64-bit integer range throws CommandError (invalid operation).
 **********************************************************************/
double UtmZoneOf(double L);

/// The central meridian of a zone (degrees): (Zone - 30) 6 - 3.
double UtmCentralMeridian(double Zone);

/**
 * The central meridian of the band that holds the longitude Lan (degrees), for the four bands
 * 42 <= Lan < 48 (45), 48 <= Lan < 54 (51), 54 <= Lan < 60 (57) and 60 <= Lan <= 66 (63); the
 * last band is closed at 66. None outside them.
 **********************************************************************/
std::optional<double> CentralMeridianTable(double Lan);

} // namespace geodesy

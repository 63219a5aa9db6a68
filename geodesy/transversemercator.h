/**
 * \file transversemercator.h
 * \brief Transverse Mercator forward and inverse: the series of the footpoint method.
 *
 * TmForward turns a geodetic position into Transverse Mercator grid coordinates about a
 * central meridian lon0 with central scale factor k0, and gives the point scale factor; TmInverse
 * turns grid coordinates back into a position through the footpoint latitude. Both are the
 * classical series in powers of the longitude difference (forward) and of the easting (inverse)
 * with the eta^2 = ep2 cos^2 phi terms carried to eta^8, in the form of Redfearn's formulae
 * (J. C. B. Redfearn, Transverse Mercator formulae, Empire Survey Review 9, 318-322, 1948),
 * carried further in eta in the manner of P. D. Thomas, Conformal Projections in Geodesy and
 * Cartography, U.S. Coast and Geodetic Survey Special Publication 251 (1952). The eta^6 and eta^8
 * terms have not been checked term by term against a printed source; how far the series depart
 * from the exact projection is measured under Accuracy (and by geodesy/seriesdeparture.h):
 *
 *   easting  to the 7th power of L = cos phi * dlambda,
 *   northing to the 8th power of dlambda (plus k0 times the meridian arc, internal/meridian.h),
 *   scale    to the 6th power of L;
 *   inverse: latitude to the 8th power of the easting, longitude to the 7th.
 *
 * The northing counts from the equator, or from an origin latitude lat0 when one is given:
 * k0 M(lat0) is subtracted from the forward northing and M(lat0) added to the reduced
 * northing before the footpoint, so the two directions stay inverse to each other. Neither
 * function adds a false easting or northing (utm.h adds the UTM one); south of the equator (or
 * of lat0) the northing is negative.
 *
 * Accuracy (WGS 84 size): against an exact Transverse Mercator (Krueger's series) the forward
 * series are within 4 um in easting and 2 um in northing for positions within 3 degrees of the
 * central meridian up to 84 degrees of latitude, apart from the meridian arc's own error
 * (internal/meridian.h, up to 1.75 mm of northing). Forward then inverse returns every position
 * within 80 degrees of latitude and 3 degrees of the central meridian to better than 1e-6 arc
 * seconds.
 * Far outside the zone the series degrade quickly; nothing is checked.
 *
 * Precision: every named quantity (each series term, N, t, eta^2, ep2, the arc, the
 * coefficients, the results) is stored as a double; expressions, and the powers formed inside
 * a term, are evaluated with 80-bit long double intermediates. A floating-point fault
 * (for example e2 = 1, where ep2 divides by zero) throws CommandError with its message.
 **********************************************************************/
#pragma once

#include "geodesy/angles.h"
#include "geodesy/ellipsoid.h"

namespace geodesy {

/// Grid coordinates: easting x (before any false easting) and northing y in metres, point scale
/// factor k.
struct TmGrid {
    double x, y, k;
};

/**
 * Forward: latitude lat and longitude lon (degrees) to grid coordinates about the central
 * meridian lon0 (degrees) with central scale factor k0, on the given ellipsoid. Its shape
 * (ShapeOf: e2, then e) is formed first; the meridian arc coefficients take their powers of e2
 * as even powers of e. The longitude difference is taken in degrees before it is converted.
 * lat0 (degrees) is the origin latitude of the northing.
 *
 *   x = N k0 (X1 + X3 + X5 + X7)
 *   y = N k0 (Y2 + Y4 + Y6 + Y8) + k0 M(lat) - k0 M(lat0)
 *   k = k0 (1 + (1 + eta^2) L^2/2 + (5 - 4t^2 + 42eta^2 + 13eta^4 - 28ep2) L^4/24
 *           + (61 - 148t^2 + 16t^4) L^6/720)
 **********************************************************************/
TmGrid TmForward(const Ellipsoid& ellipsoid, double k0, double lon0, double lat, double lon,
                 double lat0 = 0);

/**
 * Inverse: grid coordinates x and y (metres, no false easting) with central scale factor k0 back
 * to latitude and longitude (degrees) about the central meridian lon0 (degrees), on the given
 * ellipsoid. The grid is reduced first, xr = x / k0 and yr = y / k0, each stored (k0 = 0 divides
 * by zero), then TmInverseReduced converts it.
 **********************************************************************/
LatLon TmInverse(const Ellipsoid& ellipsoid, double k0, double lon0, double x, double y,
                 double lat0 = 0);

/**
 * Inverse of a grid already reduced by its caller: easting xr and northing yr (metres, false
 * easting removed and divided by k0), for a grid whose reduction is one expression of its own
 * (UtmInverse). e2 = SquaredEccentricity(f) is formed first, and the arc coefficients from it
 * with repeated products of e2. lat0 (degrees) is the origin latitude of the northing. With rho
 * and nu the radii of curvature at the footpoint phi1 (internal/transversemercator.h) and
 * q = xr / nu:
 *
 *   dlambda = (Q1 + Q3 + Q5 + Q7) / cos phi1,   lon = lon0 + dlambda in degrees
 *   lat     = phi1 - (((P2 - P4) + P6) - P8)
 **********************************************************************/
LatLon TmInverseReduced(const Ellipsoid& ellipsoid, double lon0, double xr, double yr,
                        double lat0 = 0);

} // namespace geodesy

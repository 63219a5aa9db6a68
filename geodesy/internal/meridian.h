/**
 * \file meridian.h
 * \brief The meridian arc: length of the meridian from the equator to a latitude.
 *
 * Internal to geodesy/: its projections compute the arc inside their own evaluation
 * (meridianseries.h); these functions are for the tests.
 *
 * The arc is the classical series in the sines of even multiples of the latitude,
 *
 *   M(phi) = a (A0 phi - A2 sin 2phi + A4 sin 4phi - A6 sin 6phi + A8 sin 8phi),
 *
 * with coefficients from the classical expansion of the arc in powers of the first
 * eccentricity squared e2 (F. R. Helmert, Die mathematischen und physikalischen Theorieen der
 * hoeheren Geodaesie, vol. 1, Leipzig 1880, ch. 1; to e2^3 as eq. (3-21) of J. P. Snyder, Map
 * Projections: A Working Manual, USGS Professional Paper 1395, 1987), taken to e2^4:
 *
 *   A0 = 1 - e2/4 - 3 e2^2/64 - 5 e2^3/256 - 175 e2^4/16384
 *   A2 = (e2 + e2^2/4 + 15 e2^3/128 - 455 e2^4/4096) * 3 / 8
 *   A4 = (e2^2 + 3 e2^3/4 - 77 e2^4/128) * 15 / 256
 *   A6 = (e2^3 - 41 e2^4/32) * 35 / 3072
 *   A8 = e2^4 * (-315) / 131072
 *
 * The e2^4 terms enter with a minus sign in all five coefficients, and A8 is negative. A0 and
 * every term up to e2^3 are the expansion's; the e2^4 terms of A2, A4, A6 and A8 differ from it
 * and are this program's own. Every grid figure the windows show, their default texts among
 * them, is computed with these coefficients, so they are kept as they are (what they cost is
 * under Accuracy).
 *
 * Accuracy: truncating the exact expansion after e2^4 costs about 1 um of arc on the Earth's
 * ellipsoids; the e2^4 terms above make the arc differ from the exact ellipsoidal arc by up to
 * 1.75 mm (WGS 84 size: largest near 70 degrees of latitude, about 1 um at the equator and at
 * the poles). The Transverse Mercator forward and inverse series use this same arc, so they
 * stay inverse to each other to far better than that.
 *
 * Precision: the coefficients and the arc are stored as doubles; every expression is
 * evaluated with 80-bit long double intermediates. A floating-point fault throws CommandError.
 **********************************************************************/
#pragma once

namespace geodesy::internal {

/// The five coefficients of the meridian arc series, functions of e2 alone (A8 < 0).
struct ArcCoefficients {
    double A0, A2, A4, A6, A8;
};

/**
 * The coefficients from e2, with e2^2, e2^3 and e2^4 formed as repeated products of e2 (the
 * Transverse Mercator inverse uses these).
 **********************************************************************/
ArcCoefficients MeridianArcCoefficients(double e2);

/**
 * The coefficients from e2 and the first eccentricity e = sqrt(e2), with e2^2, e2^3 and e2^4
 * formed as the even powers e^4, e^6 and e^8, each a product of e with itself (the Transverse
 * Mercator forward computation uses these). Wherever e2 >= 0 the two forms agree up to rounding
 * in the last bit.
 **********************************************************************/
ArcCoefficients MeridianArcCoefficients(double e2, double e);

/**
 * The meridian arc in metres from the equator to latitude phi (radians, signed), on the
 * ellipsoid of semi-major axis a (metres) whose coefficients are given. The five terms are
 * accumulated in the order written above and the sum is multiplied by a at the end. The arc
 * is odd in phi and 0 at the equator; a sphere (A0 = 1, the others 0) gives a phi.
 **********************************************************************/
double MeridianArc(double a, const ArcCoefficients& c, double phi);

} // namespace geodesy::internal

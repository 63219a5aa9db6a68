// A plain evaluation of the arithmetic core, kept as the yardstick of the optimised one: every
// term written out and evaluated with its own sine, cosine and power, every stored quantity
// checked for faults as it is stored. The exactness test holds the core's outputs to these.
#pragma once

#include "geodesy/internal/meridian.h"
#include "geodesy/lambert.h"
#include "geodesy/transversemercator.h"

namespace reference {

geodesy::internal::ArcCoefficients MeridianArcCoefficients(double e2);
geodesy::internal::ArcCoefficients MeridianArcCoefficients(double e2, double e);
double MeridianArc(double a, const geodesy::internal::ArcCoefficients& c, double phi);

geodesy::TmGrid TmForward(double a, double e2, double e, double k0, double Lan0, double Phi,
                          double Lan, double Phi0 = 0);
double FootpointLatitude(double a, const geodesy::internal::ArcCoefficients& c, double yr);
geodesy::LatLon TmInverse(double a, double f, double Lan0, double xr, double yr, double Phi0 = 0);

double LambertEccentricity(double f);
struct LambertCone {
    LambertCone(double a, double e, double phi0, double lan0, double phi1, double phi2);
    double a, e, lan0, n, F, rho0;
};
geodesy::LambertXY LambertForward(const LambertCone& cone, double phi, double lan);
geodesy::LatLon LambertInverse(const LambertCone& cone, double x, double y);

} // namespace reference

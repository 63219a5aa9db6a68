#include "tests/reference/reference.h"

#include "geodesy/angles.h"
#include "geodesy/fpfault.h"
#include "geodesy/internal/transversemercator.h"
#include "geodesy/numbertext.h"

#include <cfenv>
#include <cmath>

using geodesy::CommandError;
using geodesy::kDivisionByZero;
using geodesy::kInvalidOperation;
using geodesy::kLambertRadToDeg;
using geodesy::kOverflow;
using geodesy::LambertXY;
using geodesy::LatLon;
using geodesy::TmGrid;
using geodesy::internal::ArcCoefficients;
using geodesy::internal::kFootpointDoesNotConverge;
using geodesy::internal::kFootpointMaxSteps;

namespace reference {
namespace fp {

void Clear() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

void Check() {
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised == 0)
        return;
    Clear();
    if (raised & FE_DIVBYZERO)
        throw CommandError(kDivisionByZero);
    if (raised & FE_OVERFLOW)
        throw CommandError(kOverflow);
    throw CommandError(kInvalidOperation);
}

[[gnu::noinline]] double Store(long double v) {
    volatile double stored = static_cast<double>(v);
    Check();
    return stored;
}

} // namespace fp

namespace {

constexpr long double kPi = 0xc.90fdaa22168c234p-2L;

long double DegToRad(long double x) {
    return (kPi * x) / 180;
}

long double RadToDeg(long double x) {
    return (x * 180) / kPi;
}

} // namespace

namespace {

// The coefficients from e2 and its powers, each bracket summed left to right, then multiplied
// by its numerator and divided by its denominator.
ArcCoefficients FromPowers(long double e2, long double e4, long double e6, long double e8) {
    using fp::Store;
    ArcCoefficients c;
    c.A0 = Store(1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256 - 175 * e8 / 16384);
    c.A2 = Store((e2 + e4 / 4 + 15 * e6 / 128 - 455 * e8 / 4096) * 3 / 8);
    c.A4 = Store((e4 + 3 * e6 / 4 - 77 * e8 / 128) * 15 / 256);
    c.A6 = Store((e6 - 41 * e8 / 32) * 35 / 3072);
    c.A8 = Store(e8 * (-315) / 131072);
    return c;
}

} // namespace

ArcCoefficients MeridianArcCoefficients(double e2) {
    const long double x = e2;
    return FromPowers(x, x * x, x * x * x, x * x * x * x);
}

ArcCoefficients MeridianArcCoefficients(double e2, double e) {
    const long double x = e;
    return FromPowers(e2, x * x * x * x, x * x * x * x * x * x, x * x * x * x * x * x * x * x);
}

double MeridianArc(double a, const ArcCoefficients& c, double phi) {
    const long double p = phi;
    return fp::Store(a * (c.A0 * p - c.A2 * std::sin(2 * p) + c.A4 * std::sin(4 * p) -
                          c.A6 * std::sin(6 * p) + c.A8 * std::sin(8 * p)));
}

using fp::Store;
using ld = long double;

TmGrid TmForward(double a, double e2, double e, double k0, double Lan0, double Phi, double Lan,
                 double Phi0) {
    const double ep2 = Store(e2 / (1 - static_cast<ld>(e2)));
    const ArcCoefficients c = MeridianArcCoefficients(e2, e);
    const double phi = Store(DegToRad(Phi));
    const double dlambda = Store(DegToRad(static_cast<ld>(Lan) - Lan0));
    const ld sinPhi = std::sin(static_cast<ld>(phi));
    const ld cosPhi = std::cos(static_cast<ld>(phi));
    const double eta2 = Store(ep2 * (cosPhi * cosPhi));
    const double N = Store(a / std::sqrt(1 - e2 * (sinPhi * sinPhi)));
    const double t = Store(sinPhi / cosPhi);
    const double S = reference::MeridianArc(a, c, phi);
    const double S0 = reference::MeridianArc(a, c, Store(DegToRad(Phi0)));

    const ld L = cosPhi * dlambda;
    const ld d = dlambda;
    const ld t2 = static_cast<ld>(t) * t, t4 = t2 * t2, t6 = t4 * t2;
    const ld h2 = eta2, h4 = h2 * h2, h6 = h4 * h2, h8 = h4 * h4;

    // Easting.
    const double X1 = Store(L);
    const double X3 = Store(L * L * L * (1 - t2 + h2) / 6);
    const double X5 = Store(L * L * L * L * L *
                            (5 - 18 * t2 + t4 + 14 * h2 - 58 * t2 * h2 + 13 * h4 + 4 * h6 -
                             64 * t2 * h4 - 24 * t2 * h6) /
                            120);
    const double X7 = Store(L * L * L * L * L * L * L * (61 - 479 * t2 + 179 * t4 - t6) / 5040);
    const double E = Store((N * static_cast<ld>(k0)) * ((static_cast<ld>(X1) + X3) + X5 + X7));

    // Northing: dlambda itself carries the powers, the cosine powers are written out.
    const double Y2 = Store(sinPhi * cosPhi * (d * d) / 2);
    const double Y4 = Store(sinPhi * (cosPhi * cosPhi * cosPhi) * (d * d * d * d) *
                            (5 - t2 + 9 * h2 + 4 * h4) / 24);
    const double Y6 =
        Store(sinPhi * (cosPhi * cosPhi * cosPhi * cosPhi * cosPhi) * (d * d * d * d * d * d) *
              (61 - 58 * t2 + t4 + 270 * h2 - 330 * t2 * h2 + 445 * h4 + 324 * h6 - 680 * t2 * h4 +
               88 * h8 - 600 * t2 * h6 - 192 * t2 * h8) /
              720);
    const double Y8 =
        Store(sinPhi * (cosPhi * cosPhi * cosPhi * cosPhi * cosPhi * cosPhi * cosPhi) *
              (d * d * d * d * d * d * d * d) * (1385 - 311 * t2 + 543 * t4 - t6) / 40320);
    const double Y = Store((N * static_cast<ld>(k0)) * ((static_cast<ld>(Y2) + Y4) + Y6 + Y8) +
                           k0 * static_cast<ld>(S) - k0 * static_cast<ld>(S0));

    // Point scale factor; 28 times ep2 itself in the fourth-order bracket.
    const double K = Store(
        k0 * (1 + (1 + h2) * (L * L) / 2 +
              (5 - 4 * t2 + 42 * h2 + 13 * h4 - 28 * static_cast<ld>(ep2)) * (L * L * L * L) / 24 +
              (61 - 148 * t2 + 16 * t4) * (L * L * L * L * L * L) / 720));
    return {E, Y, K};
}

double FootpointLatitude(double a, const ArcCoefficients& c, double yr) {
    double phi = Store(static_cast<ld>(yr) / a);
    for (int step = 0; step < kFootpointMaxSteps; ++step) {
        const ld p = phi;
        const double F = Store(a * (c.A0 * p - c.A2 * std::sin(2 * p) + c.A4 * std::sin(4 * p) -
                                    c.A6 * std::sin(6 * p) + c.A8 * std::sin(8 * p)) -
                               yr);
        const double dF =
            Store(a * (c.A0 - 2 * c.A2 * std::cos(2 * p) + 4 * c.A4 * std::cos(4 * p) -
                       6 * c.A6 * std::cos(6 * p) + 8 * c.A8 * std::cos(8 * p)));
        const double delta = Store(static_cast<ld>(F) / dF);
        const double next = Store(p - delta);
        if (std::fabs(static_cast<ld>(next) - p) <= 1e-12L)
            return next;
        phi = next;
    }
    throw CommandError(kFootpointDoesNotConverge);
}

LatLon TmInverse(double a, double f, double Lan0, double xr, double yr, double Phi0) {
    const double e2 = Store(2 * static_cast<ld>(f) - static_cast<ld>(f) * f);
    const double ep2 = Store(e2 / (1 - static_cast<ld>(e2)));
    const ArcCoefficients c = MeridianArcCoefficients(e2);
    const double y =
        Store(yr + static_cast<ld>(reference::MeridianArc(a, c, Store(DegToRad(Phi0)))));
    const double phi1 = reference::FootpointLatitude(a, c, y);

    const ld sinPhi = std::sin(static_cast<ld>(phi1));
    const ld cosPhi = std::cos(static_cast<ld>(phi1));
    const double t = Store(sinPhi / cosPhi);
    const double eta2 = Store(ep2 * (cosPhi * cosPhi));
    const double W = Store(1 - e2 * (sinPhi * sinPhi));
    const double rho = Store(a * (1 - static_cast<ld>(e2)) / std::sqrt(static_cast<ld>(W) * W * W));
    const double nu = Store(a / std::sqrt(static_cast<ld>(W)));
    const double q = Store(static_cast<ld>(xr) / nu);

    const ld T = t, t2 = T * T, t4 = T * T * T * T, t6 = T * T * T * T * T * T;
    const ld h2 = eta2, h4 = h2 * h2, h6 = h4 * h2, h8 = h4 * h4;
    const ld Q = q, x = xr, R = rho, V = nu;

    // Longitude.
    const double Q1 = Store(Q);
    const double Q3 = Store(-(Q * Q * Q) * (1 + 2 * t2 + h2) / 6);
    const double Q5 = Store(Q * Q * Q * Q * Q *
                            (5 + 6 * h2 + 28 * t2 - 3 * h4 + 8 * t2 * h2 + 24 * t4 - 4 * h6 +
                             4 * t2 * h4 + 24 * t2 * h6) /
                            120);
    const double Q7 =
        Store(-(Q * Q * Q * Q * Q * Q * Q) * (61 + 662 * t2 + 1320 * t4 + 720 * t6) / 5040);
    const double dlambda = Store(((static_cast<ld>(Q1) + Q3) + Q5 + Q7) / cosPhi);

    // Latitude.
    const double P2 = Store(x * x * T / (2 * R * V));
    const double P4 = Store(x * x * x * x * T * (5 + 3 * t2 + h2 - 4 * h4 - 9 * t2 * h2) /
                            (24 * R * (V * V * V)));
    const double P6 =
        Store(x * x * x * x * x * x * T *
              (61 + 90 * t2 + 46 * h2 + 45 * t4 - 252 * t2 * h2 - 3 * h4 + 100 * h6 - 66 * t2 * h4 -
               90 * t4 * h2 + 88 * h8 + 225 * t4 * h4 + 84 * t2 * h6 - 192 * t2 * h8) /
              (720 * R * (V * V * V * V * V)));
    const double P8 =
        Store(x * x * x * x * x * x * x * x * T * (1385 + 3633 * t2 + 4095 * t4 + 1575 * t6) /
              (40320 * R * (V * V * V * V * V * V * V)));
    const double phi =
        Store(phi1 - (((static_cast<ld>(P2) - P4) + static_cast<ld>(P6)) - static_cast<ld>(P8)));

    return {Store(RadToDeg(phi)), Store(Lan0 + RadToDeg(dlambda))};
}

namespace {
// pi/4 and pi/2 in 80 bits.
constexpr long double kQuarterPi = kPi / 4;
constexpr long double kHalfPi = kPi / 2;

// x^y as exp(y ln x).
long double Power(long double x, long double y) {
    return std::exp(y * std::log(x));
}

// m(p) = cos p / sqrt(1 - (e sin p)^2).
long double M(double e, double p) {
    const long double es = e * std::sin(static_cast<long double>(p));
    return std::cos(static_cast<long double>(p)) / std::sqrt(1 - es * es);
}

// t(p) = tan(pi/4 - p/2) / ((1 - e sin p) / (1 + e sin p))^(e/2), the power taken as
// exp(e ln sqrt(...)).
long double T(double e, double p) {
    const long double es = e * std::sin(static_cast<long double>(p));
    const long double half = kQuarterPi - static_cast<long double>(p) / 2;
    return (std::sin(half) / std::cos(half)) / Power(std::sqrt((1 - es) / (1 + es)), e);
}

} // namespace

double LambertEccentricity(double f) {
    const long double lf = f;
    return Store(std::sqrt(2 * lf - lf * lf));
}

LambertCone::LambertCone(double a_, double e_, double phi0, double lan0_, double phi1, double phi2)
    : a(a_), e(e_), lan0(lan0_) {
    const double m1 = Store(M(e, phi1));
    const double m2 = Store(M(e, phi2));
    const double t0 = Store(T(e, phi0));
    const double t1 = Store(T(e, phi1));
    const double t2 = Store(T(e, phi2));
    n = Store(std::log(static_cast<long double>(m1) / m2) /
              std::log(static_cast<long double>(t1) / t2));
    F = Store(m1 / (n * Power(t1, n)));
    rho0 = Store(a * static_cast<long double>(F) * Power(t0, n));
}

LambertXY LambertForward(const LambertCone& cone, double phi, double lan) {
    const double t = Store(T(cone.e, phi));
    const double rho = Store(cone.a * static_cast<long double>(cone.F) * Power(t, cone.n));
    const double theta = Store(cone.n * (static_cast<long double>(lan) - cone.lan0));
    const double x = Store(rho * std::sin(static_cast<long double>(theta)));
    const double y = Store(cone.rho0 - rho * std::cos(static_cast<long double>(theta)));
    return {x, y};
}

LatLon LambertInverse(const LambertCone& cone, double x, double y) {
    const long double lx = x;
    const long double dy = cone.rho0 - static_cast<long double>(y);
    const long double radius = std::sqrt(lx * lx + dy * dy);
    const double rho = Store(cone.n < 0 ? -radius : radius); // the sign of n
    const double theta = Store(std::atan(lx / dy));
    const double t =
        Store(std::exp(std::log(rho / (static_cast<long double>(cone.a) * cone.F)) / cone.n));

    // The conformal latitude first, then the geodetic latitude of which it is the image.
    double phi = Store(kHalfPi - 2 * std::atan(static_cast<long double>(t)));
    const long double halfE = static_cast<long double>(cone.e) / 2;
    for (int step = 0; step < 50; ++step) {
        const long double es = cone.e * std::sin(static_cast<long double>(phi));
        const double next = Store(kHalfPi - 2 * std::atan(t * Power((1 - es) / (1 + es), halfE)));
        const double change = Store(std::fabs(static_cast<long double>(next) - phi));
        phi = next;
        if (change < 1e-12)
            break;
    }
    const double lan = Store(theta / static_cast<long double>(cone.n) + cone.lan0);
    return {Store(phi * kLambertRadToDeg), Store(lan * kLambertRadToDeg)};
}

} // namespace reference

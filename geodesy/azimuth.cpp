#include "geodesy/azimuth.h"

#include "geodesy/angles.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/fpfault.h"
#include "geodesy/geodesic.h"

#include <cmath>
#include <cstdio>

namespace geodesy {
namespace {

// The 80-bit value nearest to 1/12.
constexpr long double kTwelfth = 0.083333333333333333336L;

template <class P>
Azimuths Evaluate(double a, double f, double latI, double lonI, double latJ, double lonJ) {
    using Long = long double;
    const auto Store = [](Long v) { return P::Store(v); };

    // The two points in radians, then the shape.
    const double phiI = Store(DegToRad(latI));
    const double lambdaI = Store(DegToRad(lonI));
    const double phiJ = Store(DegToRad(latJ));
    const double lambdaJ = Store(DegToRad(lonJ));
    const double e2 = SquaredEccentricity(f);

    const double phiM = Store((Long{phiI} + phiJ) / 2);
    const double dPhi = Store(Long{phiJ} - phiI);
    const double dLambda = Store(Long{lambdaJ} - lambdaI);

    // Convergence of the meridians, in radians; dlambda^3 / 12 as dlambda^2 (dlambda / 12).
    const double S = Store(std::sin(Long{phiM}) / std::cos(Long{dPhi} / 2));
    const double gamma =
        Store(S * Long{dLambda} +
              (S - Long{S} * S * S) * (Long{dLambda} * dLambda * (dLambda * kTwelfth)));

    // Meridian radius at i, prime-vertical radius at j.
    // sincosl gives the very sine and cosine of its own calls.
    Long sinI, cosI, sinJ, cosJ;
    ::sincosl(phiI, &sinI, &cosI);
    ::sincosl(phiJ, &sinJ, &cosJ);
    const double Wi = Store(1 - e2 * sinI * sinI);
    const double Mi = Store(a * (1 - Long{e2}) / (Wi * std::sqrt(Long{Wi})));
    const double Nj = Store(a / std::sqrt(1 - e2 * sinJ * sinJ));

    const double c = Store(1 - ((2 * sinI * cosI) / Wi) * (3 * Long{e2} / 4));

    // Base angle from the east-west over the north-south arc. On one parallel (dphi = 0) the
    // quotient is infinite and the angle takes its limit, 90 degrees; the same point twice is
    // 0 / 0 and stays an invalid operation.
    const Long across = cosJ * (Nj * Long{dLambda});
    const Long along = Mi * Long{dPhi};
    const bool onParallel = dPhi == 0 && across != 0;
    double baseDeg = 90;
    if (!onParallel) {
        const double A = Store(std::fabs(std::atan(across / along * c)));
        baseDeg = Store(RadToDeg(A));
    }
    const double G = Store(RadToDeg(std::fabs(Long{gamma})));

    // The base angle turned into the quadrant of the line; G is added whatever the quadrant.
    Long base;
    if (dLambda > 0)
        base = dPhi > 0 ? Long{baseDeg} : 180 - Long{baseDeg};
    else if (dLambda < 0)
        base = dPhi > 0 ? 360 - Long{baseDeg} : 180 + Long{baseDeg};
    else
        return dPhi > 0 ? Azimuths{0, 0} : Azimuths{180, 180};
    const double first = Store(base + G);
    const double second = Store(base + kConvergenceShare * G);
    return {first, second};
}

} // namespace

Azimuths GeodeticAzimuths(const Ellipsoid& ellipsoid, double latI, double lonI, double latJ,
                          double lonJ) {
    return fp::Evaluate([&](auto p) {
        return Evaluate<decltype(p)>(ellipsoid.a, ellipsoid.f, latI, lonI, latJ, lonJ);
    });
}

std::optional<Azimuths> ExactAzimuthDepartures(const Ellipsoid& ellipsoid, double latI, double lonI,
                                               double latJ, double lonJ,
                                               const Azimuths& approximation) {
    if (!(std::isfinite(approximation.first) && std::isfinite(approximation.second)) ||
        (latI == latJ && lonI == lonJ))
        return std::nullopt;
    double exact = 0;
    try {
        exact = GeodesicInverse(ellipsoid, latI, lonI, latJ, lonJ).azimuth1;
    } catch (const CommandError&) {
        return std::nullopt;
    }
    // The difference reduced into 0..180: the approximation is not reduced into 0..360.
    const auto departure = [exact](double azimuth) {
        return std::fabs(std::remainder(azimuth - exact, 360.0));
    };
    return Azimuths{departure(approximation.first), departure(approximation.second)};
}

std::string AzimuthDepartureText(double degrees, std::string_view separator) {
    const long long tenths = std::llround(degrees * 36000);
    const long long whole = tenths / 36000;
    const long long minutes = tenths / 600 % 60;
    const long long secondTenths = tenths % 600;
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, whole > 0 || minutes > 0 ? "%02lld" : "%lld",
                  secondTenths / 10);
    std::string text;
    if (whole > 0)
        text += std::to_string(whole) + "\u00B0";
    if (whole > 0 || minutes > 0) {
        char m[8];
        std::snprintf(m, sizeof m, whole > 0 ? "%02lld" : "%lld", minutes);
        text += std::string(m) + "\u2032";
    }
    text += seconds;
    text += separator;
    text += std::to_string(secondTenths % 10);
    text += "\u2033";
    return text;
}

std::string AzimuthDepartureSentence(double degrees, std::string_view separator) {
    return "The approximation departs " + AzimuthDepartureText(degrees, separator) +
           " from the exact geodesic azimuth here (GeographicLib).";
}

std::string AzimuthDepartureNote(const Azimuths& departures, std::string_view separator) {
    if (!(departures.first > kAzimuthDepartureThreshold ||
          departures.second > kAzimuthDepartureThreshold))
        return {};
    return "The approximation departs " + AzimuthDepartureText(departures.first, separator) +
           " (first azimuth) and " + AzimuthDepartureText(departures.second, separator) +
           " (second) from the exact geodesic azimuth here (GeographicLib).";
}

} // namespace geodesy

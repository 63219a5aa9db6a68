#include "geodesy/internal/meridian.h"

#include "geodesy/meridianseries.h"

namespace geodesy::internal {

ArcCoefficients MeridianArcCoefficients(double e2) {
    return fp::Evaluate([&](auto p) { return series::ArcCoefficientsOf<decltype(p)>(e2); });
}

ArcCoefficients MeridianArcCoefficients(double e2, double e) {
    return fp::Evaluate([&](auto p) { return series::ArcCoefficientsOf<decltype(p)>(e2, e); });
}

double MeridianArc(double a, const ArcCoefficients& c, double phi) {
    return fp::Evaluate([&](auto p) { return series::Arc<decltype(p)>(a, c, phi); });
}

} // namespace geodesy::internal

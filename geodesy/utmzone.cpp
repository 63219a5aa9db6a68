#include "geodesy/utmzone.h"

#include "geodesy/fpfault.h"

namespace geodesy {

double UtmZoneOf(double L) {
    const long double zone = 30 + fp::Int(static_cast<long double>(L) / 6);
    return fp::Store(L > 0 ? zone + 1 : zone);
}

double UtmCentralMeridian(double Zone) {
    return fp::Store((static_cast<long double>(Zone) - 30) * 6 - 3);
}

std::optional<double> CentralMeridianTable(double Lan) {
    if (Lan >= 42 && Lan < 48)
        return 45.0;
    if (Lan >= 48 && Lan < 54)
        return 51.0;
    if (Lan >= 54 && Lan < 60)
        return 57.0;
    if (Lan >= 60 && Lan <= 66)
        return 63.0;
    return std::nullopt;
}

} // namespace geodesy

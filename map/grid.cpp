#include "map/grid.h"

#include "map/projection.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace worldmap {
namespace {

// Degrees, minutes and seconds of |v| rounded to the whole second (60″ carried).
struct Sexagesimal {
    long degrees, minutes, seconds;
};

Sexagesimal ToSexagesimal(double v) {
    const long total = std::lround(std::fabs(v) * 3600);
    return {total / 3600, total / 60 % 60, total % 60};
}

// An angle as "35°40′37″N": minutes and seconds shown when they are not zero (or `always`).
std::string AngleText(double v, const char* positive, const char* negative, bool always) {
    const Sexagesimal s = ToSexagesimal(v);
    std::string text = std::to_string(s.degrees) + "\u00B0";
    char part[16];
    if (always || s.minutes != 0 || s.seconds != 0) {
        std::snprintf(part, sizeof part, "%02ld\u2032", s.minutes);
        text += part;
    }
    if (always || s.seconds != 0) {
        std::snprintf(part, sizeof part, "%02ld\u2033", s.seconds);
        text += part;
    }
    if (s.degrees != 0 || s.minutes != 0 || s.seconds != 0)
        text += v < 0 ? negative : positive;
    return text;
}

} // namespace

std::vector<GridZone> UtmGridZones() {
    std::vector<GridZone> zones;
    const int bands = static_cast<int>(std::strlen(kBandLetters));
    for (int b = 0; b < bands; ++b) {
        const char band = kBandLetters[b];
        const double south = -80.0 + 8.0 * b;
        const double north = band == 'X' ? 84.0 : south + 8.0;
        for (int zone = 1; zone <= 60; ++zone) {
            double west = -180.0 + 6.0 * (zone - 1);
            double east = west + 6.0;
            if (band == 'V' && zone == 31)
                east = 3;
            else if (band == 'V' && zone == 32)
                west = 3;
            else if (band == 'X' && zone >= 31 && zone <= 37) {
                static constexpr double kSvalbard[][2] = {{0, 9},   {0, 0}, {9, 21}, {0, 0},
                                                          {21, 33}, {0, 0}, {33, 42}};
                west = kSvalbard[zone - 31][0];
                east = kSvalbard[zone - 31][1];
                if (west == east)
                    continue; // 32X, 34X and 36X are not used
            }
            zones.push_back({west, east, south, north, zone, band});
        }
    }
    return zones;
}

double GraticuleStep(double pixelsPerDegree, double minPixels) {
    static constexpr double kSteps[] = {1.0 / 60, 2.0 / 60, 5.0 / 60, 10.0 / 60, 0.25, 0.5, 1,
                                        2,        5,        10,       15,        30,   45,  90};
    for (const double step : kSteps)
        if (step * pixelsPerDegree >= minPixels)
            return step;
    return 90;
}

std::string GraticuleLabel(double degrees, bool latitude) {
    const double v = latitude ? degrees : Wrapped(degrees);
    if (!latitude && std::fabs(std::fabs(v) - 180) < 1e-9)
        return "180\u00B0";
    return AngleText(v, latitude ? "N" : "E", latitude ? "S" : "W", false);
}

std::string PositionText(double lat, double lon) {
    return AngleText(lat, "N", "S", true) + " " + AngleText(Wrapped(lon), "E", "W", true);
}

} // namespace worldmap

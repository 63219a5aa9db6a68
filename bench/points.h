// The points every benchmark and accuracy table shares: 100000 positions in UTM zone 39 and
// 100000 in the Lambert window's default cone, drawn once from a fixed seed.
#pragma once

#include <cstddef>
#include <random>
#include <vector>

namespace bench {

// WGS 84 as the catalogue holds it: a = 6378137 m, 1/f = 298.26.
inline constexpr double kA = 6378137;
inline constexpr double kInverseFlattening = 298.26;

// UTM zone 39: central meridian 51 E, 48 E to 54 E, equator to 84 N.
inline constexpr double kZoneMeridian = 51;

// The Lambert window's default cone: origin 24 N 54 E, standard parallels 30 N and 36 N.
inline constexpr double kConeOriginLat = 24, kConeOriginLon = 54;
inline constexpr double kConeParallel1 = 30, kConeParallel2 = 36;

inline constexpr std::size_t kPoints = 100000;

struct Degrees {
    double lat, lon;
};

inline std::vector<Degrees> Draw(double latLow, double latHigh, double lonLow, double lonHigh,
                                 unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> lat(latLow, latHigh), lon(lonLow, lonHigh);
    std::vector<Degrees> points(kPoints);
    for (Degrees& p : points) {
        p.lat = lat(random);
        p.lon = lon(random);
    }
    return points;
}

inline std::vector<Degrees> ZonePoints() {
    return Draw(0, 84, kZoneMeridian - 3, kZoneMeridian + 3, 39);
}

// 24 N to 40 N, 44 E to 64 E: the country the cone was laid out for, and a margin.
inline std::vector<Degrees> ConePoints() {
    return Draw(24, 40, 44, 64, 2436);
}

} // namespace bench

// The geodesic against published lines, not against the library it wraps: Vincenty's (1975)
// Table II and Karney's (2013) examples (tests/reference/published_geodesics.h), lines along
// the equator and a meridian, coincident points and bad input.
#include "geodesy/geodesic.h"

#include "geodesy/fpfault.h"
#include "tests/reference/published_geodesics.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

namespace {

using geodesy::GeodesicDirect;
using geodesy::GeodesicInverse;
using published::Ellipsoid;
using published::kInternational;
using published::kWgs84;

// The difference of two azimuths in arc seconds, across north.
double ArcSeconds(double azimuth, double expected) {
    return std::remainder(azimuth - expected, 360.0) * 3600;
}

// Tolerances. The printed distances are to the millimetre; the exact geodesics lie within one
// unit of that last digit (line e by 0.8 mm). The printed azimuths are to 0.00001"; those of the
// inverse lie within two units of it. The end points of the direct problem lie within a
// millimetre on the ground of the printed ones. Two figures need more, for reasons of the
// problem rather than of the solution:
// - line d is nearly antipodal: its end point, rounded to 0.00001" (0.3 mm), turns the azimuths
//   of the inverse by 0.001";
// - in the direct problem the printed azimuth1, rounded to 0.00001", turns the far azimuth by
//   up to three times as much (line c).
constexpr double kDistanceTolerance = 0.001;              // metres
constexpr double kAzimuthTolerance = 2e-5;                // arc seconds
constexpr double kNearlyAntipodalAzimuthTolerance = 2e-3; // arc seconds, line d's inverse
constexpr double kFarAzimuthTolerance = 5e-5;             // arc seconds, the direct problem's

TEST(GeodesicTest, VincentyLinesInverse) {
    for (const published::VincentyLine& line : published::kVincentyLines) {
        SCOPED_TRACE(line.name);
        const auto [a, f] = line.ellipsoid;
        const geodesy::GeodesicLine g = GeodesicInverse({a, f}, line.lat1, 0, line.lat2, line.lon2);
        EXPECT_NEAR(g.distance, line.distance, kDistanceTolerance);
        const double tolerance =
            line.name == std::string("d") ? kNearlyAntipodalAzimuthTolerance : kAzimuthTolerance;
        EXPECT_NEAR(ArcSeconds(g.azimuth1, line.azimuth1), 0, tolerance);
        EXPECT_NEAR(ArcSeconds(g.azimuth2, line.azimuth2), 0, tolerance);
        EXPECT_NEAR(ArcSeconds(g.backAzimuth, line.azimuth2 + 180), 0, tolerance);
    }
}

TEST(GeodesicTest, VincentyLinesDirect) {
    for (const published::VincentyLine& line : published::kVincentyLines) {
        SCOPED_TRACE(line.name);
        const auto [a, f] = line.ellipsoid;
        const geodesy::GeodesicEnd g =
            GeodesicDirect({a, f}, line.lat1, 0, line.azimuth1, line.distance);
        EXPECT_LT(published::GroundMetres(line.lat2, (g.lat2 - line.lat2) * 3600,
                                          (g.lon2 - line.lon2) * 3600),
                  kDistanceTolerance);
        EXPECT_NEAR(ArcSeconds(g.azimuth2, line.azimuth2), 0, kFarAzimuthTolerance);
        EXPECT_NEAR(ArcSeconds(g.backAzimuth, line.azimuth2 + 180), 0, kFarAzimuthTolerance);
    }
}

// Karney's figures are printed to 1e-11 degrees and 1e-6 m: half a unit of each. The 5 m line
// of Table 3 is the exception for its azimuths: its end points, rounded to doubles (0.4 nm on
// the ground), turn a 5 m line by up to 5e-9 degrees.
constexpr double kKarneyDegrees = 0.5e-11;
constexpr double kKarneyMetres = 0.5e-6;
constexpr double kShortLineDegrees = 5e-9;

TEST(GeodesicTest, KarneyInverseExamples) {
    for (const published::KarneyInverse& e : published::kKarneyInverse) {
        SCOPED_TRACE(e.name);
        const double azimuthTolerance =
            e.distance < 10 ? kShortLineDegrees : kKarneyDegrees; // Table 3's 5 m line
        const geodesy::GeodesicLine g = GeodesicInverse(kWgs84, e.lat1, 0, e.lat2, e.lon2);
        EXPECT_NEAR(g.distance, e.distance, kKarneyMetres);
        EXPECT_NEAR(g.azimuth1, e.azimuth1, azimuthTolerance);
        EXPECT_NEAR(g.azimuth2, e.azimuth2, azimuthTolerance);
        EXPECT_NEAR(g.backAzimuth, e.azimuth2 + 180, azimuthTolerance);
    }
}

TEST(GeodesicTest, KarneyDirectExampleBothWays) {
    // Table 2: 10000 km from 40N at azimuth 30.
    const published::KarneyDirect& k = published::kKarneyDirect;
    const geodesy::GeodesicEnd forward = GeodesicDirect(kWgs84, k.lat1, 0, k.azimuth1, k.distance);
    EXPECT_NEAR(forward.lat2, k.lat2, kKarneyDegrees);
    EXPECT_NEAR(forward.lon2, k.lon2, kKarneyDegrees);
    EXPECT_NEAR(forward.azimuth2, k.azimuth2, kKarneyDegrees);
    EXPECT_NEAR(forward.backAzimuth, k.azimuth2 + 180, kKarneyDegrees);

    // A negative distance runs the same line backwards: from the printed end point, with the
    // printed azimuth there, 10000 km back reaches 40N 0E, where the line's azimuth is 30. The
    // end point's rounding to 1e-11 degrees (a micrometre) allows 1e-9 degrees here.
    const geodesy::GeodesicEnd back =
        GeodesicDirect(kWgs84, k.lat2, k.lon2, k.azimuth2, -k.distance);
    EXPECT_NEAR(back.lat2, k.lat1, 1e-9);
    EXPECT_NEAR(back.lon2, 0, 1e-9);
    EXPECT_NEAR(back.azimuth2, k.azimuth1, 1e-9);
    EXPECT_NEAR(back.backAzimuth, k.azimuth1 + 180, 1e-9);
}

TEST(GeodesicTest, EquatorMeridianAndCoincidentPoints) {
    // Along the equator (up to (1 - f) 180 degrees apart) the geodesic is the equator: one
    // degree is a pi / 180. Along a meridian, the quarter meridian of WGS 84 is 10001965.7293 m
    // and of the International ellipsoid 10002288.2990 m (both printed to 0.1 mm).
    const struct {
        const char* name;
        Ellipsoid ellipsoid;
        double lat1, lon1, lat2, lon2, distance, tolerance, azimuth1, azimuth2;
    } lines[] = {
        {"equator eastwards", kWgs84, 0, 0, 0, 1, 6378137 * M_PI / 180, 1e-8, 90, 90},
        {"equator westwards", kWgs84, 0, 10, 0, 9, 6378137 * M_PI / 180, 1e-8, 270, 270},
        {"meridian northwards", kWgs84, 0, 0, 90, 0, 10001965.7293, 0.5e-4, 0, 0},
        {"meridian southwards", kInternational, 0, 30, -90, 30, 10002288.2990, 0.5e-4, 180, 180},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.name);
        const auto [a, f] = l.ellipsoid;
        const geodesy::GeodesicLine g = GeodesicInverse({a, f}, l.lat1, l.lon1, l.lat2, l.lon2);
        EXPECT_NEAR(g.distance, l.distance, l.tolerance);
        EXPECT_NEAR(g.azimuth1, l.azimuth1, 1e-12);
        EXPECT_NEAR(g.azimuth2, l.azimuth2, 1e-12);
        EXPECT_NEAR(g.backAzimuth, geodesy::ReduceAzimuth(l.azimuth2 + 180), 1e-12);
    }

    // Coincident points: distance 0, no error, azimuths within 0..360.
    for (const double lat : {-90.0, -35.5, 0.0, 51.25, 90.0}) {
        const geodesy::GeodesicLine g = GeodesicInverse(kWgs84, lat, 12, lat, 12);
        EXPECT_EQ(g.distance, 0) << lat;
        for (const double azimuth : {g.azimuth1, g.azimuth2, g.backAzimuth}) {
            EXPECT_GE(azimuth, 0) << lat;
            EXPECT_LT(azimuth, 360) << lat;
        }
    }
}

TEST(GeodesicTest, AzimuthsAreReducedIntoOneTurn) {
    EXPECT_EQ(geodesy::ReduceAzimuth(-90), 270);
    EXPECT_EQ(geodesy::ReduceAzimuth(360), 0);
    EXPECT_EQ(geodesy::ReduceAzimuth(540), 180);
    EXPECT_FALSE(std::signbit(geodesy::ReduceAzimuth(-0.0)));
    // Just below zero rounds up to 360 when a turn is added: it is north.
    EXPECT_EQ(geodesy::ReduceAzimuth(-1e-20), 0);
}

TEST(GeodesicTest, BadInputIsRefusedWithItsMessage) {
    const auto message = [](const auto& call) -> std::string {
        try {
            call();
        } catch (const geodesy::CommandError& error) {
            return error.what();
        }
        return "no error";
    };
    const auto [a, f] = kWgs84;
    EXPECT_EQ(message([&] {
                  GeodesicInverse({a, f}, 90.5, 0, 0, 0);
              }),
              "'90.5' is not a latitude: it must lie between -90 and 90 degrees");
    EXPECT_EQ(message([&] {
                  GeodesicInverse({a, f}, 0, 0, -91, 0);
              }),
              geodesy::NotALatitude("-91"));
    EXPECT_EQ(message([&] {
                  GeodesicDirect({a, f}, 1e300, 0, 0, 1);
              }),
              geodesy::NotALatitude("1E300"));
    EXPECT_EQ(message([&] { geodesy::CheckLatitude(-90.000001, "-90 00 00,0036"); }),
              "'-90 00 00,0036' is not a latitude: it must lie between -90 and 90 degrees");
    for (const Ellipsoid bad : {Ellipsoid{0, f}, Ellipsoid{-a, f}, Ellipsoid{a, 1}, Ellipsoid{a, 2},
                                Ellipsoid{a, HUGE_VAL}}) {
        EXPECT_EQ(message([&] { GeodesicInverse(bad, 0, 0, 1, 1); }), geodesy::kNotAnEllipsoid);
        EXPECT_EQ(message([&] { GeodesicDirect(bad, 0, 0, 1, 1); }), geodesy::kNotAnEllipsoid);
    }
}

// Whatever GeographicLib raises on the way, the flags are as they were before the call, and
// no result is NaN or infinite: the windows' commands test the flags after every step.
TEST(GeodesicTest, LeavesNoFloatingPointFault) {
    const auto [a, f] = kWgs84;
    const double extremes[] = {0, 1e-300, 1e15, 1e300, -1e300, 1.7e308};
    for (const double x : extremes) {
        SCOPED_TRACE(x);
        geodesy::fp::Clear();
        const geodesy::GeodesicEnd end = GeodesicDirect({a, f}, 45, x, x, x);
        EXPECT_FALSE(geodesy::fp::Faulted());
        for (const double v : {end.lat2, end.lon2, end.azimuth2, end.backAzimuth})
            EXPECT_TRUE(std::isfinite(v));
        const geodesy::GeodesicLine line = GeodesicInverse({a, f}, 90, x, -90, -x);
        EXPECT_FALSE(geodesy::fp::Faulted());
        for (const double v : {line.distance, line.azimuth1, line.azimuth2, line.backAzimuth})
            EXPECT_TRUE(std::isfinite(v));
    }
    // A result that is not a number ends the command with the invalid operation instead: a
    // subnormal semi-major axis, for one.
    EXPECT_THROW(GeodesicDirect({1e-310, 0}, 45, 10, 30, 1e7), geodesy::CommandError);
    EXPECT_FALSE(geodesy::fp::Faulted());
    // A flag already up stays up.
    std::feraiseexcept(FE_OVERFLOW);
    GeodesicInverse({a, f}, 0, 0, 0, 0);
    EXPECT_TRUE(geodesy::fp::Faulted());
    geodesy::fp::Clear();
}

// The path drawn for a line: every point lies on the geodesic (its distances to both ends add up
// to the whole line), evenly spaced, at most the spacing apart until the cap on points; the ends
// are the points given, and a line across the antimeridian runs on without a jump.
TEST(GeodesicTest, PathsFollowTheGeodesic) {
    const auto [a, f] = kWgs84;
    const struct {
        double lat1, lon1, lat2, lon2;
        std::size_t points; // expected, with 10 km spacing and at most 101 points
    } cases[] = {
        {40.64, -73.78, 1.36, 103.99, 101}, // JFK to Singapore, 15 000 km: the cap
        {-41.25, 174.75, -33.9, -151.2, 0}, // Wellington to 151.2 W, across 180
        {0, 179, 0, -179, 24},              // 222.6 km along the equator, across 180
        {10, 10, 10.0001, 10.0001, 2},      // 15.6 m
        {51.5, -0.12, 51.5, -0.12, 2},      // one point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lat1) + " " + std::to_string(c.lon1));
        const std::vector<geodesy::LatLon> path =
            geodesy::GeodesicPathBetween({a, f}, c.lat1, c.lon1, c.lat2, c.lon2, 10000, 101);
        if (c.points != 0) {
            EXPECT_EQ(path.size(), c.points);
        }
        ASSERT_GE(path.size(), 2u);
        EXPECT_EQ(path.front().lat, c.lat1);
        EXPECT_EQ(path.front().lon, c.lon1);
        EXPECT_EQ(path.back().lat, c.lat2);
        EXPECT_EQ(std::remainder(path.back().lon - c.lon2, 360.0), 0.0);
        const double whole = GeodesicInverse({a, f}, c.lat1, c.lon1, c.lat2, c.lon2).distance;
        const double step = whole / static_cast<double>(path.size() - 1);
        EXPECT_LE(step, path.size() < 101 ? 10000 : whole / 100);
        for (std::size_t k = 0; k < path.size(); ++k) {
            const geodesy::LatLon& p = path[k];
            const double from = GeodesicInverse({a, f}, c.lat1, c.lon1, p.lat, p.lon).distance;
            const double to = GeodesicInverse({a, f}, p.lat, p.lon, c.lat2, c.lon2).distance;
            EXPECT_NEAR(from, step * static_cast<double>(k), 1e-6) << k;
            EXPECT_NEAR(from + to, whole, 1e-6) << k;
            if (k > 0) {
                EXPECT_LT(std::fabs(p.lon - path[k - 1].lon), 90) << k; // no jump
            }
        }
    }
    EXPECT_THROW(geodesy::GeodesicPathBetween({a, f}, 91, 0, 0, 0, 10000, 101),
                 geodesy::CommandError);
}

} // namespace

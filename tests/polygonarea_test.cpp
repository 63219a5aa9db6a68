// Polygon areas and perimeters against Planimeter(1) (GeographicLib 2.1.2's tool, run with
// -p 10 on the vertices below) and its manual page's published example, the 100 km MGRS
// square 18SWK: both senses of travel, a closed ring, a polygon around the pole and one across
// the antimeridian; edges that cross; what cannot be measured.
#include "geodesy/polygonarea.h"

#include "geodesy/fpfault.h"
#include "geodesy/geodesic.h"
#include "geodesy/internal/polygonarea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using geodesy::LatLon;
using geodesy::MeasurePolygon;

constexpr geodesy::Ellipsoid kWgs84{6378137, 1 / 298.257223563};

struct PlanimeterCase {
    const char* name;
    std::vector<LatLon> vertices;
    geodesy::Ellipsoid ellipsoid;
    double perimeter; // m, Planimeter's
    double area;      // m^2, Planimeter's, its sign dropped
};

// Perimeters to the micrometre, areas to 1e-9 of themselves: Planimeter's output is that
// precise, and both run the same series, so anything more is a fault in the polygon given.
constexpr double kPerimeterTolerance = 1e-6;
constexpr double kRelativeAreaTolerance = 1e-9;

const std::vector<PlanimeterCase> kCases = {
    // A parcel in Tehran, about 840 m round, traversed clockwise (Planimeter: -42632.86833).
    {"parcel",
     {{35.6892, 51.3890}, {35.6901, 51.3903}, {35.6889, 51.3921}, {35.6874, 51.3899}},
     kWgs84,
     839.9621440209,
     42632.86833},
    {"parcel on Krasovsky",
     {{35.6892, 51.3890}, {35.6901, 51.3903}, {35.6889, 51.3921}, {35.6874, 51.3899}},
     {6378245, 1 / 298.3},
     839.9765106858,
     42634.32543},
    // Four points on the parallel of 80 N: the cap around the pole they bound.
    {"around the north pole",
     {{80, 0}, {80, 90}, {80, 180}, {80, -90}},
     kWgs84,
     6301599.9636142226,
     2507270031169.875},
    {"across the antimeridian",
     {{-17, 179.5}, {-17, -179.5}, {-18, -179.5}, {-18, 179.5}},
     kWgs84,
     433740.1222938875,
     11753668508.47293},
    // The published example's corners, 18n 500000 4400000 ... as GeoConvert -p 12 gives them.
    {"MGRS square 18SWK",
     {{39.74990751910464, -75.0},
      {39.74403956295110, -73.83284812465422},
      {40.64479964952879, -73.81730037734322},
      {40.65085651557158, -75.0}},
     kWgs84,
     400139.532958597,
     10007388597.1912},
};

TEST(PolygonAreaTest, AgreesWithPlanimeterBothWaysRound) {
    for (const PlanimeterCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<LatLon> reversed(c.vertices.rbegin(), c.vertices.rend());
        for (const auto* vertices : {&c.vertices, &reversed}) {
            const geodesy::PolygonMeasure m = MeasurePolygon(c.ellipsoid, *vertices);
            EXPECT_EQ(m.vertices, c.vertices.size());
            EXPECT_NEAR(m.perimeter, c.perimeter, kPerimeterTolerance);
            EXPECT_NEAR(m.area, c.area, c.area * kRelativeAreaTolerance);
            EXPECT_FALSE(m.edgesCross);
        }
    }
}

// The manual page prints 4 400139.532959 10007388597.2 for the square.
TEST(PolygonAreaTest, PublishedMgrsSquare) {
    const geodesy::PolygonMeasure m = MeasurePolygon(kWgs84, kCases.back().vertices);
    EXPECT_NEAR(m.perimeter, 400139.532959, 0.5e-6);
    EXPECT_NEAR(m.area, 10007388597.2, 0.05);
}

// A ring closed as GIS files close it counts its first vertex once.
TEST(PolygonAreaTest, RepeatedClosingVertexCountsOnce) {
    std::vector<LatLon> ring = kCases[0].vertices;
    ring.push_back(ring.front());
    const geodesy::PolygonMeasure m = MeasurePolygon(kWgs84, ring);
    EXPECT_EQ(m.vertices, 4u);
    EXPECT_NEAR(m.perimeter, kCases[0].perimeter, kPerimeterTolerance);
    EXPECT_NEAR(m.area, kCases[0].area, kCases[0].area * kRelativeAreaTolerance);
}

TEST(PolygonAreaTest, EdgesThatCrossAreSaid) {
    struct Ring {
        const char* name;
        std::vector<LatLon> vertices;
        bool cross;
    };
    const Ring rings[] = {
        // A figure 8: Planimeter gives 536421.2767153849 and -931211.97341, the loops cancelling.
        {"figure 8", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, true},
        {"bow tie across the antimeridian", {{0, 179}, {1, -179}, {1, 179}, {0, -179}}, true},
        {"a star drawn in one stroke",
         {{0, 0}, {0.6, 0.2}, {0, 0.4}, {0.4, -0.1}, {0.4, 0.5}},
         true},
        {"a vertex touching an edge", {{0, 0}, {0, 2}, {1, 1}, {0, 1}, {-1, 1}}, true},
        {"triangle", {{0, 0}, {0, 1}, {1, 0}}, false},
        {"concave", {{0, 0}, {0, 2}, {2, 2}, {1, 1}, {2, 0}}, false},
        {"a repeated vertex inside the ring", {{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0}}, false},
    };
    for (const Ring& r : rings) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(MeasurePolygon(kWgs84, r.vertices).edgesCross, r.cross);
    }
    const geodesy::PolygonMeasure eight = MeasurePolygon(kWgs84, rings[0].vertices);
    EXPECT_NEAR(eight.perimeter, 536421.2767153849, kPerimeterTolerance);
    EXPECT_NEAR(eight.area, 931211.97341, 931211.97341 * kRelativeAreaTolerance);
}

TEST(PolygonAreaTest, WhatCannotBeMeasuredFails) {
    struct Bad {
        std::vector<LatLon> vertices;
        geodesy::Ellipsoid ellipsoid;
        std::string message;
    };
    const Bad bad[] = {
        {{{0, 0}, {0, 1}}, kWgs84, geodesy::TooFewVertices(2)},
        {{{0, 0}, {0, 1}, {0, 0}}, kWgs84, geodesy::TooFewVertices(2)},
        {{}, kWgs84, geodesy::TooFewVertices(0)},
        {{{0, 0}, {91, 1}, {1, 0}}, kWgs84, geodesy::NotALatitude("91")},
        {{{0, 0}, {0, 1}, {1, 0}}, {6378137, 1.5}, geodesy::kNotAnEllipsoid},
        // No area to measure: all the vertices one point (Planimeter gives 0 without a word),
        // or a line walked there and back; the pole is one point at every longitude, and 180°
        // and -180° one meridian.
        {{{35.6892, 51.389}, {35.6892, 51.389}, {35.6892, 51.389}, {35.6892, 51.389}},
         kWgs84,
         "A polygon needs at least three distinct vertices; its 4 are all one point"},
        {{{0, 0}, {0, 1}, {0, 0}, {0, 1}},
         kWgs84,
         "A polygon needs at least three distinct vertices; its 4 are only 2 points"},
        {{{90, 0}, {90, 90}, {90, -120}, {0, 0}},
         kWgs84,
         "A polygon needs at least three distinct vertices; its 4 are only 2 points"},
        {{{1, 180}, {1, -180}, {2, 540}, {2, 180}},
         kWgs84,
         "A polygon needs at least three distinct vertices; its 4 are only 2 points"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.message);
        try {
            MeasurePolygon(b.ellipsoid, b.vertices);
            ADD_FAILURE() << "no failure";
        } catch (const geodesy::CommandError& e) {
            EXPECT_EQ(e.what(), b.message);
        }
    }
}

// The crossing check as it was, all non-neighbour pairs whose boxes overlap along x compared: a
// reference for the sweep that replaced it (O(n^2) where many edges overlap along x).
bool EdgesCrossAllPairs(double f, const std::vector<LatLon>& ring) {
    using geodesy::internal::ArcsMeet;
    using geodesy::internal::OnAuxiliarySphere;
    using geodesy::internal::Vector;
    const auto dot = [](const Vector& u, const Vector& v) {
        return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    };
    std::vector<Vector> points;
    for (const LatLon& p : ring) {
        const Vector v = OnAuxiliarySphere(f, p);
        if (points.empty() || (v != points.back() && dot(points.back(), v) < 1))
            points.push_back(v);
    }
    while (points.size() > 1 &&
           (points.back() == points.front() || dot(points.back(), points.front()) >= 1))
        points.pop_back();
    const std::size_t n = points.size();
    if (n < 4)
        return false;
    struct Box {
        Vector low, high;
    };
    std::vector<Box> boxes(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector& a = points[i];
        const Vector& b = points[(i + 1) % n];
        const double chord = std::sqrt(std::max(0.0, 2 - 2 * dot(a, b)));
        const double bow = chord * chord / 4 + 1e-9;
        for (int k = 0; k < 3; ++k) {
            boxes[i].low[k] = std::min(a[k], b[k]) - bow;
            boxes[i].high[k] = std::max(a[k], b[k]) + bow;
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const bool neighbours = (i + 1) % n == j || (j + 1) % n == i;
            bool overlap = true;
            for (int k = 0; k < 3; ++k)
                overlap = overlap && boxes[i].low[k] <= boxes[j].high[k] &&
                          boxes[j].low[k] <= boxes[i].high[k];
            if (!neighbours && overlap &&
                ArcsMeet(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n]))
                return true;
        }
    return false;
}

// Whether a ring comes back to one of its vertices after leaving it. It touches itself there:
// the sweep says so always, the old check only where the rounding of its cross products let it.
bool ComesBackToAVertex(const std::vector<LatLon>& ring) {
    for (std::size_t i = 0; i < ring.size(); ++i)
        for (std::size_t j = i + 2; j < ring.size(); ++j)
            if (ring[i].lat == ring[j].lat && ring[i].lon == ring[j].lon &&
                !(i == 0 && j + 1 == ring.size()))
                return true;
    return false;
}

} // namespace

// The sweep gives the answers of the check it replaced on random polygons: tangles of a few to
// 60 vertices in a parcel's square (mostly crossing), star-shaped ones that do not cross but
// pass near themselves, one vertex then pulled across (some crossing), polygons over the whole
// sphere with edges of up to 150 degrees (cut into pieces for the charts), and polygons of
// whole-degree vertices on the equator and the prime meridian, whose edges overlap, touch at a
// vertex and run along each other exactly.
TEST(PolygonAreaTest, CrossingsAsTheAllPairsCheckFindsThem) {
    std::mt19937_64 random(38);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto count = [&](std::size_t low, std::size_t high) {
        return std::uniform_int_distribution<std::size_t>(low, high)(random);
    };
    const double f = kWgs84.f;
    int crossing = 0, simple = 0;
    int pinched = 0, roundingDecided = 0, roundedRings = 0;
    const auto check = [&](const std::vector<LatLon>& ring, const char* kind) {
        const bool again = ComesBackToAVertex(ring);
        pinched += again;
        const bool reference = again || EdgesCrossAllPairs(f, ring);
        const bool swept = geodesy::internal::EdgesCross(f, ring);
        (reference ? crossing : simple) += 1;
        if (swept == reference)
            return true;
        std::string vertices;
        for (const LatLon& p : ring)
            vertices += " (" + std::to_string(p.lat) + ", " + std::to_string(p.lon) + ")";
        ADD_FAILURE() << kind << ": the sweep says " << swept << ", all pairs " << reference << ":"
                      << vertices;
        return false;
    };
    for (int k = 0; k < 4000; ++k) {
        std::vector<LatLon> tangle(count(4, 60));
        for (LatLon& p : tangle)
            p = {35.68 + uniform(0, 0.01), 51.38 + uniform(0, 0.01)};
        ASSERT_TRUE(check(tangle, "tangle"));

        const std::size_t n = count(4, 400);
        std::vector<double> angles(n);
        for (double& a : angles)
            a = uniform(0, 2 * std::numbers::pi);
        std::sort(angles.begin(), angles.end());
        const double lat0 = uniform(-80, 80), lon0 = uniform(-180, 180), size = uniform(1e-4, 5);
        std::vector<LatLon> star;
        for (const double a : angles) {
            const double r = size * uniform(0.05, 1);
            star.push_back({lat0 + r * std::sin(a), lon0 + r * std::cos(a)});
        }
        ASSERT_TRUE(check(star, "star"));
        star[count(0, n - 1)] = {lat0 + uniform(-size, size), lon0 + uniform(-size, size)};
        ASSERT_TRUE(check(star, "star pulled"));

        std::vector<LatLon> wide;
        while (wide.size() < count(4, 12)) {
            const LatLon p{std::asin(uniform(-1, 1)) * 180 / std::numbers::pi, uniform(-180, 180)};
            const auto far = [&](const LatLon& q) {
                return geodesy::GeodesicInverse(kWgs84, p.lat, p.lon, q.lat, q.lon).distance >
                       150.0 / 180 * 20003931;
            };
            if (wide.empty() || !far(wide.back()))
                wide.push_back(p);
        }
        if (geodesy::GeodesicInverse(kWgs84, wide.back().lat, wide.back().lon, wide[0].lat,
                                     wide[0].lon)
                .distance < 150.0 / 180 * 20003931) {
            ASSERT_TRUE(check(wide, "over the sphere"));
        }

        // On the equator and the prime meridian the sphere's arithmetic is exact (a zero
        // coordinate stays zero), so edges there overlap, touch and run on exactly.
        std::vector<LatLon> lattice(count(4, 9));
        for (LatLon& p : lattice) {
            const double a = static_cast<double>(count(0, 3));
            const std::size_t kind = count(0, 2);
            p = kind == 0   ? LatLon{0, a}
                : kind == 1 ? LatLon{a, 0}
                            : LatLon{uniform(0.1, 3), uniform(0.1, 3)};
        }
        for (std::size_t i = 1; i < lattice.size(); ++i)
            if (lattice[i].lat == lattice[i - 1].lat && lattice[i].lon == lattice[i - 1].lon)
                lattice[i] = {uniform(0.1, 3), uniform(0.1, 3)};
        ASSERT_TRUE(check(lattice, "lattice"));

        // Along another meridian the same figures are exact only to the rounding of the
        // vectors: a vertex on an edge there is a touch or not as the rounding falls, for the
        // old check as for the sweep, which may see it fall the other way.
        std::vector<LatLon> rounded(count(4, 9));
        for (LatLon& p : rounded)
            p = {static_cast<double>(count(0, 3)), static_cast<double>(count(0, 3))};
        for (std::size_t i = 1; i < rounded.size(); ++i)
            if (rounded[i].lat == rounded[i - 1].lat && rounded[i].lon == rounded[i - 1].lon)
                rounded[i].lon += 0.5;
        const bool reference = EdgesCrossAllPairs(f, rounded);
        const bool swept = geodesy::internal::EdgesCross(f, rounded);
        const bool again = ComesBackToAVertex(rounded);
        ASSERT_TRUE(!swept || reference || again); // a crossing said is one the old check says
        roundingDecided += swept != (reference || again);
        ++roundedRings;
    }
    // Where the rounding decides, the two seldom differ (18 in 200,000 rings when this was
    // written, each a touch the old check saw and the sweep did not).
    EXPECT_LT(roundingDecided, roundedRings / 100) << roundingDecided << " of " << roundedRings;
    // Both answers came up often, and rings that come back to a vertex.
    EXPECT_GT(crossing, 4000);
    EXPECT_GT(simple, 4000);
    EXPECT_GT(pinched, 100);
}

// A ring that comes back to one of its vertices touches itself there, whatever the rounding of
// the edges that meet at it: two parcels that share a corner, walked as one ring (the old check
// missed this one, as it missed about a quarter of such pairs of triangles).
TEST(PolygonAreaTest, AVertexVisitedTwiceIsATouch) {
    const std::vector<LatLon> corner = {{35.6885, 51.3808}, {35.6891, 51.3838}, {35.6896, 51.3836},
                                        {35.6885, 51.3808}, {35.6804, 51.3800}, {35.6809, 51.3725}};
    EXPECT_FALSE(EdgesCrossAllPairs(kWgs84.f, corner));
    EXPECT_TRUE(MeasurePolygon(kWgs84, corner).edgesCross);
    const std::vector<LatLon> pinched = {{0, 0}, {0, 2}, {1, 1}, {2, 2}, {2, 0}, {1, 1}};
    EXPECT_TRUE(MeasurePolygon(kWgs84, pinched).edgesCross);
}

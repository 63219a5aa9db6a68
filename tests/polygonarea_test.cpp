// Polygon areas and perimeters against Planimeter(1) (GeographicLib 2.1.2's tool, run with
// -p 10 on the vertices below) and its manual page's published example, the 100 km MGRS
// square 18SWK: both senses of travel, a closed ring, a polygon around the pole and one across
// the antimeridian; edges that cross; what cannot be measured.
#include "geodesy/polygonarea.h"

#include "geodesy/fpfault.h"
#include "geodesy/geodesic.h"

#include <gtest/gtest.h>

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

} // namespace

#include "geodesy/seriesdeparture.h"

#include "geodesy/ellipsoid.h"
#include "geodesy/fpfault.h"
#include "geodesy/internal/seriesdeparture.h"
#include "geodesy/transversemercator.h"
#include "geodesy/utm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace geodesy;
using geodesy::internal::InverseDeparture;

namespace {

const Ellipsoid kWgs84Catalogue = *FindEllipsoid("WGS 84");
const Ellipsoid kWgs84 = *FindEllipsoid("WGS 84 (298.257223563)");

// The series' forward grid of a position and its departure.
std::optional<double> SeriesForwardDeparture(const TmProjection& p, LatLon position) {
    const TmGrid g = TmForward({p.a, p.f}, p.k0, p.lon0, position.lat, position.lon, p.lat0);
    return ForwardDeparture(p, position, g.x, g.y);
}

// The departure of the series' inverse of the series' forward grid of a position.
std::optional<double> SeriesInverseDeparture(const TmProjection& p, LatLon position,
                                             LatLon* result = nullptr) {
    const TmGrid g = TmForward({p.a, p.f}, p.k0, p.lon0, position.lat, position.lon, p.lat0);
    const LatLon r = TmInverse({p.a, p.f}, p.k0, p.lon0, g.x, g.y, p.lat0);
    if (result)
        *result = r;
    return InverseDeparture(p, g.x, g.y, r);
}

} // namespace

// What the series depart by at 45 degrees north, on both WGS 84 entries: the catalogue's with its
// 1/f of 298.26 and the defining one. The flattenings differ by 1e-8, far too little to show.
TEST(SeriesDeparture, ForwardAtFortyFiveNorthOnWgs84) {
    const struct {
        double lat, dlon, metres, tolerance;
    } cases[] = {
        {45, 0, 0.00049, 0.00001},    // the meridian arc's own error (internal/meridian.h),
        {70, 0, 0.00175, 0.00002},    // largest near 70 degrees
        {45, 3, 0.000495, 0.00001},   // the edge of a UTM zone
        {45, 9, 0.0110, 0.0003},      //
        {45, 12, 0.1056, 0.002},      //
        {45, 15, 0.628, 0.01},        //
        {45, 20, 6.31, 0.05},         //
        {45, 30, 164.4, 0.5},         //
        {45, 44.7, 4143, 10},         //
        {40, 44.7, 4845, 10},         //
        {-45, -12, 0.1056, 0.002},    // the same south and west
        {45, 3 - 360, 0.000495, 0.1}, // the series take lon - lon0 as it is: 357 degrees west
    };
    for (const Ellipsoid& e : {kWgs84Catalogue, kWgs84}) {
        for (const auto& c : cases) {
            SCOPED_TRACE("1/f " + std::to_string(1 / e.f) + " at " + std::to_string(c.lat) + ", " +
                         std::to_string(c.dlon));
            const TmProjection p{e.a, e.f, 1, 51};
            const std::optional<double> d = SeriesForwardDeparture(p, {c.lat, 51 + c.dlon});
            ASSERT_TRUE(d);
            if (c.dlon < -180)
                EXPECT_GT(*d, 1e6); // the series' grid is nowhere near the point
            else
                EXPECT_NEAR(*d, c.metres, c.tolerance);
        }
    }
}

// Everything scales with k0, UTM's included; UTM's grid is compared without its false easting.
TEST(SeriesDeparture, ScalesWithTheCentralScaleFactor) {
    const Ellipsoid wgs84{kWgs84.a, kWgs84.f};
    const LatLon position{45, 51 + 15};
    const double unit = *SeriesForwardDeparture({kWgs84.a, kWgs84.f, 1, 51}, position);
    EXPECT_NEAR(unit, 0.628, 0.01);
    EXPECT_NEAR(*SeriesForwardDeparture({kWgs84.a, kWgs84.f, 1.1, 51}, position) / 1.1, unit, 1e-6);
    const TmGrid utm = UtmForward(wgs84, 51, position.lat, position.lon);
    const std::optional<double> d = ForwardDeparture(UtmProjection({kWgs84.a, kWgs84.f}, 51),
                                                     position, utm.x - kUtmFalseEasting, utm.y);
    ASSERT_TRUE(d);
    EXPECT_NEAR(*d / kUtmScale, unit, 1e-6);
}

// Near the central meridian the inverse series undo the forward ones closely, so the inverse
// result of the forward grid departs as much as the forward result. Farther out the inverse
// series' own truncation counts: at 9 degrees out the inverse departs half as much as the
// forward at 30 degrees of latitude, six times as much at 75, about as much at 45.
TEST(SeriesDeparture, InverseOfTheForwardGridDepartsAsMuch) {
    for (const Ellipsoid& e : {kWgs84Catalogue, kWgs84}) {
        const TmProjection p{e.a, e.f, 0.9996, -3};
        for (const double lat : {-60.0, 0.0, 30.0, 45.0, 70.0, 85.0}) {
            for (const double dlon : {0.0, 1.0, -2.0, 3.0}) {
                SCOPED_TRACE("1/f " + std::to_string(1 / e.f) + " at " + std::to_string(lat) +
                             ", " + std::to_string(dlon));
                const LatLon position{lat, -3 + dlon};
                const double forward = *SeriesForwardDeparture(p, position);
                const std::optional<double> inverse = SeriesInverseDeparture(p, position);
                ASSERT_TRUE(inverse);
                EXPECT_NEAR(*inverse, forward, 1e-5);
            }
        }
        const LatLon nine{45, -3 + 9.0};
        EXPECT_NEAR(*SeriesInverseDeparture(p, nine), 0.9996 * 0.0113, 0.0002);
        EXPECT_NEAR(*SeriesForwardDeparture(p, nine), 0.9996 * 0.0110, 0.0002);
    }
}

// The bound: within kDepartureBoundDegrees of the central meridian, on every catalogue ellipsoid
// and at the corners of the range of shapes the bound admits, neither direction departs by more
// than the bound allows, for any origin latitude. The origin latitude moves both grids' northings
// by the meridian arc of lat0 alone (the series' and the exact), so it adds at most the largest
// departure on the central meridian, which the sweep measures too (and the next test checks).
TEST(SeriesDeparture, BoundHoldsOnEveryCatalogueShape) {
    std::vector<std::pair<double, double>> shapes;
    for (const auto& [name, e] : kFixedEllipsoids)
        shapes.emplace_back(e.a, e.f);
    const ShapeRange& r = kCatalogueShapes;
    for (const double a : {r.aMin, r.aMax})
        for (const double f : {r.fMin, r.fMax})
            shapes.emplace_back(a, f);

    double forward = 0, inverse = 0, onMeridian = 0;
    for (const auto& [a, f] : shapes) {
        const TmProjection p{a, f, 1, 57};
        for (double lat = -90; lat <= 90; lat += 0.5) {
            for (double dlon = -kDepartureBoundDegrees; dlon <= kDepartureBoundDegrees;
                 dlon += 0.5) {
                const LatLon position{lat, 57 + dlon};
                ASSERT_TRUE(WithinDepartureBound(p, position)) << a << " " << f << " " << lat;
                const std::optional<double> d = SeriesForwardDeparture(p, position);
                ASSERT_TRUE(d) << a << " " << f << " " << lat << " " << dlon;
                forward = std::max(forward, *d);
                if (dlon == 0)
                    onMeridian = std::max(onMeridian, *d);
                LatLon result{};
                const std::optional<double> back = SeriesInverseDeparture(p, position, &result);
                // At the poles the inverse may come out a hair beyond 90 degrees: no comparison.
                if (WithinDepartureBound(p, result) && back)
                    inverse = std::max(inverse, *back);
            }
        }
    }
    EXPECT_FALSE(fp::Faulted());
    // As measured; seriesdeparture.h quotes these.
    EXPECT_NEAR(forward, 0.00201, 0.00002);
    EXPECT_NEAR(inverse, 0.00237, 0.00002);
    EXPECT_NEAR(onMeridian, 0.00187, 0.00002);
    EXPECT_LE(std::max(forward, inverse) + onMeridian, 0.9 * kBoundedDeparture);
    EXPECT_LT(2 * kBoundedDeparture, 1.01 * kDepartureThreshold);
}

// The origin latitude adds no more than the departure at the origin itself on the central
// meridian (what the sweep above relies on), in both directions, for either sign of lat0.
TEST(SeriesDeparture, OriginLatitudeAddsAtMostTheArcsDeparture) {
    for (const Ellipsoid& e : {kWgs84, *FindEllipsoid("Clarke 1880")}) {
        for (const double lat0 : {-70.0, -35.0, 32.5, 70.0}) {
            const TmProjection origin{e.a, e.f, 1, 45, lat0};
            const TmProjection equator{e.a, e.f, 1, 45, 0};
            const double atOrigin = *SeriesForwardDeparture(equator, {lat0, 45});
            for (const double lat : {-70.0, -20.0, 0.0, 50.0, 70.0}) {
                for (const double dlon : {0.0, 4.0, -7.0}) {
                    SCOPED_TRACE("1/f " + std::to_string(1 / e.f) + " " + std::to_string(lat0) +
                                 " " + std::to_string(lat) + " " + std::to_string(dlon));
                    const LatLon position{lat, 45 + dlon};
                    const double forward0 = *SeriesForwardDeparture(equator, position);
                    const double inverse0 = *SeriesInverseDeparture(equator, position);
                    EXPECT_LE(*SeriesForwardDeparture(origin, position),
                              forward0 + atOrigin + 1e-7);
                    EXPECT_LE(*SeriesInverseDeparture(origin, position),
                              inverse0 + atOrigin + 1e-7);
                    EXPECT_LT(*SeriesForwardDeparture(origin, position), kBoundedDeparture);
                }
            }
        }
    }
}

TEST(SeriesDeparture, WhereTheBoundApplies) {
    const Ellipsoid& hayford = kFixedEllipsoids[0].ellipsoid;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        TmProjection p;
        LatLon position;
        bool within;
    } cases[] = {
        {"on the edge", {kWgs84.a, kWgs84.f, 0.9996, 45}, {35, 52}, true},
        {"the edge west", {kWgs84.a, kWgs84.f, 0.9996, 45}, {-89, 38}, true},
        {"beyond the edge", {kWgs84.a, kWgs84.f, 0.9996, 45}, {35, 52.01}, false},
        {"the largest catalogue shape",
         {hayford.a, FindEllipsoid("Clarke 1880")->f, 1, 0},
         {90, 1},
         true},
        {"Other Ellipsoid, a catalogue shape", {6378137, 1 / 298.257222101, 1, 0}, {0, 3}, true},
        {"flatter than the catalogue", {6378137, 1 / 290.0, 1, 0}, {0, 3}, false},
        {"rounder than the catalogue", {6378137, 1 / 310.0, 1, 0}, {0, 3}, false},
        {"a sphere", {6371000, 0, 1, 0}, {0, 3}, false},
        {"a larger earth", {6400000, kWgs84.f, 1, 0}, {0, 3}, false},
        {"k0 just under 2", {kWgs84.a, kWgs84.f, 1.99, 0}, {0, 3}, true},
        {"k0 of 2, where 5 mm each becomes 1 cm", {kWgs84.a, kWgs84.f, 2, 0}, {0, 3}, false},
        {"k0 of 0", {kWgs84.a, kWgs84.f, 0, 0}, {0, 3}, false},
        {"4 degrees away, across the antimeridian", {kWgs84.a, kWgs84.f, 1, 177}, {0, -179}, false},
        {"a latitude beyond the pole", {kWgs84.a, kWgs84.f, 1, 0}, {90.5, 0}, false},
        {"an origin beyond the pole", {kWgs84.a, kWgs84.f, 1, 0, -91}, {0, 0}, false},
        {"no latitude", {kWgs84.a, kWgs84.f, 1, 0}, {nan, 0}, false},
        {"no central meridian", {kWgs84.a, kWgs84.f, 1, nan}, {0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithinDepartureBound(c.p, c.position), c.within) << c.what;
    EXPECT_FALSE(fp::Faulted());
}

// The note: none within the bound or up to the threshold, the departure and the angle beyond.
TEST(SeriesDeparture, NotesInBothDirections) {
    const Ellipsoid wgs84{kWgs84.a, kWgs84.f};
    const TmProjection utm = UtmProjection({kWgs84.a, kWgs84.f}, 51);
    int notes = 0;
    for (const double lat : {-45.0, 0.0, 45.0, 80.0}) {
        for (double dlon = -12; dlon <= 12; dlon += 0.25) {
            SCOPED_TRACE(std::to_string(lat) + " " + std::to_string(dlon));
            const double lon = 51 + dlon;
            const TmGrid g = UtmForward(wgs84, 51, lat, lon);
            const double x = g.x - kUtmFalseEasting;
            const std::optional<Departure> forward = ForwardDepartureNote(utm, {lat, lon}, x, g.y);
            const double departs = *ForwardDeparture(utm, {lat, lon}, x, g.y);
            ASSERT_EQ(forward.has_value(), departs > kDepartureThreshold);
            if (forward) {
                EXPECT_EQ(forward->metres, departs);
                EXPECT_DOUBLE_EQ(forward->degrees, std::fabs(dlon));
                ++notes;
            }
            const LatLon r = UtmInverse(wgs84, 51, g.x, g.y);
            const std::optional<Departure> inverse = InverseDepartureNote(utm, x, g.y, r);
            const double back = *InverseDeparture(utm, x, g.y, r);
            ASSERT_EQ(inverse.has_value(), back > kDepartureThreshold);
            if (inverse) {
                EXPECT_EQ(inverse->metres, back);
                EXPECT_NEAR(inverse->degrees, std::fabs(dlon), 0.01);
            }
        }
    }
    EXPECT_GT(notes, 40);
    // Far out.
    const double lat = 45, lon = 51 - 44.7;
    const TmGrid g = UtmForward(wgs84, 51, lat, lon);
    const std::optional<Departure> n =
        ForwardDepartureNote(utm, {lat, lon}, g.x - kUtmFalseEasting, g.y);
    ASSERT_TRUE(n);
    EXPECT_NEAR(n->metres, kUtmScale * 4143, 10);
    EXPECT_NEAR(n->degrees, 44.7, 1e-12);
    // No comparison 90 degrees out, where the series mean nothing: a note that says so.
    EXPECT_FALSE(ForwardDeparture(utm, {lat, 51 + 90}, 0, 0));
    const std::optional<Departure> beyond = ForwardDepartureNote(utm, {lat, 51 + 90}, 0, 0);
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->metres, std::numeric_limits<double>::infinity());
    EXPECT_EQ(beyond->degrees, 90);

    // A central meridian 4 degrees away across the antimeridian: the series take 356 degrees.
    const TmProjection tm{kWgs84.a, kWgs84.f, 1, 177};
    const TmGrid across = TmForward(wgs84, 1, 177, 10, -179);
    const std::optional<Departure> wrapped =
        ForwardDepartureNote(tm, {10, -179}, across.x, across.y);
    ASSERT_TRUE(wrapped);
    EXPECT_GT(wrapped->metres, 1e6);
    EXPECT_DOUBLE_EQ(wrapped->degrees, 4);
    EXPECT_FALSE(fp::Faulted());
}

TEST(SeriesDeparture, NoteText) {
    const struct {
        double metres, degrees;
        const char* separator;
        const char* text;
    } cases[] = {
        {0.01234, 9.04, ".",
         "The series departs 1.2 cm from the exact projection here, 9.0° from the central "
         "meridian."},
        {0.6103, 15, ".",
         "The series departs 61.0 cm from the exact projection here, 15.0° from the central "
         "meridian."},
        {0.99996, 16.04, ".",
         "The series departs 1.00 m from the exact projection here, 16.0° from the central "
         "meridian."},
        {6.0312, 20.06, ".",
         "The series departs 6.03 m from the exact projection here, 20.1° from the central "
         "meridian."},
        {164.2109, 30, ".",
         "The series departs 164.21 m from the exact projection here, 30.0° from the central "
         "meridian."},
        {999.996, 40, ".",
         "The series departs 1.00 km from the exact projection here, 40.0° from the central "
         "meridian."},
        {4812.3, 44.7, ".",
         "The series departs 4.81 km from the exact projection here, 44.7° from the central "
         "meridian."},
        {4812.3, 44.7, ",",
         "The series departs 4,81 km from the exact projection here, 44,7° from the central "
         "meridian."},
        {123456789, 89.99, ".",
         "The series departs 123456.79 km from the exact projection here, 90.0° from the central "
         "meridian."},
        {std::numeric_limits<double>::infinity(), 179, ",",
         "The series give no meaningful result here, 179,0° from the central meridian: the "
         "projection holds only within 90° of it."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DepartureNoteText({c.metres, c.degrees}, c.separator), c.text);
    // Text whatever the size: no buffer too small for the 305 digits of 1e305 km, and no fault
    // left raised.
    const std::string huge = DepartureNoteText({1e308, 60}, ".");
    EXPECT_EQ(huge.find('\0'), std::string::npos);
    const std::size_t digits = huge.find(" km from") - std::string("The series departs ").size();
    EXPECT_TRUE(huge.starts_with("The series departs ")) << huge;
    EXPECT_GE(digits, 305u + 3) << huge; // the digits, a point and two decimals
    EXPECT_FALSE(fp::Faulted());
    EXPECT_TRUE(huge.ends_with(" km from the exact projection here, 60.0\u00b0 from the central "
                               "meridian."))
        << huge;
}

TEST(SeriesDeparture, DegreesFromTheCentralMeridian) {
    const struct {
        double lon, lon0, degrees;
    } cases[] = {
        {51, 45, 6},   {45, 51, 6},    {-179, 177, 4}, {179, -177, 4},    {45, 405, 0},
        {0, 180, 180}, {-90, 90, 180}, {10, -350, 0},  {1e300, 1e300, 0}, {720.5, -0.5, 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DegreesFromCentralMeridian(c.lon, c.lon0), c.degrees)
            << c.lon << " " << c.lon0;
    EXPECT_TRUE(std::isnan(DegreesFromCentralMeridian(std::numeric_limits<double>::infinity(), 0)));
    EXPECT_FALSE(fp::Faulted());
}

// No comparison where the exact projection is not defined, and no fault flag left behind.
TEST(SeriesDeparture, NoComparisonWhereUndefined) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TmProjection wgs{kWgs84.a, kWgs84.f, 1, 0};
    const struct {
        const char* what;
        TmProjection p;
        LatLon position;
        double x, y;
    } cases[] = {
        {"a sphere", {6371000, 0, 1, 0}, {10, 1}, 0, 0},
        {"a negative flattening", {6371000, -0.01, 1, 0}, {10, 1}, 0, 0},
        {"a flattening of 1", {6371000, 1, 1, 0}, {10, 1}, 0, 0},
        {"a of 0", {0, kWgs84.f, 1, 0}, {10, 1}, 0, 0},
        {"k0 of 0", {kWgs84.a, kWgs84.f, 0, 0}, {10, 1}, 0, 0},
        {"a negative k0", {kWgs84.a, kWgs84.f, -1, 0}, {10, 1}, 0, 0},
        {"a latitude beyond the pole", wgs, {90.0001, 1}, 0, 0},
        {"an origin beyond the pole", {kWgs84.a, kWgs84.f, 1, 0, -90.5}, {10, 1}, 0, 0},
        {"90 degrees away", wgs, {10, 90}, 0, 0},
        {"90 degrees away westward", wgs, {10, -90}, 0, 0},
        {"120 degrees away", wgs, {10, 120}, 0, 0},
        {"no latitude", wgs, {nan, 1}, 0, 0},
        {"an infinite longitude", wgs, {10, inf}, 0, 0},
        {"no easting", wgs, {10, 1}, nan, 0},
        {"an infinite northing", wgs, {10, 1}, 0, -inf},
        {"an infinite a", {inf, kWgs84.f, 1, 0}, {10, 1}, 0, 0},
        {"an infinite k0", {kWgs84.a, kWgs84.f, inf, 0}, {10, 1}, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ForwardDeparture(c.p, c.position, c.x, c.y)) << c.what;
        EXPECT_FALSE(InverseDeparture(c.p, c.x, c.y, c.position)) << c.what;
        // 90 degrees or more away the note says the series mean nothing there; elsewhere none.
        const bool farOut = std::string_view(c.what).ends_with("away") ||
                            std::string_view(c.what).ends_with("away westward");
        const std::optional<Departure> forward = ForwardDepartureNote(c.p, c.position, c.x, c.y);
        EXPECT_EQ(forward.has_value(), farOut) << c.what;
        if (forward) {
            EXPECT_EQ(forward->metres, std::numeric_limits<double>::infinity()) << c.what;
        }
        EXPECT_EQ(InverseDepartureNote(c.p, c.x, c.y, c.position).has_value(), farOut) << c.what;
        EXPECT_FALSE(fp::Faulted()) << c.what;
    }
    // Just inside every limit there is a comparison.
    EXPECT_TRUE(ForwardDeparture(wgs, {90, 89.999}, 0, 0));
    EXPECT_TRUE(ForwardDeparture(wgs, {-90, -89.999}, 0, 0));
    EXPECT_TRUE(ForwardDeparture({6378137, 0.5, 1e-9, 0, 90}, {0, 1}, 0, 0));
    EXPECT_FALSE(fp::Faulted());
}

// A series conversion after an exact one still runs clean: the exact projection's flags are
// dropped. (Left raised, they would stop the next conversion as a fault.)
TEST(SeriesDeparture, LeavesNoFaultForTheNextConversion) {
    const Ellipsoid wgs84{kWgs84.a, kWgs84.f};
    const TmProjection p{kWgs84.a, kWgs84.f, 1, 0, 30};
    for (const LatLon position : {LatLon{0, 89.9}, LatLon{90, 45}, LatLon{-89.99, 60},
                                  LatLon{0, 82.6}, LatLon{45, 1e-300}}) {
        ForwardDeparture(p, position, 1e300, -1e300);
        InverseDeparture(p, 0, 0, position);
        EXPECT_FALSE(fp::Faulted()) << position.lat << " " << position.lon;
        EXPECT_NO_THROW(TmForward(wgs84, 1, 0, 45, 3));
    }
}

// The exact projections are kept per thread and per ellipsoid, k0 and origin latitude: however
// calls interleave, on one thread or several, the figures are those of a fresh start.
TEST(SeriesDeparture, SameFiguresInAnyOrderOnAnyThread) {
    std::vector<TmProjection> projections;
    for (std::size_t i = 0; i < 6; ++i) {
        const Ellipsoid& e = kFixedEllipsoids[i].ellipsoid;
        projections.push_back({e.a, e.f, i % 2 ? 0.9996 : 1.0, 0, i % 3 ? 0 : 10.0 * i});
        projections.push_back({e.a, e.f, i % 2 ? 0.9996 : 1.0, 0, -20.0 - i});
    }
    const LatLon position{40, 20};
    const auto all = [&] {
        std::vector<double> out;
        for (const TmProjection& p : projections)
            out.push_back(*SeriesForwardDeparture(p, position));
        return out;
    };
    std::vector<double> first;
    for (const TmProjection& p : projections) {
        std::vector<double> one;
        std::thread([&] { one.push_back(*SeriesForwardDeparture(p, position)); }).join();
        first.push_back(one.front());
    }
    EXPECT_EQ(all(), first);
    EXPECT_EQ(all(), first);
    std::vector<double> a, b;
    std::thread ta([&] {
        for (int i = 0; i < 20; ++i)
            a = all();
    });
    std::thread tb([&] {
        for (int i = 0; i < 20; ++i)
            b = all();
    });
    ta.join();
    tb.join();
    EXPECT_EQ(a, first);
    EXPECT_EQ(b, first);
}

#include "geodesy/angles.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/fpfault.h"
#include "geodesy/internal/meridian.h"
#include "geodesy/internal/transversemercator.h"
#include "geodesy/numbertext.h"
#include "geodesy/transversemercator.h"
#include "geodesy/utm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace geodesy;
using geodesy::internal::ArcCoefficients;
using geodesy::internal::FootpointLatitude;
using geodesy::internal::MeridianArc;
using geodesy::internal::MeridianArcCoefficients;

namespace {

using ld = long double;

std::string Format(double v) {
    return FormatNumber(v, ".");
}

// The WGS 84 entry of the catalogue (1/f = 298.26) and what a command derives from it.
struct Wgs84 {
    Ellipsoid ellipsoid = *FindEllipsoid("WGS 84");
    Shape shape = ShapeOf(ellipsoid);
    double a = shape.a, f = shape.f, e2 = shape.e2, e = shape.e;
};

double Dms(const char* d, const char* m, const char* s) {
    return fp::Store(ReadDms(d, m, s, "."));
}

double Radians(double degrees) {
    return fp::Store(DegToRad(degrees));
}

} // namespace

TEST(MeridianArc, CoefficientsAndArcsOfWgs84) {
    const Wgs84 w;
    for (const ArcCoefficients& c :
         {MeridianArcCoefficients(w.e2), MeridianArcCoefficients(w.e2, w.e)}) {
        EXPECT_NEAR(c.A0, 0.998324314024, 1e-12);
        EXPECT_NEAR(c.A2, 0.00251458356895, 1e-14);
        EXPECT_NEAR(c.A4, 2.63892663431e-06, 1e-17);
        EXPECT_NEAR(c.A6, 3.38863470676e-09, 1e-20);
        EXPECT_NEAR(c.A8, -4.82642903682e-12, 1e-23);
    }
    const ArcCoefficients c = MeridianArcCoefficients(w.e2, w.e);
    const struct {
        double degrees, metres;
    } arcs[] = {{1, 110574.395},
                {Dms("35", "40", "37"), 3949697.918},
                {45, 4984944.606},
                {90, 10001965.886},
                {-45, -4984944.606}};
    for (const auto& arc : arcs) {
        SCOPED_TRACE(arc.degrees);
        EXPECT_NEAR(MeridianArc(w.a, c, Radians(arc.degrees)), arc.metres, 0.0005);
    }
}

TEST(MeridianArc, EquatorSphereAndSymmetry) {
    const Wgs84 w;
    const ArcCoefficients sphere = MeridianArcCoefficients(0.0);
    EXPECT_EQ(sphere.A0, 1.0);
    EXPECT_EQ(sphere.A2, 0.0);
    EXPECT_EQ(sphere.A8, 0.0);
    EXPECT_EQ(MeridianArc(6371000, sphere, 0.5), 6371000 * 0.5);
    const ArcCoefficients c = MeridianArcCoefficients(w.e2);
    EXPECT_EQ(MeridianArc(w.a, c, 0.0), 0.0);
    for (double phi : {0.1, 0.7, 1.3})
        EXPECT_EQ(MeridianArc(w.a, c, -phi), -MeridianArc(w.a, c, phi));
}

TEST(TmForward, ReferenceExamplesToTheLastDigit) {
    const Wgs84 w;
    const TmGrid g =
        TmForward(w.ellipsoid, 0.9996, 51, Dms("35", "40", "37"), Dms("51", "22", "49"));
    EXPECT_EQ(Format(g.x), "34412.8519821852");
    EXPECT_EQ(Format(g.y), "3948184.64318727");
    EXPECT_EQ(Format(g.k), "0.999614592693803");

    const TmGrid equator = TmForward(w.ellipsoid, 0.9996, 51, 0, 54);
    EXPECT_EQ(Format(equator.x), "333978.556906658");
    EXPECT_EQ(Format(equator.y), "0");
    EXPECT_EQ(Format(equator.k), "1.0009810613538");
}

TEST(TmForward, CentralMeridianSymmetryAndOrigin) {
    const Wgs84 w;
    const double phi = Dms("35", "40", "37");
    const double S = MeridianArc(w.a, MeridianArcCoefficients(w.e2, w.e), Radians(phi));
    const TmGrid on = TmForward(w.ellipsoid, 0.9996, 51, phi, 51);
    EXPECT_EQ(on.x, 0.0);
    EXPECT_EQ(on.y, fp::Store(0.9996L * S));
    EXPECT_EQ(on.k, 0.9996);

    const TmGrid east = TmForward(w.ellipsoid, 0.9996, 51, phi, 52.5);
    const TmGrid west = TmForward(w.ellipsoid, 0.9996, 51, phi, 49.5);
    const TmGrid south = TmForward(w.ellipsoid, 0.9996, 51, -phi, 52.5);
    EXPECT_EQ(west.x, -east.x);
    EXPECT_EQ(west.y, east.y);
    EXPECT_EQ(south.y, -east.y);

    // An origin latitude moves the northing by k0 times its arc and changes nothing else.
    const TmGrid shifted = TmForward(w.ellipsoid, 0.9996, 51, phi, 52.5, 30);
    const double S0 = MeridianArc(w.a, MeridianArcCoefficients(w.e2, w.e), Radians(30));
    EXPECT_NEAR(shifted.y, east.y - 0.9996 * S0, 1e-8);
    EXPECT_EQ(shifted.x, east.x);
    EXPECT_EQ(shifted.k, east.k);
}

TEST(TmForward, FlatteningOfOneDividesByZero) {
    try {
        TmForward({6378137, 1}, 0.9996, 51, 35, 52);
        FAIL() << "no fault";
    } catch (const CommandError& error) {
        EXPECT_STREQ(error.what(), kDivisionByZero);
    }
    fp::Clear();
}

// Forward then inverse returns the position to 1e-6 of a second of arc, east and west of
// Greenwich, north and south, within 80 degrees of latitude and 3 of the central meridian.
TEST(TmInverse, UndoesTheForwardSeries) {
    const Wgs84 w;
    for (double lon0 : {-177.0, -51.0, -3.0, 3.0, 51.0, 177.0}) {
        for (double lat0 : {0.0, 32.5}) {
            for (int i = -16; i <= 16; ++i) {
                for (int j = -6; j <= 6; ++j) {
                    const double lat = 4.97 * i + 0.0123;
                    const double lon = lon0 + 0.5 * j;
                    SCOPED_TRACE(testing::Message() << lat << " " << lon << " " << lat0);
                    const double k0 = 0.9996;
                    const TmGrid g = TmForward(w.ellipsoid, k0, lon0, lat, lon, lat0);
                    const LatLon p = TmInverse(w.ellipsoid, k0, lon0, g.x, g.y, lat0);
                    EXPECT_NEAR(p.lat, lat, 1e-6 / 3600);
                    EXPECT_NEAR(p.lon, lon, 1e-6 / 3600);
                }
            }
        }
    }
}

TEST(TmInverse, OnTheCentralMeridianAndAtTheEquator) {
    const Wgs84 w;
    const LatLon origin = TmInverseReduced(w.ellipsoid, 51, 0, 0);
    EXPECT_EQ(origin.lat, 0.0);
    EXPECT_EQ(origin.lon, 51.0);
    const LatLon north = TmInverseReduced(w.ellipsoid, -3, 0, 3950000);
    const LatLon south = TmInverseReduced(w.ellipsoid, -3, 0, -3950000);
    EXPECT_EQ(north.lon, -3.0);
    EXPECT_EQ(south.lat, -north.lat);
    const LatLon east = TmInverseReduced(w.ellipsoid, 51, 150000, 3950000);
    const LatLon west = TmInverseReduced(w.ellipsoid, 51, -150000, 3950000);
    EXPECT_EQ(east.lat, west.lat);
    EXPECT_NEAR(east.lon - 51, 51 - west.lon, 1e-12);
}

TEST(FootpointLatitude, FindsTheArcsLatitude) {
    const Wgs84 w;
    const ArcCoefficients c = MeridianArcCoefficients(w.e2);
    for (double degrees : {0.0, 10.0, -35.5, 80.0, 90.0}) {
        SCOPED_TRACE(degrees);
        const double phi = Radians(degrees);
        EXPECT_NEAR(FootpointLatitude(w.a, c, MeridianArc(w.a, c, phi)), phi, 1e-14);
    }
}

// At absurd northings the 64-bit latitude can alternate between two neighbours; the
// iteration gives up instead of hanging.
TEST(FootpointLatitude, GivesUpWhenItDoesNotSettle) {
    const Wgs84 w;
    const ArcCoefficients c = MeridianArcCoefficients(w.e2);
    try {
        FootpointLatitude(w.a, c, 458415735692.63702);
        FAIL() << "converged";
    } catch (const CommandError& error) {
        EXPECT_STREQ(error.what(), "The footpoint latitude does not converge");
    }
    fp::Clear();
}

// The UTM grid: the false easting where the central meridian is east of Greenwich or on it,
// none west of it, and the inverse removes exactly what the forward added.
TEST(Utm, FalseEastingByCentralMeridianBothWays) {
    const Wgs84 w;
    const double lat = Dms("35", "40", "37");
    const struct {
        double lon0, lon;
        const char* x;
    } cases[] = {{51, Dms("51", "22", "49"), "534412.851982185"},
                 {-51, Dms("-51", "22", "49"), "34412.8519821852"},
                 {0, 0, "500000"},
                 {-3, -3, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lon0);
        const TmGrid g = UtmForward(w.ellipsoid, c.lon0, lat, c.lon);
        EXPECT_EQ(Format(g.x), c.x);
        if (c.lon != c.lon0) {
            EXPECT_EQ(Format(g.y), "3948184.64318727");
            EXPECT_EQ(Format(g.k), "0.999614592693803");
        }
        const LatLon back = UtmInverse(w.ellipsoid, c.lon0, g.x, g.y);
        EXPECT_NEAR(back.lat, lat, 1e-6 / 3600);
        EXPECT_NEAR(back.lon, c.lon, 1e-6 / 3600);
    }
}

TEST(UtmZone, ZonesAndCentralMeridians) {
    const struct {
        double lon, zone;
    } zones[] = {{-177, 1}, {-9, 29}, {-6, 29}, {-3, 30},  {0, 30},   {3, 31},   {6, 32},  {45, 38},
                 {51, 39},  {57, 40}, {63, 41}, {177, 60}, {180, 61}, {-180, 0}, {0.5, 31}};
    for (const auto& z : zones) {
        SCOPED_TRACE(z.lon);
        EXPECT_EQ(UtmZoneOf(z.lon), z.zone);
    }
    const struct {
        double zone, meridian;
    } meridians[] = {{1, -177}, {30, -3}, {31, 3}, {38, 45}, {41, 63}, {60, 177}, {30.5, 0}};
    for (const auto& m : meridians) {
        SCOPED_TRACE(m.zone);
        EXPECT_EQ(UtmCentralMeridian(m.zone), m.meridian);
    }
    try {
        UtmZoneOf(1e300);
        FAIL() << "no fault";
    } catch (const CommandError& error) {
        EXPECT_STREQ(error.what(), kInvalidOperation);
    }
}

TEST(UtmZone, CentralMeridianTableBands) {
    const struct {
        double lon;
        std::optional<double> meridian;
    } bands[] = {{41.99, {}}, {42, 45}, {47.99, 45}, {48, 51},    {53.99, 51},
                 {54, 57},    {60, 63}, {66, 63},    {66.01, {}}, {-45, {}}};
    for (const auto& b : bands) {
        SCOPED_TRACE(b.lon);
        EXPECT_EQ(CentralMeridianTable(b.lon), b.meridian);
    }
}

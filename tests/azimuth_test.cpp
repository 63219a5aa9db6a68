#include "geodesy/azimuth.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/fpfault.h"
#include "geodesy/numbertext.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>

using namespace geodesy;

namespace {

using Texts = std::array<std::string, 3>;

const Ellipsoid kWgs84 = *FindEllipsoid("WGS 84");
constexpr double kShare = 0.2738600575106121;

// A point as the window reads it: degrees, minutes, seconds texts for latitude and longitude.
struct Point {
    Texts phi;
    Texts lan;
};

double Degrees(const Texts& dms) {
    return fp::Store(ReadDms(dms[0], dms[1], dms[2], "."));
}

Azimuths Between(const Point& i, const Point& j, const Ellipsoid& e = kWgs84) {
    fp::Clear();
    return GeodeticAzimuths(e, Degrees(i.phi), Degrees(i.lan), Degrees(j.phi), Degrees(j.lan));
}

// The same from decimal degrees.
Azimuths BetweenDegrees(double latI, double lonI, double latJ, double lonJ) {
    fp::Clear();
    return GeodeticAzimuths(kWgs84, latI, lonI, latJ, lonJ);
}

Texts Dms(double degrees) {
    return WriteDms(degrees, ".");
}

// The whole convergence G, recovered from the two azimuths.
double Convergence(const Azimuths& az) {
    return (az.first - az.second) / (1 - kShare);
}

std::string Failure(const Point& i, const Point& j, const Ellipsoid& e = kWgs84) {
    try {
        Between(i, j, e);
    } catch (const CommandError& error) {
        return error.what();
    }
    return "";
}

const Point kI{{"35", "35", "00"}, {"51", "26", "00"}};
const Point kJ{{"21", "24", "59.042525"}, {"39", "50", "01.347236"}};

} // namespace

TEST(GeodeticAzimuths, WindowDefaultsComeBackToTheLastDigit) {
    const Azimuths az = Between(kI, kJ);
    EXPECT_EQ(Dms(az.first), (Texts{"222", "52", "49.2432290736178"}));
    EXPECT_EQ(Dms(az.second), (Texts{"218", "49", "11.0328218714903"}));
}

TEST(GeodeticAzimuths, WorkedExamples) {
    const struct {
        const char* name;
        Point i, j;
        double first, second;
    } cases[] = {
        {"points exchanged", kJ, kI, 39.333047, 35.272433},
        // (180 - A) + G, not the mirror image of 222.88 about the meridian.
        {"j mirrored to the east", kI, {kJ.phi, {"63", "01", "58.652764"}}, 148.303763, 144.243149},
        // A little west of north from the origin: not reduced into 0..360.
        {"north-west from the origin",
         {{"0", "0", "0"}, {"0", "0", "0"}},
         {{"60", "0", "0"}, {"-1", "0", "0"}},
         360.095477,
         359.676233},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Azimuths az = Between(c.i, c.j);
        EXPECT_NEAR(az.first, c.first, 5e-7);
        EXPECT_NEAR(az.second, c.second, 5e-7);
    }
    const Texts shown = Dms(Between(cases[2].i, cases[2].j).first);
    EXPECT_EQ(shown[0], "360");
    EXPECT_EQ(shown[1], "5");
    EXPECT_EQ(shown[2].substr(0, 7), "43.7189");
}

TEST(GeodeticAzimuths, OneMeridianIsExactlyNorthOrSouth) {
    const Point south{{"10", "0", "0"}, kI.lan};
    for (const auto& [i, j, expected] :
         {std::tuple{south, kI, 0.0}, std::tuple{kI, south, 180.0}}) {
        SCOPED_TRACE(expected);
        const Azimuths az = Between(i, j);
        EXPECT_EQ(az.first, expected);
        EXPECT_EQ(az.second, expected);
        EXPECT_EQ(Dms(az.first), Dms(expected));
    }
}

// Short lines from one point into each quadrant. The second azimuth stays near the geodesic
// azimuth at i (0.1 to 0.2 deg off at this length); the convergence is added in every quadrant,
// so east and west lines of one latitude difference add up to 360 + 2G.
TEST(GeodeticAzimuths, EveryQuadrant) {
    const struct {
        const char* name;
        double phiJ, lanJ;
        double low, high; // the quadrant
        double geodesic;  // azimuth at i of the geodesic, WGS 84
    } cases[] = {
        {"north-east", 35.1, 51.1, 0, 90, 39.403425},
        {"south-east", 34.9, 51.1, 90, 180, 140.504553},
        {"south-west", 34.9, 50.9, 180, 270, 219.495447},
        {"north-west", 35.1, 50.9, 270, 360, 320.596575},
    };
    Azimuths az[4];
    for (int k = 0; k < 4; ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.name);
        az[k] = BetweenDegrees(35, 51, c.phiJ, c.lanJ);
        EXPECT_GT(az[k].second, c.low);
        EXPECT_LT(az[k].first, c.high);
        EXPECT_NEAR(az[k].second, c.geodesic, 0.25);
        EXPECT_GT(Convergence(az[k]), 0.05);
        EXPECT_LT(Convergence(az[k]), 0.06);
    }
    EXPECT_NEAR(az[0].first + az[3].first, 360 + 2 * Convergence(az[0]), 1e-9);
    EXPECT_NEAR(az[1].first + az[2].first, 360 + 2 * Convergence(az[1]), 1e-9);
}

// Two points on one parallel: the base angle is 90 deg, and the azimuths are what the lines
// just north and just south of the parallel tend to.
TEST(GeodeticAzimuths, OneParallelIsTheLimitFromBothSides) {
    for (const double lanJ : {51.1, 50.9}) {
        SCOPED_TRACE(lanJ);
        const Azimuths level = BetweenDegrees(35, 51, 35, lanJ);
        const double base = lanJ > 51 ? 90 : 270;
        const double G = level.first - base;
        EXPECT_GT(G, 0.05);
        EXPECT_NEAR(level.second - base, kShare * G, 1e-12);
        for (const double dPhi : {1e-3, -1e-3, 1e-6, -1e-6, 1e-9, -1e-9}) {
            SCOPED_TRACE(dPhi);
            const Azimuths near = BetweenDegrees(35, 51, 35 + dPhi, lanJ);
            // The azimuth turns by dphi / (dlambda cos phi) radians: about 700 deg per degree of
            // latitude difference across this 0.1 deg line, so the gap closes linearly.
            EXPECT_NEAR(near.first, level.first, 750 * std::fabs(dPhi));
            EXPECT_NEAR(near.second, level.second, 750 * std::fabs(dPhi));
        }
    }
}

TEST(GeodeticAzimuths, Failures) {
    EXPECT_EQ(Failure(kI, kI), kInvalidOperation);
    // a = 0: both radii are 0, so the quotient is 0 / 0.
    EXPECT_EQ(Failure(kI, kJ, {0, kWgs84.f}), kInvalidOperation);
    EXPECT_EQ(Failure(kI, {kI.phi, kJ.lan}, {0, kWgs84.f}), kInvalidOperation);
    // f = 1: a meridian radius of 0 is still a division by zero off the parallel.
    EXPECT_EQ(Failure(kI, kJ, {kWgs84.a, 1}), kDivisionByZero);
}

// The 10.27 km line on WGS 84: GeodSolve -i gives the exact azimuth at i as
// 37:52:29.221 with 1/f = 298.26 (37:52:29.226 with the defining 298.257223563); the window's
// approximation departs about 5 minutes from it.
TEST(ExactAzimuthDepartures, AgainstGeodSolve) {
    const double latI = Degrees({"35", "40", "37"}), lonI = Degrees({"51", "22", "49"});
    const double latJ = 35.75, lonJ = 51.45;
    const Azimuths az = GeodeticAzimuths(kWgs84, latI, lonI, latJ, lonJ);
    const auto d = ExactAzimuthDepartures(kWgs84, latI, lonI, latJ, lonJ, az);
    ASSERT_TRUE(d);
    const double exact = 37 + 52 / 60.0 + 29.221 / 3600;
    EXPECT_NEAR(d->first, std::fabs(az.first - exact), 0.002 / 3600);
    EXPECT_NEAR(d->second, std::fabs(az.second - exact), 0.002 / 3600);
    // The first azimuth is the window's 37°47'26.44": 5'02.8" short of the exact one.
    EXPECT_EQ(WriteDms(az.first, ".")[1], "47");
    EXPECT_EQ(AzimuthDepartureText(d->first), "5\u203202.8\u2033");
    EXPECT_EQ(AzimuthDepartureSentence(d->first),
              "The approximation departs 5\u203202.8\u2033 from the exact geodesic azimuth here "
              "(GeographicLib).");
    EXPECT_EQ(AzimuthDepartureNote(*d).rfind("The approximation departs ", 0), 0u);

    // Taken the other way round (j to i) the exact azimuth is GeodSolve's back azimuth's
    // opposite; an azimuth above 360 is compared as the direction it is.
    const Azimuths shifted{az.first + 360, az.second - 360};
    const auto same = ExactAzimuthDepartures(kWgs84, latI, lonI, latJ, lonJ, shifted);
    ASSERT_TRUE(same);
    EXPECT_NEAR(same->first, d->first, 1e-9);
    EXPECT_NEAR(same->second, d->second, 1e-9);
}

TEST(ExactAzimuthDepartures, NoneWhereTheGeodesicIsNotDefined) {
    const Azimuths az{10, 10};
    EXPECT_FALSE(ExactAzimuthDepartures(kWgs84, 95, 0, 10, 10, az));  // beyond the pole
    EXPECT_FALSE(ExactAzimuthDepartures(kWgs84, 10, 20, 10, 20, az)); // one point
    EXPECT_FALSE(ExactAzimuthDepartures({6378137, 1.5}, 10, 20, 11, 21, az));
    EXPECT_FALSE(ExactAzimuthDepartures(kWgs84, 10, 20, 11, 21, {NAN, 10}));
    // None below the threshold gives no note.
    EXPECT_EQ(AzimuthDepartureNote({0.9 / 3600, 0.2 / 3600}), "");
    EXPECT_NE(AzimuthDepartureNote({0.9 / 3600, 1.1 / 3600}), "");
}

TEST(ExactAzimuthDepartures, TextFromTheFirstPartNotZero) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0.0\u2033"},
        {0.34, "0.3\u2033"},
        {59.94, "59.9\u2033"},
        {59.96, "1\u203200.0\u2033"},
        {302.78, "5\u203202.8\u2033"},
        {3600, "1\u00b000\u203200.0\u2033"},
        {3 * 3600 + 7 * 60 + 5.56, "3\u00b007\u203205.6\u2033"},
        {180 * 3600, "180\u00b000\u203200.0\u2033"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AzimuthDepartureText(c.seconds / 3600), c.text) << c.seconds;
    EXPECT_EQ(AzimuthDepartureText(302.78 / 3600, ","), "5\u203202,8\u2033");
}

// The approximation against GeographicLib's exact geodesic azimuth at the first point, over random
// lines on WGS 84 as docs/ACCURACY.md measures it (latitudes -70..70, any direction): its
// departure grows with the line's length, a mean of about 0.08 degrees at 10 km, and stays within
// the largest departures published there. A wrong quadrant, a convergence of the wrong sign or
// share, a radius taken at the wrong point would each depart by far more.
TEST(GeodeticAzimuths, DepartFromTheExactGeodesicAsDocumented) {
    struct Published {
        double km;
        double meanFirst, largestFirst, meanSecond, largestSecond; // degrees
    };
    const Published published[] = {{10, 0.0809, 0.389, 0.0706, 0.223},
                                   {100, 0.503, 3.65, 0.205, 1.88},
                                   {1000, 5.06, 37.6, 1.9, 19.3}};
    const Ellipsoid wgs84 = *FindEllipsoid("WGS 84 (298.257223563)");
    const GeographicLib::Geodesic exact(wgs84.a, wgs84.f);
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> lat(-70, 70), lon(-150, 150), azimuth(0, 360);
    for (const Published& p : published) {
        double sumFirst = 0, sumSecond = 0, largestFirst = 0, largestSecond = 0;
        constexpr int kLines = 4000;
        for (int k = 0; k < kLines; ++k) {
            const double lat1 = lat(random), lon1 = lon(random), azi1 = azimuth(random);
            double lat2 = 0, lon2 = 0;
            exact.Direct(lat1, lon1, azi1, p.km * 1000, lat2, lon2);
            fp::Clear();
            const Azimuths ours = GeodeticAzimuths(wgs84, lat1, lon1, lat2, lon2);
            const double first = std::fabs(std::remainder(ours.first - azi1, 360.0));
            const double second = std::fabs(std::remainder(ours.second - azi1, 360.0));
            sumFirst += first;
            sumSecond += second;
            largestFirst = std::max(largestFirst, first);
            largestSecond = std::max(largestSecond, second);
        }
        // Other lines than the published 20000: the means within a tenth, the largest within a
        // twentieth above the published ones.
        EXPECT_NEAR(sumFirst / kLines, p.meanFirst, p.meanFirst / 10) << p.km << " km";
        EXPECT_NEAR(sumSecond / kLines, p.meanSecond, p.meanSecond / 10) << p.km << " km";
        EXPECT_LE(largestFirst, p.largestFirst * 1.05) << p.km << " km";
        EXPECT_LE(largestSecond, p.largestSecond * 1.05) << p.km << " km";
    }
}

// Whatever the inputs, the azimuths are numbers or a fault's message; never NaN or an infinity.
TEST(GeodeticAzimuths, GiveNumbersOrAFault) {
    std::mt19937_64 random(12);
    const auto wild = [&](double low, double high) {
        switch (random() % 8) {
        case 0:
            return 0.0;
        case 1:
            return std::ldexp(1.0, static_cast<int>(random() % 2000) - 1000);
        case 2:
            return -std::ldexp(1.0, static_cast<int>(random() % 2000) - 1000);
        default:
            return std::uniform_real_distribution<double>(low, high)(random);
        }
    };
    for (int k = 0; k < 20000; ++k) {
        const Ellipsoid e{wild(6e6, 7e6), wild(0, 0.01)};
        try {
            fp::Clear();
            const Azimuths az = GeodeticAzimuths(e, wild(-100, 100), wild(-200, 200),
                                                 wild(-100, 100), wild(-200, 200));
            ASSERT_TRUE(std::isfinite(az.first) && std::isfinite(az.second));
        } catch (const CommandError& error) {
            const std::string message = error.what();
            ASSERT_TRUE(message == kInvalidOperation || message == kDivisionByZero ||
                        message == kOverflow)
                << message;
        }
    }
}

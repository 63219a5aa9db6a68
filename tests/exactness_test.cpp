// The optimised core against the plain evaluation kept in tests/reference: over many random
// inputs every output must give the same text in its field, and every faulty input the same
// message, from the same first failing step.
#include "geodesy/angles.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/fpfault.h"
#include "geodesy/lambert.h"
#include "geodesy/numbertext.h"
#include "geodesy/transversemercator.h"
#include "tests/reference/reference.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

using namespace geodesy;

namespace {

using ld = long double;

constexpr int kPoints = 100000;

// Runs one computation as a command does, from clear flags: its results, or the message of the
// failure that stopped it.
template <class Compute> auto Outcome(Compute compute) {
    struct Result {
        decltype(compute()) value{};
        std::string failure;
    } result;
    fp::Clear();
    try {
        result.value = compute();
        fp::Check();
    } catch (const CommandError& error) {
        result.failure = error.what();
    }
    fp::Clear();
    return result;
}

template <class A, class B> bool Same(const A& expected, const B& actual) {
    return expected.failure == actual.failure && expected.value == actual.value;
}

// Results that came out as a different double, whatever their text.
int differingDoubles = 0;

bool SameBits(double expected, double actual) {
    const bool same =
        std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual);
    differingDoubles += same ? 0 : 1;
    return same;
}

// The same double is the same text; only differing doubles are turned into text. A number is
// written as FormatNumber writes it, an angle as the three fields WriteDms fills.
bool SameNumberText(double expected, double actual) {
    return SameBits(expected, actual) || FormatNumber(expected, ".") == FormatNumber(actual, ".");
}

bool SameAngleText(double expected, double actual) {
    return SameBits(expected, actual) || Same(Outcome([&] { return WriteDms(expected, "."); }),
                                              Outcome([&] { return WriteDms(actual, "."); }));
}

bool SameWholeSeconds(double expected, double actual) {
    return SameBits(expected, actual) ||
           Same(Outcome([&] { return WriteDmsWholeSeconds(expected); }),
                Outcome([&] { return WriteDmsWholeSeconds(actual); }));
}

class Inputs {
public:
    explicit Inputs(std::uint64_t seed) : random_(seed) {}

    std::uint64_t Bits() { return random_(); }

    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }

    // An ellipsoid as a command resolves it, with the shape the projections derive from it:
    // one of the catalogue, or a typed a and 1/f.
    Shape AnEllipsoid() {
        Ellipsoid ellipsoid;
        if (std::uniform_int_distribution<int>(0, 3)(random_) == 0) {
            ellipsoid.a = Uniform(6.3e6, 6.4e6);
            ellipsoid.f = fp::Store(1 / static_cast<ld>(Uniform(250, 350)));
        } else {
            ellipsoid = kFixedEllipsoids[std::uniform_int_distribution<std::size_t>(0, 9)(random_)]
                            .ellipsoid;
        }
        return ShapeOf(ellipsoid);
    }

    // A value that makes some step fail now and then: zeros, huge and tiny magnitudes, right
    // angles and the ordinary range.
    double Wild(double low, double high) {
        static constexpr double kSpecial[] = {
            0,     -0.0,   1,      -1,    90,   -90, 1.5707963267948966,
            1e308, -1e308, 1e-310, 1e150, 1e20, 2,   1e-20};
        if (std::uniform_int_distribution<int>(0, 3)(random_) == 0)
            return kSpecial[std::uniform_int_distribution<std::size_t>(0, std::size(kSpecial) -
                                                                              1)(random_)];
        return Uniform(low, high);
    }

private:
    std::mt19937_64 random_;
};

} // namespace

TEST(Exactness, TransverseMercatorBothWays) {
    differingDoubles = 0;
    fp::Clear();
    Inputs in(2);
    for (int k = 0; k < kPoints; ++k) {
        const Shape s = in.AnEllipsoid();
        const Ellipsoid el{s.a, s.f};
        const double k0 = k % 2 ? 0.9996 : in.Uniform(0.9, 1.1);
        const double lon0 = in.Uniform(-180, 180);
        const double lat = in.Uniform(-89, 89);
        const double lon = lon0 + in.Uniform(-9, 9);
        const double lat0 = k % 3 ? 0 : in.Uniform(-60, 60);
        // The inputs, written out only when an assertion fails.
        const auto inputs = [&] {
            return testing::Message() << std::hexfloat << s.a << ' ' << s.f << ' ' << k0 << ' '
                                      << lon0 << ' ' << lat << ' ' << lon << ' ' << lat0;
        };

        const TmGrid want = reference::TmForward(s.a, s.e2, s.e, k0, lon0, lat, lon, lat0);
        const TmGrid got = TmForward(el, k0, lon0, lat, lon, lat0);
        ASSERT_TRUE(SameNumberText(want.x, got.x)) << inputs();
        ASSERT_TRUE(SameNumberText(want.y, got.y)) << inputs();
        ASSERT_TRUE(SameNumberText(want.k, got.k)) << inputs();

        const double xr = fp::Store(want.x / static_cast<ld>(k0));
        const double yr = fp::Store(want.y / static_cast<ld>(k0));
        const LatLon back = reference::TmInverse(s.a, s.f, lon0, xr, yr, lat0);
        const LatLon gotBack = TmInverse(el, k0, lon0, want.x, want.y, lat0);
        ASSERT_TRUE(SameAngleText(back.lat, gotBack.lat)) << inputs();
        ASSERT_TRUE(SameAngleText(back.lon, gotBack.lon)) << inputs();
    }
    // Not only the texts: every result is the very same double.
    EXPECT_EQ(differingDoubles, 0);
}

TEST(Exactness, LambertBothWays) {
    differingDoubles = 0;
    Inputs in(3);
    for (int k = 0; k < kPoints; ++k) {
        const Shape s = in.AnEllipsoid();
        const Ellipsoid el{s.a, s.f};
        const double e = LambertEccentricity(s.f);
        ASSERT_EQ(e, reference::LambertEccentricity(s.f));
        const double north = k % 4 ? 1 : -1;
        const double p1 = in.Uniform(5, 70);
        const double p2 = p1 + in.Uniform(0.5, 15);
        const double lon0 = in.Uniform(-180, 180);
        const LambertAngle phi0 = LambertAngle::FromDegrees(north * (p1 + in.Uniform(-5, 5)));
        const LambertAngle lan0 = LambertAngle::FromDegrees(lon0);
        const LambertAngle phi1 = LambertAngle::FromDegrees(north * p1);
        const LambertAngle phi2 = LambertAngle::FromDegrees(north * p2);
        const LambertAngle phi = LambertAngle::FromDegrees(north * in.Uniform(0, 85));
        const LambertAngle lan = LambertAngle::FromDegrees(lon0 + in.Uniform(-20, 20));
        // The inputs, written out only when an assertion fails.
        const auto inputs = [&] {
            return testing::Message() << std::hexfloat << s.a << ' ' << e << ' ' << phi0.radians
                                      << ' ' << lan0.radians << ' ' << phi1.radians << ' '
                                      << phi2.radians << ' ' << phi.radians << ' ' << lan.radians;
        };

        const reference::LambertCone wantCone(s.a, e, phi0.radians, lan0.radians, phi1.radians,
                                              phi2.radians);
        const LambertCone cone(el, phi0, lan0, phi1, phi2);
        const LambertXY want = reference::LambertForward(wantCone, phi.radians, lan.radians);
        const LambertXY got = LambertForward(cone, phi, lan);
        ASSERT_TRUE(SameNumberText(want.x, got.x)) << inputs();
        ASSERT_TRUE(SameNumberText(want.y, got.y)) << inputs();

        const LatLon back = reference::LambertInverse(wantCone, want.x, want.y);
        const LatLon gotBack = LambertInverse(cone, want.x, want.y);
        ASSERT_TRUE(SameWholeSeconds(back.lat, gotBack.lat)) << inputs();
        ASSERT_TRUE(SameWholeSeconds(back.lon, gotBack.lon)) << inputs();
    }
    // Not only the texts: every result is the very same double.
    EXPECT_EQ(differingDoubles, 0);
}

// Absurd inputs: whatever the reference does, failing at some step or giving numbers, the core
// does too, failing with the same message. (The numbers themselves are held to the reference by
// the tests above, over valid inputs: for an absurd ellipsoid, such as a flattening of 90, the
// series lose every digit to cancellation and their last digits are noise.)
TEST(Exactness, FaultsStopAtTheSameStepWithTheSameMessage) {
    Inputs in(5);
    constexpr int kDraws = 5000;
    int failures = 0;
    for (int k = 0; k < kDraws; ++k) {
        const double a = in.Wild(6e6, 7e6);
        const double f = in.Wild(0, 0.01);
        const double x = in.Wild(-1e6, 1e6), y = in.Wild(-1e7, 1e7);
        const double p = in.Wild(-1.6, 1.6), q = in.Wild(-1.6, 1.6), r = in.Wild(-1.6, 1.6);
        const double lat = in.Wild(-100, 100), lon = in.Wild(-200, 200);
        // The inputs, written out only when an assertion fails.
        const auto inputs = [&] {
            return testing::Message()
                   << std::hexfloat << a << ' ' << f << ' ' << x << ' ' << y << ' ' << p << ' ' << q
                   << ' ' << r << ' ' << lat << ' ' << lon;
        };
        const auto expectSame = [&](const char* what, const auto& want, const auto& got) {
            ASSERT_EQ(got.failure, want.failure) << what << inputs();
            failures += !want.failure.empty();
        };
        // e2 and e as a command derives them from f before it calls the projections.
        const Ellipsoid el{a, f};
        const auto derived = Outcome([&] { return ShapeOf(el); });
        const Shape s = derived.value;
        if (derived.failure.empty()) {
            expectSame("TmForward", Outcome([&] {
                           return reference::TmForward(a, s.e2, s.e, 0.9996, 0, p, q, r);
                       }),
                       Outcome([&] { return TmForward(el, 0.9996, 0, p, q, r); }));
            expectSame("TmForward, far", Outcome([&] {
                           return reference::TmForward(a, s.e2, s.e, 0.9996, x, y, lat, lon);
                       }),
                       Outcome([&] { return TmForward(el, 0.9996, x, y, lat, lon); }));
        }
        expectSame("TmInverse", Outcome([&] { return reference::TmInverse(a, f, p, x, y, r); }),
                   Outcome([&] { return TmInverseReduced(el, p, x, y, r); }));

        const auto lambertE = Outcome([&] { return LambertEccentricity(f); });
        const double le = lambertE.value;
        if (lambertE.failure.empty()) {
            expectSame("LambertForward", Outcome([&] {
                           return reference::LambertForward(
                               reference::LambertCone(a, le, r, 0, p, q), r, x);
                       }),
                       Outcome([&] {
                           return LambertForward(LambertCone(el, {r}, {0}, {p}, {q}), {r}, {x});
                       }));
            expectSame(
                "LambertInverse", Outcome([&] {
                    return reference::LambertInverse(reference::LambertCone(a, le, r, 0, p, q), x,
                                                     y);
                }),
                Outcome([&] { return LambertInverse(LambertCone(el, {r}, {0}, {p}, {q}), x, y); }));
        }
    }
    // The draws reach the failures they are meant to exercise.
    EXPECT_GT(failures, kDraws / 10);
}

#include "geodesy/seriesdeparture.h"

#include "geodesy/fpfault.h"
#include "geodesy/internal/seriesdeparture.h"
#include "geodesy/utm.h"

#include <GeographicLib/TransverseMercatorExact.hpp>

#include <array>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>

namespace geodesy {
namespace {

using ld = long double;

bool AllFinite(std::initializer_list<double> values) {
    for (const double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// The exact projection of one ellipsoid and k0, and the exact northing of the last origin
// latitude asked for (a list asks for the same one on every row).
class ExactTm {
public:
    ExactTm(double a, double f, double k0) : a_(a), f_(f), k0_(k0), tm_(a, f, k0) {}

    bool Is(double a, double f, double k0) const { return a == a_ && f == f_ && k0 == k0_; }

    // The exact reduced grid of a position, the northing counted from lat0. Call quietly.
    void Forward(double lon0, double lat0, double lat, double lon, double& x, double& y) {
        tm_.Forward(lon0, lat, lon, x, y);
        y -= OriginNorthing(lat0);
    }

private:
    double OriginNorthing(double lat0) {
        if (lat0 == 0)
            return 0;
        if (lat0 != lat0_) {
            double x = 0;
            tm_.Forward(0, lat0, 0, x, y0_);
            lat0_ = lat0;
        }
        return y0_;
    }

    double a_, f_, k0_;
    GeographicLib::TransverseMercatorExact tm_;
    double lat0_ = 0, y0_ = 0;
};

// The exact projection for a, f and k0, from a small cache of this thread (point lists convert
// on worker threads; setting a projection up costs about a quarter of a conversion). Call
// quietly; throws GeographicErr for parameters it refuses.
ExactTm& CachedExactTm(double a, double f, double k0) {
    thread_local std::array<std::optional<ExactTm>, 4> slots;
    thread_local std::size_t next = 0;
    for (std::optional<ExactTm>& slot : slots)
        if (slot && slot->Is(a, f, k0))
            return *slot;
    std::optional<ExactTm>& slot = slots[next];
    next = (next + 1) % slots.size();
    slot.reset();
    slot.emplace(a, f, k0);
    return *slot;
}

// The grid distance between x, y and the exact grid of the position, where defined.
std::optional<double> Departs(const TmProjection& p, LatLon position, double x, double y) {
    if (!AllFinite({p.a, p.f, p.k0, p.lon0, p.lat0, position.lat, position.lon, x, y}))
        return std::nullopt;
    if (!(p.a > 0 && p.f > 0 && p.f < 1 && p.k0 > 0 && std::fabs(position.lat) <= 90 &&
          std::fabs(p.lat0) <= 90 && DegreesFromCentralMeridian(position.lon, p.lon0) < 90))
        return std::nullopt;
    double distance = 0;
    try {
        fp::Quietly([&] {
            double ex = 0, ey = 0;
            CachedExactTm(p.a, p.f, p.k0)
                .Forward(p.lon0, p.lat0, position.lat, position.lon, ex, ey);
            distance = std::hypot(x - ex, y - ey);
        });
    } catch (const GeographicLib::GeographicErr&) {
        return std::nullopt;
    }
    if (!std::isfinite(distance))
        return std::nullopt;
    return distance;
}

std::optional<Departure> Note(const TmProjection& p, LatLon position, double x, double y) {
    if (WithinDepartureBound(p, position))
        return std::nullopt;
    // 90 degrees or more from the central meridian the exact projection has no point to compare
    // with: the series' result has no meaning there at all.
    // (Every value finite first: an ordered comparison with a NaN would raise a fault.)
    if (AllFinite({p.a, p.f, p.k0, p.lon0, p.lat0, position.lat, position.lon, x, y})) {
        const double away = DegreesFromCentralMeridian(position.lon, p.lon0);
        if (away >= 90)
            return Departure{std::numeric_limits<double>::infinity(), away};
    }
    const std::optional<double> metres = Departs(p, position, x, y);
    if (!metres || !(*metres > kDepartureThreshold))
        return std::nullopt;
    return Departure{*metres, DegreesFromCentralMeridian(position.lon, p.lon0)};
}

// v in fixed-point with the given decimals, rounded to nearest; the point as separator. The
// buffer holds the largest double's 309 digits and more.
std::string Fixed(double v, int decimals) {
    std::array<char, 400> buffer;
    auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v,
                                 std::chars_format::fixed, decimals);
    if (written.ec != std::errc())
        written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    return written.ec == std::errc() ? std::string(buffer.data(), written.ptr) : std::string("?");
}

// The value of a text written by Fixed.
double ValueOf(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// A number written by Fixed with the user's decimal separator.
std::string WithSeparator(const std::string& number, std::string_view separator) {
    std::string out;
    for (const char c : number) {
        if (c == '.')
            out += separator;
        else
            out += c;
    }
    return out;
}

} // namespace

TmProjection UtmProjection(const Ellipsoid& ellipsoid, double lon0) {
    return {ellipsoid.a, ellipsoid.f, kUtmScale, lon0, 0};
}

double DegreesFromCentralMeridian(double lon, double lon0) {
    if (!std::isfinite(lon) || !std::isfinite(lon0))
        return std::numeric_limits<double>::quiet_NaN();
    // Each reduced into -180..180 exactly first, so that no size of either loses the difference.
    ld d = std::fabs(std::remainder(static_cast<ld>(lon), 360.0L) -
                     std::remainder(static_cast<ld>(lon0), 360.0L));
    if (d > 180)
        d = 360 - d;
    return static_cast<double>(d);
}

std::optional<double> ForwardDeparture(const TmProjection& p, LatLon position, double x, double y) {
    return Departs(p, position, x, y);
}

std::optional<double> internal::InverseDeparture(const TmProjection& p, double x, double y,
                                                 LatLon position) {
    return Departs(p, position, x, y);
}

bool WithinDepartureBound(const TmProjection& p, LatLon position) {
    if (!AllFinite({p.a, p.f, p.k0, p.lon0, p.lat0, position.lat, position.lon}))
        return false;
    const ShapeRange& r = kCatalogueShapes;
    // In 80 bits, as the series form it, and without overflow for any finite pair.
    const ld dlon = std::fabs(static_cast<ld>(position.lon) - p.lon0);
    return p.a >= r.aMin && p.a <= r.aMax && p.f >= r.fMin && p.f <= r.fMax && p.k0 > 0 &&
           p.k0 * kBoundedDeparture < kDepartureThreshold && std::fabs(position.lat) <= 90 &&
           std::fabs(p.lat0) <= 90 && dlon <= kDepartureBoundDegrees;
}

std::optional<Departure> ForwardDepartureNote(const TmProjection& p, LatLon position, double x,
                                              double y) {
    return Note(p, position, x, y);
}

std::optional<Departure> InverseDepartureNote(const TmProjection& p, double x, double y,
                                              LatLon position) {
    return Note(p, position, x, y);
}

namespace {
std::string NoteText(const Departure& d, std::string_view separator);
} // namespace

std::string DepartureNoteText(const Departure& d, std::string_view separator) {
    // A departure near the largest double overflows on its way to centimetres: the text is
    // written all the same, and the flags are left as they were.
    const fp::KeepFlags keep;
    return NoteText(d, separator);
}

namespace {

std::string NoteText(const Departure& d, std::string_view separator) {
    if (!std::isfinite(d.metres))
        return "The series give no meaningful result here, " +
               WithSeparator(Fixed(d.degrees, 1), separator) +
               "\u00b0 from the central meridian: the projection holds only within 90\u00b0 of "
               "it.";
    std::string size = Fixed(d.metres * 100, 1);
    const char* unit = " cm";
    if (ValueOf(size) >= 100) {
        size = Fixed(d.metres, 2);
        unit = " m";
        if (ValueOf(size) >= 1000) {
            size = Fixed(d.metres / 1000, 2);
            unit = " km";
        }
    }
    return "The series departs " + WithSeparator(size, separator) + unit +
           " from the exact projection here, " + WithSeparator(Fixed(d.degrees, 1), separator) +
           "\u00b0 from the central meridian.";
}

} // namespace

} // namespace geodesy

#include "commands/catalogue.h"

#include "geodesy/azimuth.h"
#include "geodesy/datum.h"
#include "geodesy/fpfault.h"
#include "geodesy/geodesic.h"
#include "geodesy/gridreference.h"
#include "geodesy/lambert.h"
#include "geodesy/numbertext.h"
#include "geodesy/seriesdeparture.h"
#include "geodesy/transversemercator.h"
#include "geodesy/utm.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace commands {
namespace {

using geodesy::fp::Store;
using ld = long double;

// A grid coordinate moved by a false easting or northing (added after a forward conversion,
// subtracted, as its negative, before an inverse); without one it stays the very double.
double Shifted(double v, double offset) {
    return offset == 0 ? v : Store(static_cast<ld>(v) + offset);
}

// The note on a Transverse Mercator result that departs more than 1 cm from the exact
// projection, "" otherwise; always written, so that a window clears the mark of an earlier one.
// The grid is the reduced one (no false easting or northing, scaled by k0).
void WriteForwardNote(Writer& out, const geodesy::TmProjection& projection, geodesy::LatLon point,
                      double x, double y) {
    if (!out.wants(kNote))
        return;
    const auto note = geodesy::ForwardDepartureNote(projection, point, x, y);
    out.text(kNote, note ? geodesy::DepartureNoteText(*note, out.separator()) : std::string());
}

void WriteInverseNote(Writer& out, const geodesy::TmProjection& projection, double x, double y,
                      geodesy::LatLon point) {
    if (!out.wants(kNote))
        return;
    const auto note = geodesy::InverseDepartureNote(projection, x, y, point);
    out.text(kNote, note ? geodesy::DepartureNoteText(*note, out.separator()) : std::string());
}

// The easting of a UTM grid without its false easting.
double WithoutFalseEasting(double lon0, double x) {
    return lon0 >= 0 ? x - geodesy::kUtmFalseEasting : x;
}

// The setup of a command that keeps only its ellipsoid.
struct EllipsoidSetup : Command::Setup {
    geodesy::Ellipsoid ellipsoid{};
};

// The central meridian of the zone the UTM window's tracking gives a longitude, as its Lan 0
// field holds it: the zone goes through the zone field, its meridian through Lan 0.
double TrackedCentralMeridian(double lon) {
    return ThroughText(geodesy::UtmCentralMeridian(ThroughText(TrackedZone(lon))));
}

// The parameters every projection a list runs may add: a false easting and northing.
constexpr Parameter kFalseOrigin[] = {
    {&kFalseEasting, {}, WhenOmitted::Default, "0"},
    {&kFalseNorthing, {}, WhenOmitted::Default, "0"},
};

// UTM forward. The UTM window reads Lan 0 from its field after the point; a list takes the
// central meridian it was given, or else the one the window's zone tracking gives each point.
// The zone of Lan 0 is shown before the conversion, so a fault in it leaves the zone shown.
class Utm : public Command {
public:
    Utm()
        : Command("utm", "utm:  ( Phi , Lan )  TO  UTM ( X , Y )", {&kLat, &kLon},
                  {{&kCentralMeridian, {"51"}, WhenOmitted::Derived}},
                  {&kZone, &kX, &kY, &kScale}) {}

    std::unique_ptr<Setup> setup(Reader& in) const override {
        auto s = std::make_unique<EllipsoidSetup>();
        s->ellipsoid = in.ellipsoid();
        // e2 and e, so that an unusable ellipsoid fails before any field is read.
        AtStep("ellipsoid", [&] { return geodesy::ShapeOf(s->ellipsoid); });
        return s;
    }

    void row(const Setup& setup, Reader& in, Writer& out) const override {
        const auto& s = static_cast<const EllipsoidSetup&>(setup);
        const double lat = in.degrees(kLat);
        const double lon = in.degrees(kLon);
        const std::optional<double> given = in.optionalNumber(kCentralMeridian);
        const double lon0 = given ? *given : TrackedCentralMeridian(lon);
        out.number(kZone, geodesy::UtmZoneOf(lon0));
        out.flush();
        const geodesy::TmGrid grid = geodesy::UtmForward(s.ellipsoid, lon0, lat, lon);
        out.number(kX, grid.x);
        out.number(kY, grid.y);
        out.number(kScale, grid.k);
        WriteForwardNote(out, geodesy::UtmProjection(s.ellipsoid, lon0), {lat, lon},
                         WithoutFalseEasting(lon0, grid.x), grid.y);
    }
};

// UTM inverse. The zone and its central meridian are shown before X and Y are read; the point
// scale factor a window shows beside the point is that of the point found.
class UtmInverse : public Command {
public:
    UtmInverse()
        : Command("utm-inverse", "utm-inverse:  UTM ( X , Y )  TO  ( Phi, Lan )", {&kX, &kY},
                  {{&kZone, {"39"}, WhenOmitted::FromColumn}}, {&kLat, &kLon}) {}

    std::unique_ptr<Setup> setup(Reader& in) const override {
        auto s = std::make_unique<EllipsoidSetup>();
        s->ellipsoid = in.ellipsoid();
        return s;
    }

    void row(const Setup& setup, Reader& in, Writer& out) const override {
        const auto& s = static_cast<const EllipsoidSetup&>(setup);
        const double zone = in.number(kZone);
        const double lon0 = geodesy::UtmCentralMeridian(zone);
        out.number(kZone, zone);
        out.number(kCentralMeridian, lon0);
        out.flush();
        const double x = in.number(kX);
        const double y = in.number(kY);
        const geodesy::LatLon p = geodesy::UtmInverse(s.ellipsoid, lon0, x, y);
        out.angle(kLat, p.lat);
        out.angle(kLon, p.lon);
        if (out.wants(kScale))
            out.number(kScale, geodesy::UtmForward(s.ellipsoid, lon0, p.lat, p.lon).k);
        WriteInverseNote(out, geodesy::UtmProjection(s.ellipsoid, lon0),
                         WithoutFalseEasting(lon0, x), y, p);
    }
};

// The UTM window's zone tracking; it reads no ellipsoid.
class UtmZoneTracking : public Command {
public:
    UtmZoneTracking() : Command("utm-zone", "", {&kLon}, {}, {&kZone, &kCentralMeridian}) {}

    std::unique_ptr<Setup> setup(Reader&) const override { return std::make_unique<Setup>(); }

    void row(const Setup&, Reader& in, Writer& out) const override {
        const double lon = in.degrees(kLon);
        out.number(kZone, TrackedZone(lon));
        out.flush();
        out.number(kCentralMeridian, geodesy::UtmCentralMeridian(in.number(kZone)));
    }
};

// Transverse Mercator both ways: the ellipsoid, k0, the shape (forward only), the origin's
// latitude and central meridian, then a list's false origin.
struct TmSetup : Command::Setup {
    geodesy::Ellipsoid ellipsoid{};
    double k0 = 0, lat0 = 0, lon0 = 0, falseEasting = 0, falseNorthing = 0;

    geodesy::TmProjection projection() const { return {ellipsoid.a, ellipsoid.f, k0, lon0, lat0}; }
};

std::vector<Parameter> TmParameters() {
    return {{&kCentralScale, {"0.9996000000000"}, WhenOmitted::Default, "0.9996"},
            {&kOriginLat, {"00", "00", "00"}, WhenOmitted::Default, "0"},
            {&kOriginLon, {"51", "00", "00"}, WhenOmitted::Required},
            kFalseOrigin[0],
            kFalseOrigin[1]};
}

std::unique_ptr<TmSetup> ReadTmSetup(Reader& in, bool forward) {
    auto s = std::make_unique<TmSetup>();
    s->ellipsoid = in.ellipsoid();
    s->k0 = in.number(kCentralScale);
    // The forward command forms e2 and e before it reads any angle.
    if (forward)
        AtStep("ellipsoid", [&] { return geodesy::ShapeOf(s->ellipsoid); });
    s->lat0 = in.degrees(kOriginLat);
    s->lon0 = in.degrees(kOriginLon);
    s->falseEasting = in.number(kFalseEasting);
    s->falseNorthing = in.number(kFalseNorthing);
    return s;
}

class Tm : public Command {
public:
    Tm()
        : Command("tm", "tm:  ( Phi , Lan )  TO  TM ( X , Y )", {&kLat, &kLon}, TmParameters(),
                  {&kX, &kY, &kScale}) {}

    std::unique_ptr<Setup> setup(Reader& in) const override { return ReadTmSetup(in, true); }

    void row(const Setup& setup, Reader& in, Writer& out) const override {
        const auto& s = static_cast<const TmSetup&>(setup);
        const double lat = in.degrees(kLat);
        const double lon = in.degrees(kLon);
        const geodesy::TmGrid grid =
            geodesy::TmForward(s.ellipsoid, s.k0, s.lon0, lat, lon, s.lat0);
        out.number(kX, Shifted(grid.x, s.falseEasting));
        out.number(kY, Shifted(grid.y, s.falseNorthing));
        out.number(kScale, grid.k);
        WriteForwardNote(out, s.projection(), {lat, lon}, grid.x, grid.y);
    }
};

class TmInverse : public Command {
public:
    TmInverse()
        : Command("tm-inverse", "tm-inverse:  TM ( X , Y )  TO  ( Phi, Lan )", {&kX, &kY},
                  TmParameters(), {&kLat, &kLon}) {}

    std::unique_ptr<Setup> setup(Reader& in) const override { return ReadTmSetup(in, false); }

    void row(const Setup& setup, Reader& in, Writer& out) const override {
        const auto& s = static_cast<const TmSetup&>(setup);
        const double x = Shifted(in.number(kX), -s.falseEasting);
        const double y = Shifted(in.number(kY), -s.falseNorthing);
        const geodesy::LatLon p = geodesy::TmInverse(s.ellipsoid, s.k0, s.lon0, x, y, s.lat0);
        out.angle(kLat, p.lat);
        out.angle(kLon, p.lon);
        // The point scale factor a window shows beside the point: that of the point found.
        if (out.wants(kScale))
            out.number(kScale,
                       geodesy::TmForward(s.ellipsoid, s.k0, s.lon0, p.lat, p.lon, s.lat0).k);
        WriteInverseNote(out, s.projection(), x, y, p);
    }
};

// Lambert both ways: the ellipsoid and its eccentricity, the origin and the two parallels each
// taken in the projection's radians as it is read, then a list's false origin. The window forms
// the cone after the point is read (forward) or before X and Y are (inverse); a list forms it
// once for all its rows.
struct LambertSetup : Command::Setup {
    geodesy::Ellipsoid ellipsoid{};
    geodesy::LambertAngle lat0{}, lon0{}, lat1{}, lat2{};
    double falseEasting = 0, falseNorthing = 0;
    std::optional<geodesy::LambertCone> formed;

    geodesy::LambertCone form() const {
        return AtStep("the cone",
                      [&] { return geodesy::LambertCone(ellipsoid, lat0, lon0, lat1, lat2); });
    }
    void formOnce() override { formed = form(); }
    geodesy::LambertCone cone() const { return formed ? *formed : form(); }
};

geodesy::LambertAngle ReadLambertAngle(Reader& in, const Value& value) {
    return AtStep(value.name, [&] { return geodesy::LambertAngle::FromDegrees(in.angle(value)); });
}

std::vector<Parameter> LambertParameters() {
    return {{&kOriginLat, {"24", "00", "00"}, WhenOmitted::Required},
            {&kOriginLon, {"54", "00", "00"}, WhenOmitted::Required},
            {&kParallel1, {"30", "00", "00"}, WhenOmitted::Required},
            {&kParallel2, {"36", "00", "00"}, WhenOmitted::Required},
            kFalseOrigin[0],
            kFalseOrigin[1]};
}

std::unique_ptr<LambertSetup> ReadLambertSetup(Reader& in) {
    auto s = std::make_unique<LambertSetup>();
    s->ellipsoid = in.ellipsoid();
    AtStep("ellipsoid", [&] { return geodesy::LambertEccentricity(s->ellipsoid.f); });
    s->lat0 = ReadLambertAngle(in, kOriginLat);
    s->lon0 = ReadLambertAngle(in, kOriginLon);
    s->lat1 = ReadLambertAngle(in, kParallel1);
    s->lat2 = ReadLambertAngle(in, kParallel2);
    s->falseEasting = in.number(kFalseEasting);
    s->falseNorthing = in.number(kFalseNorthing);
    return s;
}

class Lambert : public Command {
public:
    Lambert()
        : Command("lambert", "lambert:  ( Phi , Lan )  TO  Lambert ( X , Y )", {&kLat, &kLon},
                  LambertParameters(), {&kX, &kY}) {}

    std::unique_ptr<Setup> setup(Reader& in) const override { return ReadLambertSetup(in); }

    void row(const Setup& setup, Reader& in, Writer& out) const override {
        const auto& s = static_cast<const LambertSetup&>(setup);
        const geodesy::LambertAngle lat = ReadLambertAngle(in, kLat);
        const geodesy::LambertAngle lon = ReadLambertAngle(in, kLon);
        const geodesy::LambertXY xy = geodesy::LambertForward(s.cone(), lat, lon);
        out.number(kX, Shifted(xy.x, s.falseEasting));
        out.number(kY, Shifted(xy.y, s.falseNorthing));
    }
};

class LambertInverse : public Command {
public:
    LambertInverse()
        : Command("lambert-inverse", "lambert-inverse:  Lambert ( X , Y )  TO  ( Phi, Lan )",
                  {&kX, &kY}, LambertParameters(), {&kLatWholeSeconds, &kLonWholeSeconds}) {}

    std::unique_ptr<Setup> setup(Reader& in) const override { return ReadLambertSetup(in); }

    void row(const Setup& setup, Reader& in, Writer& out) const override {
        const auto& s = static_cast<const LambertSetup&>(setup);
        const geodesy::LambertCone cone = s.cone();
        const double x = Shifted(in.number(kX), -s.falseEasting);
        const double y = Shifted(in.number(kY), -s.falseNorthing);
        const geodesy::LatLon p = geodesy::LambertInverse(cone, x, y);
        out.angle(kLatWholeSeconds, p.lat);
        out.angle(kLonWholeSeconds, p.lon);
    }
};

// The Azimuth window's two azimuths. e2 is formed right after the ellipsoid, so a flattening
// too large for it fails before any point is read.
class Azimuth : public Command {
public:
    Azimuth()
        : Command("azimuth", "azimuth:  two points  TO  their azimuths",
                  {&kLat1, &kLon1, &kLat2, &kLon2}, {}, {&kAzimuth1, &kAzimuth2}) {}

    std::unique_ptr<Setup> setup(Reader& in) const override {
        auto s = std::make_unique<EllipsoidSetup>();
        s->ellipsoid = in.ellipsoid();
        AtStep("ellipsoid", [&] { return geodesy::SquaredEccentricity(s->ellipsoid.f); });
        return s;
    }

    void row(const Setup& setup, Reader& in, Writer& out) const override {
        const auto& s = static_cast<const EllipsoidSetup&>(setup);
        const double latI = in.degrees(kLat1);
        const double lonI = in.degrees(kLon1);
        const double latJ = in.degrees(kLat2);
        const double lonJ = in.degrees(kLon2);
        const geodesy::Azimuths az = geodesy::GeodeticAzimuths(s.ellipsoid, latI, lonI, latJ, lonJ);
        out.angle(kAzimuth1, az.first);
        out.angle(kAzimuth2, az.second);
        // How far they depart from the exact geodesic azimuth, for whoever shows it.
        if (!out.wants(kNote) && !out.wants(kAzimuth1Departure) && !out.wants(kAzimuth2Departure))
            return;
        const auto departures =
            geodesy::ExactAzimuthDepartures(s.ellipsoid, latI, lonI, latJ, lonJ, az);
        if (!departures)
            return;
        out.angle(kAzimuth1Departure, departures->first);
        out.angle(kAzimuth2Departure, departures->second);
        out.text(kNote, geodesy::AzimuthDepartureNote(*departures, out.separator()));
    }
};

// The Geodesic Line window's two problems; each latitude is checked as it is read.
class Geodesic : public Command {
public:
    Geodesic()
        : Command("geodesic", "geodesic:  two points  TO  distance and azimuths",
                  {&kLat1, &kLon1, &kLat2, &kLon2}, {},
                  {&kDistance, &kAzimuth1, &kAzimuth2, &kBackAzimuth}) {}

    std::unique_ptr<Setup> setup(Reader& in) const override {
        auto s = std::make_unique<EllipsoidSetup>();
        s->ellipsoid = in.ellipsoid();
        return s;
    }

    void row(const Setup& setup, Reader& in, Writer& out) const override {
        const auto& s = static_cast<const EllipsoidSetup&>(setup);
        const double lat1 = in.latitude(kLat1);
        const double lon1 = in.degrees(kLon1);
        const double lat2 = in.latitude(kLat2);
        const double lon2 = in.degrees(kLon2);
        const geodesy::GeodesicLine line =
            geodesy::GeodesicInverse(s.ellipsoid, lat1, lon1, lat2, lon2);
        out.number(kDistance, line.distance);
        out.angle(kAzimuth1, line.azimuth1);
        out.angle(kAzimuth2, line.azimuth2);
        out.angle(kBackAzimuth, line.backAzimuth);
    }
};

class GeodesicDirect : public Command {
public:
    GeodesicDirect()
        : Command("geodesic-direct", "geodesic-direct:  point, azimuth, distance  TO  point",
                  {&kLat1, &kLon1, &kAzimuth1, &kDistance}, {},
                  {&kLat2, &kLon2, &kAzimuth2, &kBackAzimuth}) {}

    std::unique_ptr<Setup> setup(Reader& in) const override {
        auto s = std::make_unique<EllipsoidSetup>();
        s->ellipsoid = in.ellipsoid();
        return s;
    }

    void row(const Setup& setup, Reader& in, Writer& out) const override {
        const auto& s = static_cast<const EllipsoidSetup&>(setup);
        const double lat1 = in.latitude(kLat1);
        const double lon1 = in.degrees(kLon1);
        const double azimuth1 = in.degrees(kAzimuth1);
        const double distance = in.number(kDistance);
        const geodesy::GeodesicEnd end =
            geodesy::GeodesicDirect(s.ellipsoid, lat1, lon1, azimuth1, distance);
        out.angle(kLat2, end.lat2);
        out.angle(kLon2, end.lon2);
        out.angle(kAzimuth2, end.azimuth2);
        out.angle(kBackAzimuth, end.backAzimuth);
    }
};

struct DatumSetup : Command::Setup {
    std::shared_ptr<const geodesy::SharedTransformation> transformation;
};

// The two systems are read, then resolved (geodesy::SharedTransformation::Of: the transformation
// of a pair is made once and kept, each thread transforming with its own copy), a failure about
// the system at fault. The point's failures are its latitude's (or easting's, or geocentric
// X's). The height is read and given to PROJ whatever the systems (a shift through geocentric
// coordinates depends on it, as cs2cs's does); where the target has none, the result has none
// ("not transformed") and a height given is noted as not transformed.
class Datum : public Command {
public:
    Datum()
        : Command("datum", "datum:  a point  TO  another datum or coordinate system",
                  {&kLat, &kLon, &kHeight},
                  {{&kSourceSystem, {"WGS 84 (EPSG:4326)"}, WhenOmitted::Required},
                   {&kTargetSystem, {"ED50 (EPSG:4230)"}, WhenOmitted::Required}},
                  {&kTargetLat, &kTargetLon, &kTargetHeight}) {
        optionalResults = {&kOperationUsed};
    }

    std::unique_ptr<Setup> setup(Reader& in) const override {
        const std::string from = in.text(kSourceSystem);
        const std::string to = in.text(kTargetSystem);
        auto s = std::make_unique<DatumSetup>();
        try {
            s->transformation = geodesy::SharedTransformation::Of(from, to);
        } catch (const geodesy::SystemFault& fault) {
            throw Failure(fault, fault.source() ? kSourceSystem.name : kTargetSystem.name);
        }
        return s;
    }

    Columns columns(const Setup& setup) const override {
        const auto& s = static_cast<const DatumSetup&>(setup);
        Columns c;
        switch (s.transformation->Source().kind) {
        case geodesy::SystemKind::Geographic:
            c = {{&kLat, &kLon, &kHeight}, 2, {}};
            break;
        case geodesy::SystemKind::Projected:
            c = {{&kX, &kY, &kHeight}, 2, {}};
            break;
        case geodesy::SystemKind::Geocentric:
            c = {{&kX, &kY, &kZ}, 3, {}};
            break;
        }
        switch (s.transformation->Target().kind) {
        case geodesy::SystemKind::Geographic:
            c.results = {&kTargetLat, &kTargetLon, &kTargetHeight};
            break;
        case geodesy::SystemKind::Projected:
            c.results = {&kTargetX, &kTargetY, &kTargetHeight};
            break;
        case geodesy::SystemKind::Geocentric:
            c.results = {&kTargetX, &kTargetY, &kTargetZ};
            break;
        }
        return c;
    }

    void row(const Setup& setup, Reader& in, Writer& out) const override {
        const auto& s = static_cast<const DatumSetup&>(setup);
        const geodesy::SharedTransformation& shared = *s.transformation;
        const geodesy::SystemKind from = shared.Source().kind;
        const Value& third = from == geodesy::SystemKind::Geocentric ? kZ : kHeight;
        double a = 0, b = 0, h = 0;
        if (from == geodesy::SystemKind::Geographic) {
            a = in.latitude(kLat);
            b = in.degrees(kLon);
        } else {
            a = in.number(kX);
            b = in.number(kY);
        }
        // A result height shown as not transformed (a window's result swapped back) is none.
        if (in.textOf(third) != kNotTransformed)
            h = in.number(third);
        const std::string_view point =
            from == geodesy::SystemKind::Geographic ? kLat.name : kX.name;
        geodesy::DatumTransformation& here = shared.Here();
        const geodesy::DatumResult p = AtStep(point, [&] { return here.Transform(a, b, h); });
        switch (shared.Target().kind) {
        case geodesy::SystemKind::Geographic:
            out.angle(kTargetLat, p.a);
            out.angle(kTargetLon, p.b);
            break;
        case geodesy::SystemKind::Projected:
            out.number(kTargetX, p.a);
            out.number(kTargetY, p.b);
            break;
        case geodesy::SystemKind::Geocentric:
            out.number(kTargetX, p.a);
            out.number(kTargetY, p.b);
            break;
        }
        const Value& height =
            shared.Target().kind == geodesy::SystemKind::Geocentric ? kTargetZ : kTargetHeight;
        if (p.hasHeight)
            out.number(height, p.h);
        else
            out.missing(height, kNotTransformed);
        if (out.wants(kNote)) {
            out.text(kNote, p.outside);
            if (!p.hasHeight && !in.textOf(third).empty())
                out.text(kNote, geodesy::HeightNotTransformed(shared.Source(), shared.Target()));
            // A list that shows no operation says in the note when it was one of unknown
            // accuracy (PROJ's ballpark offsets, no shift at all between two datums).
            if (!out.wants(kOperation) && !out.wants(kOperationUsed))
                if (const auto unknown = here.UnknownAccuracyOfLast())
                    out.text(kNote, "Transformed by " + geodesy::OperationText(*unknown) + ".");
        }
        if (out.wants(kOperation))
            out.text(kOperation, geodesy::OperationText(
                                     AtStep(point, [&] { return here.OperationAt(a, b, h); })));
        if (out.wants(kOperationUsed))
            out.text(kOperationUsed,
                     geodesy::OperationText(AtStep(point, [&] { return here.LastOperation(); })));
    }
};

// The standard grids and MGRS. Computed in double precision (GeographicLib's), so their numbers
// are written correctly rounded (Rounding::Correct).

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A zone of one or two digits, 0 to 60; none for any other text.
std::optional<int> ZoneNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 2 || !IsDigit(digits[0]) ||
        (digits.size() == 2 && !IsDigit(digits[1])))
        return std::nullopt;
    const int zone =
        digits.size() == 1 ? digits[0] - '0' : (digits[0] - '0') * 10 + digits[1] - '0';
    return zone <= 60 ? std::optional<int>(zone) : std::nullopt;
}

// The zone a point is forced into: none for an empty text (each point's standard zone).
std::optional<int> ReadForcedZone(std::string_view text) {
    const std::string_view t = Trimmed(text);
    if (t.empty())
        return std::nullopt;
    if (const auto zone = ZoneNumber(t))
        return zone;
    throw geodesy::CommandError(geodesy::NotAZone(text));
}

// A hemisphere text: N, S, north or south in any case; none for an empty text.
std::optional<bool> ReadHemisphere(std::string_view text) {
    const std::string_view t = Trimmed(text);
    if (t.empty())
        return std::nullopt;
    std::string upper;
    for (const char c : t)
        upper += Upper(c);
    if (upper == "N" || upper == "NORTH")
        return true;
    if (upper == "S" || upper == "SOUTH")
        return false;
    throw geodesy::CommandError(NotAHemisphere(text));
}

// A grid zone with its hemisphere: the zone's own letter (N, S, or a UTM latitude band C to X
// without I and O), or the hemisphere text; both when they agree. The hemisphere letter alone is
// UPS ("N", "s"), as GeographicLib's UTMUPS::DecodeZone reads it.
struct Zone {
    int zone;
    bool north;
    char band = 0; // the latitude band written, 0 for none
};

constexpr std::string_view kBands = "CDEFGHJKLMNPQRSTUVWX";

// Whether a latitude lies in a UTM latitude band: 8 degrees each from 80 S, X 12 degrees up to
// 84 N; the first and last bands open beyond (a zone's limits say how far), and each widened by
// 0.0001 degree (about 10 m) for a position rounded at a band's edge.
bool WithinBand(char band, double lat) {
    const auto k = static_cast<double>(kBands.find(band));
    const double south = -80 + 8 * k, north = band == 'X' ? 84 : south + 8;
    constexpr double kSlack = 1e-4;
    return (band == 'C' || lat >= south - kSlack) && (band == 'X' || lat <= north + kSlack);
}

// The band a latitude lies in, for a message; 0 beyond the bands.
char BandOf(double lat) {
    if (!(lat >= -80 && lat <= 84))
        return 0;
    return kBands[std::min<std::size_t>(static_cast<std::size_t>((lat + 80) / 8), 19)];
}

std::string BandMismatch(std::string_view zoneText, char band, double lat) {
    std::string text = "The zone '" + std::string(Trimmed(zoneText)) + "' is in latitude band " +
                       std::string(1, band) + ", but its easting and northing lie at " +
                       geodesy::FormatNumber(std::round(lat * 1e4) / 1e4, ".") + "\u00b0";
    if (const char in = BandOf(lat))
        text += ", in band " + std::string(1, in);
    return text;
}

Zone ReadGridZone(std::string_view zoneText, std::string_view hemisphereText) {
    std::string_view t = Trimmed(zoneText);
    std::optional<bool> letterNorth;
    bool band = false;
    char bandLetter = 0;
    if (!t.empty() && !IsDigit(t.back())) {
        const char letter = Upper(t.back());
        const std::size_t k = kBands.find(letter);
        if (letter == 'N' || letter == 'S') {
            letterNorth = letter == 'N';
        } else if (k != std::string_view::npos) {
            letterNorth = k >= 10; // N, the tenth band, is the first north of the equator
            band = true;
            bandLetter = letter;
        } else {
            throw geodesy::CommandError(geodesy::NotAZone(zoneText));
        }
        t = Trimmed(t.substr(0, t.size() - 1));
    }
    // The hemisphere letter alone: UPS.
    const std::optional<int> zone = t.empty() && letterNorth && !band ? 0 : ZoneNumber(t);
    if (!zone || (band && *zone == 0)) // UPS has no latitude bands of UTM
        throw geodesy::CommandError(geodesy::NotAZone(zoneText));
    const std::optional<bool> hemisphere = ReadHemisphere(hemisphereText);
    if (letterNorth && hemisphere && *letterNorth != *hemisphere)
        throw geodesy::CommandError(ZoneAndHemisphereDisagree(zoneText, hemisphereText));
    if (!letterNorth && !hemisphere)
        throw geodesy::CommandError(ZoneWithoutHemisphere(zoneText));
    return {*zone, letterNorth ? *letterNorth : *hemisphere, bandLetter};
}

// The MGRS precision of a text: the window's "100 km" ... "0.001 m", or a number of metres
// (with "m" or "km" after it, or nothing), 100000 down to 0.001.
int ReadMgrsPrecision(std::string_view text) {
    const auto& named = geodesy::kMgrsPrecisions;
    for (std::size_t k = 0; k < named.size(); ++k)
        if (Trimmed(text) == named[k])
            return static_cast<int>(k);
    std::string_view t = Trimmed(text);
    long double unit = 1;
    if (t.ends_with("km")) {
        unit = 1000;
        t.remove_suffix(2);
    } else if (t.ends_with('m')) {
        t.remove_suffix(1);
    }
    t = Trimmed(t);
    long double metres = 0;
    try {
        metres = geodesy::ParseNumber(t, ".") * unit;
    } catch (const geodesy::CommandError&) {
        throw geodesy::CommandError(NotAnMgrsPrecisionText(text));
    }
    long double side = 100000;
    for (int k = 0; k < static_cast<int>(named.size()); ++k, side /= 10)
        if (std::fabs(metres - side) <= side * 1e-9L)
            return k;
    throw geodesy::CommandError(NotAnMgrsPrecisionText(text));
}

constexpr std::string_view kGridEllipsoid = "WGS 84 (298.257223563)";
const geodesy::Ellipsoid kWgs84 = *geodesy::FindEllipsoid(kGridEllipsoid);

// The setup of the grid commands: the ellipsoid, whether it carries MGRS, a forced zone and the
// MGRS precision.
struct GridSetup : Command::Setup {
    geodesy::Ellipsoid ellipsoid{};
    bool mgrs = false;
    std::optional<int> zone;
    int precision = 5;
};

// Reads the ellipsoid and refuses one that has no grid (a projection of it is built once here,
// so that such an ellipsoid fails before any field or row is read).
std::unique_ptr<GridSetup> ReadGridSetup(Reader& in) {
    auto s = std::make_unique<GridSetup>();
    s->ellipsoid = in.ellipsoid();
    AtStep("ellipsoid", [&] { return geodesy::UtmUpsForward(s->ellipsoid, 0, 3); });
    s->mgrs = CarriesMgrs(s->ellipsoid);
    return s;
}

void ReadPrecision(Reader& in, GridSetup& s) {
    s.precision =
        AtStep(kMgrsPrecision.name, [&] { return ReadMgrsPrecision(in.text(kMgrsPrecision)); });
}

// The MGRS reference of a grid position whose latitude is known: empty on an ellipsoid without
// MGRS, and for a position outside the 100 km squares (a point in a forced zone).
std::string MgrsOf(const GridSetup& s, int zone, bool north, double easting, double northing,
                   double lat) {
    if (!s.mgrs)
        return {};
    try {
        return geodesy::MgrsOfPosition(zone, north, easting, northing, lat, s.precision);
    } catch (const geodesy::CommandError&) {
        return {};
    }
}

std::string ZoneText(int zone) {
    return std::to_string(zone);
}

std::string_view HemisphereText(bool north) {
    return north ? "N" : "S";
}

// Point to grid: the standard zone of each point, or the forced one, and its MGRS reference.
class UtmUps : public Command {
public:
    UtmUps()
        : Command(
              "utmups", "utmups:  ( Phi , Lan )  TO  UTM / UPS ( zone , E , N ) and MGRS",
              {&kLat, &kLon},
              {{&kForcedZone, {""}, WhenOmitted::Derived},
               {&kMgrsPrecision, {"1 m"}, WhenOmitted::Default, "1"}},
              {&kGridZone, &kHemisphere, &kEasting, &kNorthing, &kConvergence, &kScale, &kMgrs}) {
        rounding = Rounding::Correct;
        ellipsoid = kGridEllipsoid;
    }

    std::unique_ptr<Setup> setup(Reader& in) const override {
        auto s = ReadGridSetup(in);
        s->zone = AtStep(kForcedZone.name, [&] { return ReadForcedZone(in.text(kForcedZone)); });
        ReadPrecision(in, *s);
        return s;
    }

    void row(const Setup& setup, Reader& in, Writer& out) const override {
        const auto& s = static_cast<const GridSetup&>(setup);
        const double lat = in.latitude(kLat);
        const double lon = in.degrees(kLon);
        // A point outside a forced zone is that zone's failure.
        const geodesy::GridPoint p = AtStep(s.zone ? kForcedZone.name : std::string_view(), [&] {
            return geodesy::UtmUpsForward(s.ellipsoid, lat, lon, s.zone);
        });
        out.text(kGridZone, ZoneText(p.zone));
        out.text(kHemisphere, HemisphereText(p.north));
        out.number(kEasting, p.easting);
        out.number(kNorthing, p.northing);
        out.number(kConvergence, p.convergence);
        out.number(kScale, p.scale);
        out.text(kMgrs, MgrsOf(s, p.zone, p.north, p.easting, p.northing, lat));
    }
};

// Grid to point: the zone with its hemisphere, the easting and the northing, each refused in
// turn; a window is also written the zone and hemisphere as read.
class UtmUpsInverse : public Command {
public:
    UtmUpsInverse()
        : Command("utmups-inverse",
                  "utmups-inverse:  UTM / UPS ( zone , E , N )  TO  ( Phi , Lan ) and MGRS",
                  {&kGridZone, &kEasting, &kNorthing},
                  {{&kHemisphere, {"N"}, WhenOmitted::ColumnIfAny},
                   {&kMgrsPrecision, {"1 m"}, WhenOmitted::Default, "1"}},
                  {&kLat, &kLon, &kConvergence, &kScale, &kMgrs}) {
        rounding = Rounding::Correct;
        ellipsoid = kGridEllipsoid;
    }

    std::unique_ptr<Setup> setup(Reader& in) const override {
        auto s = ReadGridSetup(in);
        ReadPrecision(in, *s);
        return s;
    }

    void row(const Setup& setup, Reader& in, Writer& out) const override {
        const auto& s = static_cast<const GridSetup&>(setup);
        const std::string zoneText = in.text(kGridZone);
        const std::string hemisphereText = in.text(kHemisphere);
        // The zone first, then its hemisphere (a hemisphere column's text).
        const Zone zone =
            AtStep(kGridZone.name, [&] { return ReadGridZone(zoneText, hemisphereText); });
        const double easting = in.number(kEasting);
        if (!geodesy::EastingWithinLimits(zone.zone, zone.north, easting))
            throw Failure(geodesy::CommandError(
                              geodesy::NotAnEasting(in.textOf(kEasting), zone.zone, zone.north)),
                          kEasting.name);
        const double northing = in.number(kNorthing);
        if (!geodesy::NorthingWithinLimits(zone.zone, zone.north, northing))
            throw Failure(geodesy::CommandError(
                              geodesy::NotANorthing(in.textOf(kNorthing), zone.zone, zone.north)),
                          kNorthing.name);
        const geodesy::GridPosition g =
            geodesy::UtmUpsInverse(s.ellipsoid, zone.zone, zone.north, easting, northing);
        // A latitude band written with the zone must be the position's.
        if (zone.band != 0 && !WithinBand(zone.band, g.lat))
            throw Failure(geodesy::CommandError(BandMismatch(zoneText, zone.band, g.lat)),
                          kGridZone.name);
        out.text(kGridZone, ZoneText(zone.zone));
        out.text(kHemisphere, HemisphereText(zone.north));
        out.angle(kLat, g.lat);
        out.angle(kLon, g.lon);
        out.number(kConvergence, g.convergence);
        out.number(kScale, g.scale);
        out.text(kMgrs, MgrsOf(s, zone.zone, zone.north, easting, northing, g.lat));
    }
};

// An MGRS reference to the centre of its square, on WGS 84 only; a window is also written the
// convergence and scale there.
class MgrsInverse : public Command {
public:
    MgrsInverse()
        : Command("mgrs-inverse", "mgrs-inverse:  MGRS  TO  ( Phi , Lan ) and UTM / UPS", {&kMgrs},
                  {}, {&kLat, &kLon, &kGridZone, &kHemisphere, &kEasting, &kNorthing}) {
        rounding = Rounding::Correct;
        ellipsoid = kGridEllipsoid;
    }

    std::unique_ptr<Setup> setup(Reader& in) const override {
        auto s = ReadGridSetup(in);
        if (!s->mgrs)
            throw Failure(geodesy::CommandError(kMgrsNeedsWgs84), "ellipsoid");
        return s;
    }

    void row(const Setup& setup, Reader& in, Writer& out) const override {
        const auto& s = static_cast<const GridSetup&>(setup);
        const std::string text = in.text(kMgrs);
        const geodesy::MgrsSquare square =
            AtStep(kMgrs.name, [&] { return geodesy::MgrsReverse(text); });
        const geodesy::GridPosition g = geodesy::UtmUpsInverse(
            s.ellipsoid, square.zone, square.north, square.easting, square.northing);
        out.angle(kLat, g.lat);
        out.angle(kLon, g.lon);
        out.text(kGridZone, ZoneText(square.zone));
        out.text(kHemisphere, HemisphereText(square.north));
        out.number(kEasting, square.easting);
        out.number(kNorthing, square.northing);
        out.number(kConvergence, g.convergence);
        out.number(kScale, g.scale);
    }
};

const Utm utm;
const UtmInverse utmInverse;
const Tm tm;
const TmInverse tmInverse;
const Lambert lambert;
const LambertInverse lambertInverse;
const Azimuth azimuth;
const Geodesic geodesic;
const GeodesicDirect geodesicDirect;
const UtmUps utmUps;
const UtmUpsInverse utmUpsInverse;
const MgrsInverse mgrsInverse;
const Datum datum;
const UtmZoneTracking utmZoneTracking;

const Command* const kCatalogue[] = {
    &utm,      &utmInverse,     &tm,     &tmInverse,     &lambert,     &lambertInverse, &azimuth,
    &geodesic, &geodesicDirect, &utmUps, &utmUpsInverse, &mgrsInverse, &datum};

} // namespace

const Command& kUtm = utm;
const Command& kUtmInverse = utmInverse;
const Command& kTm = tm;
const Command& kTmInverse = tmInverse;
const Command& kLambert = lambert;
const Command& kLambertInverse = lambertInverse;
const Command& kAzimuth = azimuth;
const Command& kGeodesic = geodesic;
const Command& kGeodesicDirect = geodesicDirect;
const Command& kUtmUps = utmUps;
const Command& kUtmUpsInverse = utmUpsInverse;
const Command& kMgrsInverse = mgrsInverse;
const Command& kDatum = datum;
const Command& kUtmZoneTracking = utmZoneTracking;

std::span<const Command* const> Catalogue() {
    return kCatalogue;
}

const Command* FindCommand(std::string_view name) {
    for (const Command* c : kCatalogue)
        if (c->name == name)
            return c;
    return nullptr;
}

bool CarriesMgrs(const geodesy::Ellipsoid& ellipsoid) {
    // "Other Ellipsoid" divides its 1/f in 80 bits: allow for a last bit of difference.
    return ellipsoid.a == kWgs84.a && std::fabs(ellipsoid.f - kWgs84.f) <= 1e-18;
}

std::string NotAHemisphere(std::string_view text) {
    return "'" + geodesy::Echoed(text) + "' is not a hemisphere: it must be N or S";
}

std::string ZoneWithoutHemisphere(std::string_view zone) {
    const std::string z(Trimmed(zone));
    return "The zone '" + z + "' has no hemisphere: write it " + z + "N or " + z +
           "S, or give a hemisphere column";
}

std::string ZoneAndHemisphereDisagree(std::string_view zone, std::string_view hemisphere) {
    return "The zone '" + std::string(zone) + "' and the hemisphere '" + std::string(hemisphere) +
           "' disagree";
}

std::string NotAnMgrsPrecisionText(std::string_view text) {
    return "'" + geodesy::Echoed(text) +
           "' is not an MGRS precision: it must be 100000, 10000, 1000, 100, 10, 1, 0.1, 0.01 or "
           "0.001 m";
}

double TrackedZone(double lon) {
    return geodesy::UtmZoneOf(geodesy::CentralMeridianTable(lon).value_or(lon));
}

double ThroughText(double v) {
    if (std::fabs(v) < 1e15)
        return v;
    return Store(geodesy::ParseNumber(geodesy::FormatNumber(v, "."), "."));
}

double CentralMeridianOfZone(double zone) {
    return ThroughText(geodesy::UtmCentralMeridian(zone));
}

double ZoneOfCentralMeridian(double lon0) {
    return geodesy::UtmZoneOf(lon0);
}

} // namespace commands

// The area and perimeter of a parcel: its vertices gathered, one polygon per group of rows
// (geodesy/polygonarea.h).
#include "commands/catalogue.h"

#include "geodesy/polygonarea.h"

#include <vector>

namespace commands {
namespace {

// The column that names each row's polygon, where its own names would not find it: the Point
// List window's field, terravue-convert's --group.
constexpr Field kGroupField{
    .objectName = "GroupColumn",
    .toolTip = "The column whose text names each row's polygon: its header name, or its number "
               "(1 for the first).\nEmpty: a column named %1, the first of them in this order; "
               "without one, the whole list is one polygon."};
constexpr Parameter kGroup{
    .value = &kGroupColumn,
    .whenOmitted = WhenOmitted::Default,
    .listDefault = "",
    .label = "Group column",
    .unit = "COLUMN",
    .help = "the column whose text names each row's polygon, by header name or 1-based number",
    .field = &kGroupField,
    .namesColumnOf = &kPolygon};

// The vertices of one polygon as they were read, in order.
struct Vertices {
    std::vector<geodesy::LatLon> points;
};

class PolygonArea : public GatheringCommand<EllipsoidSetup, Vertices> {
public:
    PolygonArea()
        : GatheringCommand("area", "area:  vertices  TO  area and perimeter of each polygon",
                           kPolygon, {&kLat, &kLon}, {kGroup}, {&kVertices, &kPerimeter, &kArea}) {
        rounding = Rounding::Correct;
        ellipsoid = kStandardEllipsoid;
        // Each row a vertex, where the map shows it (the list's results are one row a polygon,
        // written as a text list only).
        geometry = Geometry::InputPoint(kLat, kLon);
        notes = {"one row for each polygon: the rows of one polygon follow one another, the same",
                 "text in the polygon column (see --group; without one the whole list is one",
                 "polygon); the closing vertex may be repeated; the edges are geodesics; the",
                 "area (m^2) is positive either way round, the smaller part of the ellipsoid"};
    }

protected:
    EllipsoidSetup read(Reader& in) const override { return {ReadEllipsoid(in)}; }

    void take(const EllipsoidSetup&, Vertices& polygon, Reader& in) const override {
        const double lat = in.latitude(kLat);
        const double lon = in.degrees(kLon);
        polygon.points.push_back({lat, lon});
    }

    void write(const EllipsoidSetup& s, const Vertices& polygon, Writer& out) const override {
        const geodesy::PolygonMeasure m = AtStep(
            kPolygon.name, [&] { return geodesy::MeasurePolygon(s.ellipsoid, polygon.points); });
        out.number(kVertices, static_cast<double>(m.vertices));
        out.number(kPerimeter, m.perimeter);
        out.number(kArea, m.area);
        if (out.wants(kAreaHectares))
            out.number(kAreaHectares,
                       static_cast<double>(static_cast<long double>(m.area) / 10000));
        if (m.edgesCross)
            out.text(kNote, kEdgesCross);
    }
};

const PolygonArea area;

const Registration registered{area, 140};

} // namespace

const Command& kPolygonArea = area;

} // namespace commands

// The area and perimeter of a polygon on an ellipsoid whose edges are geodesics, as a parcel's
// corners define it.
//
// Wraps GeographicLib's PolygonArea (Karney, "Algorithms for geodesics", J. Geodesy 87, 43-55
// (2013), sections 6 and 7), the arithmetic of its Planimeter tool: accurate to about 200 nm in
// the perimeter and 0.0013 m^2 in the area of a polygon whose perimeter is under 10 km, 0.11 m^2
// for any polygon on the earth's ellipsoids. Polygons around a pole and across the antimeridian
// need nothing special.
//
// The area is given positive whichever way round the vertices run; of the two parts of the
// ellipsoid a polygon divides it into, it is the smaller one's (Planimeter's default
// interpretation, its sign dropped). Angles are in degrees, lengths in metres, areas in m^2.
#pragma once

#include "geodesy/angles.h"
#include "geodesy/ellipsoid.h"

#include <cstddef>
#include <span>
#include <string>

namespace geodesy {

struct PolygonMeasure {
    std::size_t vertices; // counted without a repeated closing vertex
    double perimeter;     // m, the closing edge included
    double area;          // m^2, >= 0
    // Two edges that are not neighbours cross or touch: the area is then the algebraic sum of
    // the loops (a figure-8's two loops cancel in part) and means little.
    bool edgesCross;
};

// The message for a polygon of fewer than three vertices.
std::string TooFewVertices(std::size_t vertices);
// The message for a polygon of three vertices or more (as given, a closing one counted) that are
// fewer than three distinct points (all one point, a line walked there and back): it has no
// area, which a surveyor's list would otherwise show as a measured 0 m^2.
std::string TooFewDistinctVertices(std::size_t vertices, std::size_t distinct);

// Measures the polygon whose vertices are given in order. A last vertex equal to the first (a
// closed ring as GIS files write it) is counted once. Throws CommandError with TooFewVertices
// for fewer than three vertices, TooFewDistinctVertices for fewer than three distinct points,
// NotALatitude for a latitude beyond the poles (the text of the degrees as written by
// FormatNumber), kNotAnEllipsoid where no geodesic runs, and kInvalidOperation for a result that is
// not finite.
PolygonMeasure MeasurePolygon(const Ellipsoid& ellipsoid, std::span<const LatLon> vertices);

} // namespace geodesy

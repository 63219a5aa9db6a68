// Internal to geodesy/: what the polygon tests ask of polygonarea.cpp beyond its public interface
// (polygonarea.h): the crossing check's predicate, for a reference check to be built on.
#pragma once

#include "geodesy/polygonarea.h"

#include <array>
#include <vector>

namespace geodesy::internal {

using Vector = std::array<double, 3>;

// A vertex on Bessel's auxiliary sphere: its reduced latitude beta (tan beta = (1 - f) tan phi)
// and its longitude, as a unit vector. A geodesic is a great circle there, its longitude shifted
// from the ellipsoid's by a fraction of f, so crossings seen on the sphere are those of the edges
// except where two edges pass within metres of each other.
Vector OnAuxiliarySphere(double f, const LatLon& p);

// Whether the great-circle arcs AB and CD, each under half a circle, cross or touch.
bool ArcsMeet(const Vector& a, const Vector& b, const Vector& c, const Vector& d);

// Whether two edges of the ring (its vertices in order, the closing edge implied) that are not
// neighbours meet, as MeasurePolygon's edgesCross says.
bool EdgesCross(double f, const std::vector<LatLon>& ring);

} // namespace geodesy::internal

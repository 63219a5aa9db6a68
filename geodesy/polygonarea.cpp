#include "geodesy/polygonarea.h"

#include "geodesy/fpfault.h"
#include "geodesy/geodesic.h"
#include "geodesy/numbertext.h"

#include <GeographicLib/PolygonArea.hpp>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>
#include <vector>

namespace geodesy {
namespace {

using Vector = std::array<double, 3>;

double Dot(const Vector& u, const Vector& v) {
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

Vector Cross(const Vector& u, const Vector& v) {
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

Vector Combination(double s, const Vector& u, double t, const Vector& v) {
    return {s * u[0] + t * v[0], s * u[1] + t * v[1], s * u[2] + t * v[2]};
}

// A vertex on Bessel's auxiliary sphere: its reduced latitude beta (tan beta = (1 - f) tan phi)
// and its longitude. A geodesic is a great circle there, its longitude shifted from the
// ellipsoid's by a fraction of f, so crossings seen on the sphere are those of the edges except
// where two edges pass within metres of each other.
Vector OnAuxiliarySphere(double f, const LatLon& p) {
    const double phi = p.lat * std::numbers::pi / 180, lambda = p.lon * std::numbers::pi / 180;
    const double beta = std::atan2((1 - f) * std::sin(phi), std::cos(phi));
    return {std::cos(beta) * std::cos(lambda), std::cos(beta) * std::sin(lambda), std::sin(beta)};
}

// Whether the great-circle arcs AB and CD, each under half a circle, cross or touch: C and D lie
// on either side of AB's great circle, A and B on either side of CD's, and the points where each
// arc meets the other's circle are the same point, not antipodes.
bool ArcsMeet(const Vector& a, const Vector& b, const Vector& c, const Vector& d) {
    const Vector n1 = Cross(a, b), n2 = Cross(c, d);
    const double sc = Dot(n1, c), sd = Dot(n1, d), sa = Dot(n2, a), sb = Dot(n2, b);
    if (sc * sd > 0 || sa * sb > 0)
        return false;
    // Where CD meets AB's circle, and AB meets CD's, each as a combination with positive
    // weights of its arc's ends.
    const Vector onCd = sc <= 0 ? Combination(sd, c, -sc, d) : Combination(-sd, c, sc, d);
    const Vector onAb = sa <= 0 ? Combination(sb, a, -sa, b) : Combination(-sb, a, sa, b);
    return Dot(onCd, onAb) >= 0;
}

// Whether two edges of the ring that are not neighbours meet. The edges' boxes in space (those
// of their ends, widened by how far an arc bows out from its chord) are swept along x, so only
// edges whose boxes overlap are compared.
bool EdgesCross(double f, const std::vector<LatLon>& ring) {
    std::vector<Vector> points;
    points.reserve(ring.size());
    for (const LatLon& p : ring) {
        const Vector v = OnAuxiliarySphere(f, p);
        if (points.empty() || Dot(points.back(), v) < 1) // a repeated vertex is no edge
            points.push_back(v);
    }
    while (points.size() > 1 && Dot(points.back(), points.front()) >= 1)
        points.pop_back();
    const std::size_t n = points.size();
    if (n < 4)
        return false; // a triangle's edges are all neighbours
    struct Box {
        Vector low, high;
    };
    std::vector<Box> boxes(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector& a = points[i];
        const Vector& b = points[(i + 1) % n];
        const double chord = std::sqrt(std::max(0.0, 2 - 2 * Dot(a, b)));
        const double bow = chord * chord / 4 + 1e-9; // 1 - cos(half the angle), at least
        for (int k = 0; k < 3; ++k) {
            boxes[i].low[k] = std::min(a[k], b[k]) - bow;
            boxes[i].high[k] = std::max(a[k], b[k]) + bow;
        }
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t i, std::size_t j) { return boxes[i].low[0] < boxes[j].low[0]; });
    std::vector<std::size_t> open;
    for (const std::size_t i : order) {
        std::erase_if(open, [&](std::size_t j) { return boxes[j].high[0] < boxes[i].low[0]; });
        for (const std::size_t j : open) {
            const bool neighbours = (i + 1) % n == j || (j + 1) % n == i;
            const bool overlap =
                boxes[i].low[1] <= boxes[j].high[1] && boxes[j].low[1] <= boxes[i].high[1] &&
                boxes[i].low[2] <= boxes[j].high[2] && boxes[j].low[2] <= boxes[i].high[2];
            if (!neighbours && overlap &&
                ArcsMeet(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n]))
                return true;
        }
        open.push_back(i);
    }
    return false;
}

} // namespace

std::string TooFewVertices(std::size_t vertices) {
    return "A polygon needs at least three vertices; this one has " + std::to_string(vertices);
}

PolygonMeasure MeasurePolygon(const Ellipsoid& ellipsoid, std::span<const LatLon> vertices) {
    std::vector<LatLon> ring(vertices.begin(), vertices.end());
    if (ring.size() > 1 && ring.front().lat == ring.back().lat &&
        ring.front().lon == ring.back().lon)
        ring.pop_back();
    for (const LatLon& p : ring)
        CheckLatitude(p.lat, FormatNumber(p.lat, "."));
    if (ring.size() < 3)
        throw CommandError(TooFewVertices(ring.size()));

    double perimeter = 0, area = 0;
    std::optional<GeographicLib::Geodesic> geodesic;
    try {
        fp::Quietly([&] { geodesic.emplace(ellipsoid.a, ellipsoid.f); });
    } catch (const GeographicLib::GeographicErr&) {
        throw CommandError(kNotAnEllipsoid);
    }
    fp::Quietly([&] {
        GeographicLib::PolygonArea polygon(*geodesic);
        for (const LatLon& p : ring)
            polygon.AddPoint(p.lat, p.lon);
        // Counter-clockwise positive, the smaller of the two parts: Planimeter's default.
        polygon.Compute(false, true, perimeter, area);
    });
    if (!std::isfinite(perimeter) || !std::isfinite(area))
        throw CommandError(kInvalidOperation);
    return {ring.size(), perimeter, std::fabs(area), EdgesCross(ellipsoid.f, ring)};
}

} // namespace geodesy

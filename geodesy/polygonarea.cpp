#include "geodesy/polygonarea.h"

#include "geodesy/fpfault.h"
#include "geodesy/geodesic.h"
#include "geodesy/internal/polygonarea.h"
#include "geodesy/numbertext.h"

#include <GeographicLib/PolygonArea.hpp>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numbers>
#include <optional>
#include <set>
#include <vector>

namespace geodesy {
namespace {

using internal::Vector;

double Dot(const Vector& u, const Vector& v) {
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

Vector Cross(const Vector& u, const Vector& v) {
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

Vector Combination(double s, const Vector& u, double t, const Vector& v) {
    return {s * u[0] + t * v[0], s * u[1] + t * v[1], s * u[2] + t * v[2]};
}

// Whether two vertices are one for the check: the same, or so near that their dot product is 1
// (within about 10 cm on the earth).
bool SameVertex(const Vector& u, const Vector& v) {
    return u == v || Dot(u, v) >= 1;
}

// An edge's box in space: its ends', widened by how far the arc bows out from its chord. Two
// edges whose boxes are apart do not meet; ArcsMeet, which takes two arcs along one great
// circle to meet wherever they lie on it, is asked only of edges whose boxes overlap.
struct Box {
    Vector low, high;
};

Box BoxOf(const Vector& a, const Vector& b) {
    const double chord = std::sqrt(std::max(0.0, 2 - 2 * Dot(a, b)));
    const double bow = chord * chord / 4 + 1e-9; // 1 - cos(half the angle), at least
    Box box;
    for (int k = 0; k < 3; ++k) {
        box.low[k] = std::min(a[k], b[k]) - bow;
        box.high[k] = std::max(a[k], b[k]) + bow;
    }
    return box;
}

bool Overlap(const Box& a, const Box& b) {
    for (int k = 0; k < 3; ++k)
        if (a.low[k] > b.high[k] || b.low[k] > a.high[k])
            return false;
    return true;
}

// An edge, or a piece of a long one, as a chart shows it: a straight segment from (u0, v0) to
// (u1, v1), the first end before the second in u (then in v).
struct Segment {
    double u0, v0, u1, v1;
    std::size_t edge;
};

// The longest piece an edge is cut into for the charts (20 degrees), and how near its chart's
// centre both ends of a piece must be for the chart to show it: a cosine of 0.1, 84 degrees. A
// point of the sphere lies within 54.7 degrees of one chart's centre (a coordinate of 1/sqrt(3)
// or more), so both pieces through any crossing, each within 20 degrees of it, are in that
// chart.
constexpr double kLongestPiece = 20 * std::numbers::pi / 180;
constexpr double kChartReach = 0.1;
// How near a point a segment's line must pass, in a chart's units (radians at its centre), to be
// taken as passing through it: 1e-12, some 6 micrometres on the earth, far beyond the rounding
// of a chart's coordinates and far within anything a survey tells apart.
constexpr double kThrough = 1e-12;

// Shamos and Hoey's sweep over one chart's segments: a line swept across them in u keeps the
// segments it meets in their order in v, and only segments next to each other in that order
// are tested, when they come to be next to each other; in exact arithmetic the first crossing
// is always found so. Two segments meet when their edges do (ArcsMeet on the whole edges, whose
// boxes overlap), unless they are one edge or neighbours. Where only the rounding decides
// whether a vertex touches an edge (one lying on an edge along a meridian other than the prime
// one), the sweep may miss a touch the pairs' own test would see, about once in 10,000 such
// figures.
bool SweepFindsCrossing(const std::vector<Segment>& segments, const std::vector<Vector>& points) {
    const std::size_t n = points.size();
    // The segments in the order they come onto the line (by their first ends) and leave it (by
    // their second ends, kThrough after them): along u, then v. Each leaves kThrough after its
    // second end, and at one u every segment that begins there comes on before any that ends
    // there leaves, so that segments which only touch, within the rounding of their charted
    // ends, are on the line together.
    std::vector<std::uint32_t> begins(segments.size()), ends(segments.size());
    for (std::uint32_t k = 0; k < segments.size(); ++k)
        begins[k] = ends[k] = k;
    std::sort(begins.begin(), begins.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Segment& s = segments[a];
        const Segment& t = segments[b];
        return s.u0 != t.u0 ? s.u0 < t.u0 : s.v0 != t.v0 ? s.v0 < t.v0 : a < b;
    });
    const auto leaves = [&](std::uint32_t k) { return segments[k].u1 + kThrough; };
    std::sort(ends.begin(), ends.end(), [&](std::uint32_t a, std::uint32_t b) {
        const double la = leaves(a), lb = leaves(b);
        return la != lb                           ? la < lb
               : segments[a].v1 != segments[b].v1 ? segments[a].v1 < segments[b].v1
                                                  : a < b;
    });
    // A segment's v where the line is, and its slope (a segment along the line: its lower end,
    // and steepest of all).
    const auto vAt = [](const Segment& s, double u) {
        if (s.u1 == s.u0)
            return s.v0;
        if (u >= s.u1)
            return s.v1; // past its end, while it stays on the line
        return s.v0 + (s.v1 - s.v0) * ((u - s.u0) / (s.u1 - s.u0));
    };
    const auto slope = [](const Segment& s) {
        return s.u1 == s.u0 ? std::numeric_limits<double>::infinity()
                            : (s.v1 - s.v0) / (s.u1 - s.u0);
    };
    // The order of two segments the line meets, where the later of them begins.
    const auto below = [&](std::uint32_t a, std::uint32_t b) {
        const Segment& s = segments[a];
        const Segment& t = segments[b];
        const double u = std::max(s.u0, t.u0);
        const double vs = vAt(s, u), vt = vAt(t, u);
        if (vs != vt)
            return vs < vt;
        const double ss = slope(s), st = slope(t);
        if (ss != st)
            return ss < st;
        return a < b;
    };
    const auto meet = [&](std::uint32_t a, std::uint32_t b) {
        const std::size_t i = segments[a].edge, j = segments[b].edge;
        if (i == j || (i + 1) % n == j || (j + 1) % n == i)
            return false;
        const Vector &p = points[i], &q = points[(i + 1) % n];
        const Vector &r = points[j], &t = points[(j + 1) % n];
        return Overlap(BoxOf(p, q), BoxOf(r, t)) && internal::ArcsMeet(p, q, r, t);
    };
    std::set<std::uint32_t, decltype(below)> line(below);
    std::vector<decltype(line)::iterator> where(segments.size());
    // Whether the segment at an event of its own, at (u, v), meets the segment next to it on
    // either side, or, where the next ones also pass through (u, v), the first beyond them: an
    // edge that doubles back along its neighbour (a spike) lies on it, and would hide from the
    // sweep an edge that touches it there.
    const auto through = [&](std::uint32_t k, double u, double v) {
        const Segment& t = segments[k];
        if (u < t.u0 - kThrough || u > t.u1 + kThrough || v < std::min(t.v0, t.v1) - kThrough ||
            v > std::max(t.v0, t.v1) + kThrough)
            return false;
        const double du = t.u1 - t.u0, dv = t.v1 - t.v0;
        const double cross = du * (v - t.v0) - dv * (u - t.u0);
        return std::fabs(cross) <= kThrough * std::hypot(du, dv) + kThrough * kThrough;
    };
    const auto meetsThrough = [&](decltype(line)::iterator at, double u, double v) {
        for (auto under = at; under != line.begin();) {
            --under;
            if (meet(*under, *at))
                return true;
            if (!through(*under, u, v))
                break;
        }
        for (auto over = std::next(at); over != line.end(); ++over) {
            if (meet(*over, *at))
                return true;
            if (!through(*over, u, v))
                break;
        }
        return false;
    };
    for (std::size_t b = 0, e = 0; e < ends.size();) {
        if (b < begins.size() && segments[begins[b]].u0 <= leaves(ends[e])) {
            const std::uint32_t k = begins[b++];
            const auto at = line.insert(k).first;
            where[k] = at;
            if (meetsThrough(at, segments[k].u0, segments[k].v0))
                return true;
        } else {
            const std::uint32_t k = ends[e++];
            const auto at = where[k];
            const auto next = std::next(at);
            if (meetsThrough(at, segments[k].u1, segments[k].v1) ||
                (at != line.begin() && next != line.end() && meet(*std::prev(at), *next)))
                return true;
            line.erase(at);
        }
    }
    return false;
}

} // namespace

Vector internal::OnAuxiliarySphere(double f, const LatLon& p) {
    const double phi = p.lat * std::numbers::pi / 180, lambda = p.lon * std::numbers::pi / 180;
    const double beta = std::atan2((1 - f) * std::sin(phi), std::cos(phi));
    return {std::cos(beta) * std::cos(lambda), std::cos(beta) * std::sin(lambda), std::sin(beta)};
}

// C and D lie on either side of AB's great circle, A and B on either side of CD's, and the
// points where each arc meets the other's circle are the same point, not antipodes.
bool internal::ArcsMeet(const Vector& a, const Vector& b, const Vector& c, const Vector& d) {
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

// On the auxiliary sphere, in O(n log n): a vertex the ring comes back to touches itself there;
// otherwise the edges are swept in each of six gnomonic charts (centred on the axes' ends, where
// every great circle is a straight line), long edges cut into pieces first.
bool internal::EdgesCross(double f, const std::vector<LatLon>& ring) {
    std::vector<Vector> points;
    points.reserve(ring.size());
    for (const LatLon& p : ring) {
        const Vector v = OnAuxiliarySphere(f, p);
        if (points.empty() || !SameVertex(points.back(), v)) // a repeated vertex is no edge
            points.push_back(v);
    }
    while (points.size() > 1 && SameVertex(points.back(), points.front()))
        points.pop_back();
    const std::size_t n = points.size();
    if (n < 4)
        return false; // a triangle's edges are all neighbours
    {
        std::vector<std::uint32_t> order(n);
        for (std::uint32_t k = 0; k < n; ++k)
            order[k] = k;
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return points[a] < points[b]; });
        for (std::size_t k = 1; k < n; ++k)
            if (points[order[k]] == points[order[k - 1]])
                return true;
    }

    // The edges longer than kLongestPiece, in pieces of at most that along their great circles;
    // the others are taken whole.
    struct Piece {
        Vector a, b;
        std::size_t edge;
    };
    std::vector<Piece> pieces;
    std::vector<bool> cut(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector& a = points[i];
        const Vector& b = points[(i + 1) % n];
        const Vector normal = Cross(a, b);
        const double length = std::atan2(std::sqrt(Dot(normal, normal)), Dot(a, b));
        const auto count = static_cast<std::size_t>(std::ceil(length / kLongestPiece));
        if (count <= 1)
            continue;
        cut[i] = true;
        Vector from = a;
        for (std::size_t k = 1; k <= count; ++k) {
            const double t = length * static_cast<double>(k) / static_cast<double>(count);
            const double s = std::sin(length);
            const Vector to =
                k == count ? b : Combination(std::sin(length - t) / s, a, std::sin(t) / s, b);
            pieces.push_back({from, to, i});
            from = to;
        }
    }
    std::vector<Segment> segments;
    for (int axis = 0; axis < 3; ++axis)
        for (const double sign : {1.0, -1.0}) {
            const int across = (axis + 1) % 3, up = (axis + 2) % 3;
            segments.clear();
            const auto add = [&](const Vector& a, const Vector& b, std::size_t edge) {
                const double da = sign * a[axis], db = sign * b[axis];
                if (!(da > kChartReach && db > kChartReach))
                    return;
                Segment s{a[across] / da, a[up] / da, b[across] / db, b[up] / db, edge};
                if (s.u1 < s.u0 || (s.u1 == s.u0 && s.v1 < s.v0)) {
                    std::swap(s.u0, s.u1);
                    std::swap(s.v0, s.v1);
                }
                segments.push_back(s);
            };
            for (std::size_t i = 0; i < n; ++i)
                if (!cut[i])
                    add(points[i], points[(i + 1) % n], i);
            for (const Piece& p : pieces)
                add(p.a, p.b, p.edge);
            if (SweepFindsCrossing(segments, points))
                return true;
        }
    return false;
}

std::string TooFewVertices(std::size_t vertices) {
    return "A polygon needs at least three vertices; this one has " + std::to_string(vertices);
}

std::string TooFewDistinctVertices(std::size_t vertices, std::size_t distinct) {
    return "A polygon needs at least three distinct vertices; its " + std::to_string(vertices) +
           (distinct == 1 ? " are all one point"
                          : " are only " + std::to_string(distinct) + " points");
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
    // The points, each once: a pole at any longitude, a longitude and the same one a turn away.
    std::vector<LatLon> points;
    points.reserve(ring.size());
    for (const LatLon& p : ring) {
        double lon = std::fabs(p.lat) == 90 ? 0 : std::remainder(p.lon, 360.0);
        if (lon == -180)
            lon = 180;
        points.push_back({p.lat, lon});
    }
    const auto order = [](const LatLon& a, const LatLon& b) {
        return a.lat != b.lat ? a.lat < b.lat : a.lon < b.lon;
    };
    std::sort(points.begin(), points.end(), order);
    const auto distinct =
        static_cast<std::size_t>(std::unique(points.begin(), points.end(),
                                             [](const LatLon& a, const LatLon& b) {
                                                 return a.lat == b.lat && a.lon == b.lon;
                                             }) -
                                 points.begin());
    if (distinct < 3)
        throw CommandError(TooFewDistinctVertices(vertices.size(), distinct));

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
    return {ring.size(), perimeter, std::fabs(area), internal::EdgesCross(ellipsoid.f, ring)};
}

} // namespace geodesy

// The map's projection and what is drawn over it, no toolkit.
//
// The projection is plate carrée (equirectangular) with its standard parallel at the view's
// central latitude: a point at longitude λ and latitude φ lies (λ − λ0)·cos φ0 degrees of
// latitude east of the centre (λ0, φ0) and φ − φ0 north of it, scaled to pixels. Distances and
// shapes come out true along the central parallel and at the centre; north is up everywhere.
// Every parallel and meridian is a straight line, and the whole transformation is affine, so the
// shorelines are kept in degrees and moved and scaled as a whole. The cosine is taken at the
// central latitude held within ±80°, so the map never collapses near a pole.
#pragma once

#include "map/gshhg.h"

namespace worldmap {

// A point of the view, in pixels from its top left, y downwards.
struct ViewPoint {
    double x;
    double y;
};

class Projection {
public:
    // The latitude beyond which the cosine is held.
    static constexpr double kCosineLimit = 80;

    Projection() = default;
    // A view of width x height pixels centred on `centre`, `pixelsPerDegree` pixels to a degree
    // of latitude.
    Projection(LonLat centre, double pixelsPerDegree, double width, double height);

    LonLat centre() const { return centre_; }
    double pixelsPerDegree() const { return scale_; }
    double width() const { return width_; }
    double height() const { return height_; }
    // Pixels to a degree of longitude: pixelsPerDegree() · cos φ0.
    double pixelsPerDegreeOfLongitude() const { return xScale_; }

    // A point as it is drawn, its longitude taken as it is (no copy chosen).
    ViewPoint forward(LonLat point) const {
        return {width_ / 2 + (point.lon - centre_.lon) * xScale_,
                height_ / 2 - (point.lat - centre_.lat) * scale_};
    }
    // The point under a pixel; its longitude may lie beyond ±180 (see Wrapped).
    LonLat inverse(ViewPoint at) const {
        return {centre_.lon + (at.x - width_ / 2) / xScale_,
                centre_.lat - (at.y - height_ / 2) / scale_};
    }
    // The copy of a longitude nearest the centre: lon + k·360 within 180° of it.
    double nearestLongitude(double lon) const;

    // The same view zoomed by `factor` about a pixel, which keeps the point under it.
    Projection zoomedAbout(ViewPoint at, double factor) const;
    // The same view moved so that what was at `from` is at `to`.
    Projection panned(ViewPoint from, ViewPoint to) const;

    // The longitudes and latitudes the view shows (west and east unwrapped, south and north
    // held within ±90).
    double west() const { return inverse({0, 0}).lon; }
    double east() const { return inverse({width_, 0}).lon; }
    double north() const;
    double south() const;

private:
    LonLat centre_{0, 0};
    double scale_ = 1, xScale_ = 1, width_ = 360, height_ = 180;
};

// A longitude in -180 <= lon < 180.
double Wrapped(double lon);

} // namespace worldmap

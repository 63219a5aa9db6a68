#include "map/projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace worldmap {

Projection::Projection(LonLat centre, double pixelsPerDegree, double width, double height)
    : centre_{centre.lon, std::clamp(centre.lat, -90.0, 90.0)}, scale_(pixelsPerDegree),
      width_(width), height_(height) {
    const double standard = std::clamp(centre_.lat, -kCosineLimit, kCosineLimit);
    xScale_ = scale_ * std::cos(standard * std::numbers::pi / 180);
}

double Projection::nearestLongitude(double lon) const {
    return centre_.lon + std::remainder(lon - centre_.lon, 360.0);
}

double Projection::north() const {
    return std::min(90.0, inverse({0, 0}).lat);
}

double Projection::south() const {
    return std::max(-90.0, inverse({0, height_}).lat);
}

Projection Projection::zoomedAbout(ViewPoint at, double factor) const {
    const LonLat fixed = inverse(at);
    const double scale = scale_ * factor;
    // The latitude first: the new centre's cosine sets the scale of the longitudes.
    const double lat = fixed.lat + (at.y - height_ / 2) / scale;
    Projection zoomed({centre_.lon, lat}, scale, width_, height_);
    zoomed.centre_.lon = fixed.lon - (at.x - width_ / 2) / zoomed.xScale_;
    return zoomed;
}

Projection Projection::panned(ViewPoint from, ViewPoint to) const {
    const LonLat grabbed = inverse(from);
    const double lat = grabbed.lat + (to.y - height_ / 2) / scale_;
    Projection moved({centre_.lon, lat}, scale_, width_, height_);
    moved.centre_.lon = Wrapped(grabbed.lon - (to.x - width_ / 2) / moved.xScale_);
    return moved;
}

double Wrapped(double lon) {
    double wrapped = std::fmod(lon + 180.0, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    return wrapped - 180.0;
}

} // namespace worldmap

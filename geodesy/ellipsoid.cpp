#include "geodesy/ellipsoid.h"

#include <string>

namespace geodesy {

std::optional<Ellipsoid> FindEllipsoid(std::string_view text) {
    for (const Ellipsoid& e : kFixedEllipsoids)
        if (e.name == text)
            return e;
    return std::nullopt;
}

std::string NotAKnownEllipsoid(std::string_view text) {
    std::string message = "'";
    message += text;
    message += "' is not a known ellipsoid";
    return message;
}

} // namespace geodesy

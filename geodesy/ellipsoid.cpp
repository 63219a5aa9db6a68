/*
 * Finds catalogue ellipsoids by exact or blank-tolerant name, and derives flattening and
 * eccentricity. The lookups share one constant table; the derivations work in long double, and
 * each result goes through fp::Store.
 */
#include "geodesy/ellipsoid.h"

#include "geodesy/fpfault.h"
#include "geodesy/numbertext.h"
#include "geodesy/text.h"

#include <cmath>
#include <string>

namespace geodesy {

namespace {

// Whether two names are the same, each run of blanks (spaces, tabs) in either read as one blank
// and blanks before and after them ignored: "Airy 1849" is the catalogue's "Airy     1849".
bool SameName(std::string_view a, std::string_view b) {
    a = Trimmed(a);
    b = Trimmed(b);
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Both names must have a blank here: "WGS84" fails against "WGS 84" when '8' meets the
        // blank.
        if (IsBlank(a[i]) && IsBlank(b[j])) {
            while (i < a.size() && IsBlank(a[i]))
                ++i;
            while (j < b.size() && IsBlank(b[j]))
                ++j;
            continue;
        }
        if (a[i] != b[j])
            return false;
        ++i;
        ++j;
    }
    // Both must be used up, or "WGS 84" would match "WGS 84 (298.257223563)".
    return i == a.size() && j == b.size();
}

} // namespace

std::optional<Ellipsoid> FindEllipsoid(std::string_view text) {
    for (const CatalogueEntry& entry : kFixedEllipsoids)
        if (entry.name == text)
            return entry.ellipsoid;
    return std::nullopt;
}

const CatalogueEntry* MatchEllipsoid(std::string_view text) {
    for (const CatalogueEntry& entry : kFixedEllipsoids)
        if (SameName(entry.name, text))
            return &entry;
    return nullptr;
}

double FlatteningOf(double inverseFlattening) {
    return fp::Store(1.0L / inverseFlattening);
}

std::string NotAKnownEllipsoid(std::string_view text) {
    std::string message = "'";
    message += Echoed(text);
    message += "' is not a known ellipsoid";
    return message;
}

double SquaredEccentricity(double f) {
    const long double lf = f;
    // The long double lf keeps the product from being rounded to double before the subtraction.
    return fp::Store(2 * lf - lf * f);
}

Shape ShapeOf(const Ellipsoid& ellipsoid) {
    // The root is taken of e2 as already stored, so e agrees with the e2 returned beside it.
    const double e2 = SquaredEccentricity(ellipsoid.f);
    return {ellipsoid.a, ellipsoid.f, e2, fp::Store(std::sqrt(static_cast<long double>(e2)))};
}

} // namespace geodesy

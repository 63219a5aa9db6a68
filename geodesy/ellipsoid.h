// The reference ellipsoids of the selector.
//
// Each entry is defined by its semi-major axis a and inverse flattening 1/f; a is the double
// nearest to the decimal a, and f the double nearest to the exact quotient 1 / (1/f). For
// Clarke 1866 and Clarke 1880 that differs in the last bit from dividing 1 by the double 1/f,
// so f is written out as stored.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace geodesy {

// An ellipsoid as every computation takes it: its semi-major axis a (metres) and its flattening
// f. The computations form whatever else they need of it (e2, e, the second eccentricity) from
// these two, in their own order of steps.
struct Ellipsoid {
    double a;
    double f;
};

// An entry of the catalogue: the name shown in the selector and its ellipsoid.
struct CatalogueEntry {
    std::string_view name; // exactly as shown in the selector
    Ellipsoid ellipsoid;
};

// The twelve fixed ellipsoids, in the selector's order. The catalogue's "WGS 84" keeps its
// rounded 1/f of 298.26; "WGS 84 (298.257223563)" is the ellipsoid with its defining 1/f.
inline constexpr std::array<CatalogueEntry, 12> kFixedEllipsoids{{
    {"Hayford", {6378388, 0.003367003367003367}},
    {"WGS 84", {6378137, 0.003352779454167505}},
    {"WGS 72", {6378135, 0.003352779454167505}},
    {"Australian", {6378180, 0.003352891869237217}},
    {"Krasovsky", {6378245, 0.003352329869259135}},
    {"Clarke 1880", {6378249.1, 0.003407619437061269}},
    {"Clarke 1866", {6378206.4, 0.0033900603430741067}},
    {"Airy     1849", {6377563.4, 0.0033409060537217695}},
    {"Everest 1830", {6377276.3, 0.003324468085106383}},
    {"Bessel 1841", {6377397.2, 0.003342804613070366}},
    {"GRS 80", {6378137, 0.003352810681182319}},
    {"WGS 84 (298.257223563)", {6378137, 0.003352810664747481}},
}};

// The last entry: an ellipsoid given by its a and 1/f fields.
inline constexpr std::string_view kOtherEllipsoid = "Other Ellipsoid";

// The selector's thirteen names, in order: the fixed ellipsoids, then "Other Ellipsoid".
inline constexpr std::array<std::string_view, kFixedEllipsoids.size() + 1> EllipsoidCatalogue = [] {
    std::array<std::string_view, kFixedEllipsoids.size() + 1> names{};
    for (std::size_t i = 0; i < kFixedEllipsoids.size(); ++i)
        names[i] = kFixedEllipsoids[i].name;
    names.back() = kOtherEllipsoid;
    return names;
}();

// The fixed ellipsoid whose name equals the text character by character (no trimming, no case
// folding); none for "Other Ellipsoid" or any other text.
std::optional<Ellipsoid> FindEllipsoid(std::string_view text);

// The catalogue entry a typed name stands for: each run of blanks (spaces, tabs) read as one
// blank and blanks around the name ignored ("Airy 1849" is "Airy     1849"), letters as written
// (no case folding). None for "Other Ellipsoid" or any other text.
const CatalogueEntry* MatchEllipsoid(std::string_view text);

// The flattening of an ellipsoid given by its inverse flattening ("Other Ellipsoid"):
// f = 1 / (1/f), divided in 80 bits and stored. A 1/f of zero divides by zero (CommandError).
double FlatteningOf(double inverseFlattening);

// The message for a selector text that names no ellipsoid.
std::string NotAKnownEllipsoid(std::string_view text);

// The shape of an ellipsoid as the projections use it: the semi-major axis a (metres), the
// flattening f, the first eccentricity squared e2 = 2f - f^2 and the first eccentricity
// e = sqrt(e2), each stored as a double in that order.
struct Shape {
    double a;
    double f;
    double e2;
    double e;
};

// e2 = 2f - f^2, evaluated in 80 bits and stored. Throws CommandError on overflow (|f| beyond
// about 1e154 after a tiny 1/f).
double SquaredEccentricity(double f);

// The whole shape: e2, then e. e2 < 0 (f < 0 or f > 2) makes the square root an invalid
// operation, which throws CommandError. A command that forms it before reading its angles
// reports an unusable ellipsoid first; the projections form it again from the Ellipsoid.
Shape ShapeOf(const Ellipsoid& ellipsoid);

} // namespace geodesy

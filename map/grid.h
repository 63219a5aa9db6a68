// What the map draws over the land besides the points: the graticule with its degree labels,
// and the UTM grid zones with their MGRS latitude bands. No toolkit here.
#pragma once

#include <string>
#include <vector>

namespace worldmap {

// A UTM grid zone within one MGRS latitude band: its longitudes and latitudes, its zone number
// and its band letter.
struct GridZone {
    double west, east, south, north;
    int zone;
    char band;
};

// The MGRS latitude bands from 80°S: C to X without I and O, 8° each but X, which runs from
// 72°N to 84°N.
inline constexpr const char* kBandLetters = "CDEFGHJKLMNPQRSTUVWX";

// Every UTM grid zone of every band, west to east, south to north: 6° zones from 180°W, with
// Norway's exception (band V: 31V ends and 32V begins at 3°E) and Svalbard's (band X: 31X to
// 9°E, 33X 9° to 21°E, 35X 21° to 33°E, 37X 33° to 42°E; no 32X, 34X or 36X).
std::vector<GridZone> UtmGridZones();

// The spacing of the graticule's lines for a scale, in degrees: the smallest of 1′, 2′, 5′,
// 10′, 15′, 30′, 1°, 2°, 5°, 10°, 15°, 30°, 45°, 90° that puts them at least `minPixels` apart.
double GraticuleStep(double pixelsPerDegree, double minPixels);

// A graticule line's label: the whole degrees and, for a step below a degree, the minutes, with
// the hemisphere ("35°N", "51°30′E", "0°", "180°"). The longitude may be given unwrapped.
std::string GraticuleLabel(double degrees, bool latitude);

// A point as the map labels it, to the whole second: "35°40′37″N 51°22′49″E".
std::string PositionText(double lat, double lon);

} // namespace worldmap

// Internal to map/: what the map's tests ask of the shoreline files beyond gshhg.h.
#pragma once

#include "map/gshhg.h"

namespace worldmap::internal {

// Whether a point is on land (in the rings of its bin; lakes are not land, their islands are).
bool IsLand(const ShoreFile& shores, LonLat point);

} // namespace worldmap::internal

// Internal to geodesy/: what the datum tests ask of datum.cpp beyond its public interface
// (datum.h).
#pragma once

#include "geodesy/datum.h"

#include <string>
#include <string_view>
#include <vector>

namespace geodesy::internal {

// Every folder PROJ looks in for grids, in order (GridFolder among them).
std::vector<std::string> GridSearchPath();

// DescribeSystem, failing with NotAGeographicSystem for a projected or geocentric system.
SystemInfo RequireGeographic(std::string_view text);

} // namespace geodesy::internal

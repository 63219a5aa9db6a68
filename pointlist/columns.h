// Which fields of a row hold a command's inputs: found by header name, given by the user, or
// taken in order; and a whole row of fields through a RowConverter.
#pragma once

#include "pointlist/convert.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pointlist {

// The column names a header may use for an input (case-insensitive): lat, latitude, phi; lon,
// long, longitude, lan; x, easting; y, northing; zone. The azimuth's points add 1 or 2 (lat1,
// longitude2, ...).
bool isKnownColumnName(std::string_view name);

// Whether a line's fields are a header: one of them, trimmed, is a known column name.
bool looksLikeHeader(const std::vector<std::string>& fields);

// The fields that hold a command's inputs (inputRoles, then the zone for utm-inverse when the
// converter needs it), 0-based. A latitude and longitude may share one field ("35.5 51.2", read
// with SplitCoordinate): then `pairs` is set and `index` holds one field per point.
struct Columns {
    std::vector<std::size_t> index;
    bool pairs = false;
    std::size_t width = 0; // the header's number of fields, 0 without a header
};

// The columns for a converter. `given` is the user's list ("lat,lon", "3,4", "position"), each
// entry a 1-based field number or a header name, for every input or one per latitude/longitude
// pair; empty to find them in the header by name, or without a header to take the first fields
// in order. Throws std::invalid_argument with a one-line message when they cannot be found.
Columns findColumns(const RowConverter& converter, const std::vector<std::string>* header,
                    std::string_view given);

// One row's fields through the converter. A missing field or a pair that is not two angles fails
// the row like a bad number would.
RowResult convertFields(const RowConverter& converter, const Columns& columns,
                        const std::vector<std::string>& fields);

} // namespace pointlist

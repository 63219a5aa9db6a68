#include "pointlist/geographic.h"

#include "geodesy/angletext.h"
#include "geodesy/fpfault.h"
#include "geodesy/numbertext.h"
#include "pointlist/table.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace pointlist {
namespace {

// The index of the latitude of the first latitude/longitude pair among values: "lat" with "lon",
// "lat1" with "lon1", and so on.
std::optional<std::pair<std::size_t, std::size_t>>
firstPair(const std::vector<const commands::Value*>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const commands::Value* v = values[i];
        if (v->kind != commands::Kind::Angle || !v->name.starts_with("lat"))
            continue;
        const std::string lon = "lon" + std::string(v->name.substr(3));
        for (std::size_t j = 0; j < values.size(); ++j)
            if (values[j]->kind == commands::Kind::Angle && values[j]->name == lon)
                return std::pair{i, j};
    }
    return std::nullopt;
}

std::optional<double> readAngle(const geodesy::AngleParts& parts, std::string_view separator) {
    try {
        const long double degrees =
            geodesy::ReadDms(parts.texts[0], parts.texts[1], parts.texts[2], separator);
        if (!std::isfinite(static_cast<double>(degrees)))
            return std::nullopt;
        return static_cast<double>(degrees);
    } catch (const geodesy::CommandError&) {
        return std::nullopt;
    }
}

std::optional<double> readAngle(std::string_view text, std::string_view separator) {
    try {
        const long double degrees = readAngleText(text, separator);
        if (!std::isfinite(static_cast<double>(degrees)))
            return std::nullopt;
        return static_cast<double>(degrees);
    } catch (const geodesy::CommandError&) {
        return std::nullopt;
    }
}

} // namespace

RowPoints::RowPoints(const RowConverter& converter, const Layout& layout) : layout_(layout) {
    const auto& results = converter.results();
    if (const auto pair = firstPair(results)) {
        found_ = fromResults_ = true;
        // Counted back from the line's end: the results, then "error" and "note".
        lat_ = results.size() + 2 - pair->first;
        lon_ = results.size() + 2 - pair->second;
        return;
    }
    const auto pair = firstPair(converter.columns());
    if (!pair)
        return;
    const std::vector<std::size_t>& index = layout.columns.index;
    pair_ = layout.columns.pairs;
    if (pair_) {
        // One field per point, holding both of its angles.
        if (pair->first / 2 >= index.size())
            return;
        lat_ = lon_ = index[pair->first / 2];
    } else {
        if (pair->first >= index.size() || pair->second >= index.size())
            return;
        lat_ = index[pair->first];
        lon_ = index[pair->second];
    }
    found_ = lat_ != kNoColumn && lon_ != kNoColumn;
}

void RowPoints::append(const Chunk& chunk, std::vector<RowPoint>& points) const {
    if (!found_)
        return;
    std::vector<std::string> fields;
    auto failure = chunk.failures.begin();
    auto note = chunk.noted.begin();
    for (std::size_t k = 0; k < chunk.outEnds.size(); ++k) {
        const auto index = static_cast<std::uint32_t>(k);
        while (failure != chunk.failures.end() && *failure < index)
            ++failure;
        while (note != chunk.noted.end() && *note < index)
            ++note;
        const std::size_t line = chunk.firstLine - 1 + k;
        if ((failure != chunk.failures.end() && *failure == index) ||
            line + 1 == layout_.headerLine)
            continue;
        std::string_view text = chunk.outLine(k);
        if (text.ends_with('\r'))
            text.remove_suffix(1);
        if (carriesNoRow(text) || !splitFields(text, layout_.delimiter, fields))
            continue;
        std::optional<double> lat, lon;
        const std::string_view separator = layout_.decimals.separator();
        if (fromResults_) {
            if (fields.size() < std::max(lat_, lon_))
                continue;
            lat = readAngle(fields[fields.size() - lat_], separator);
            lon = readAngle(fields[fields.size() - lon_], separator);
        } else if (pair_) {
            if (lat_ >= fields.size())
                continue;
            if (const auto both = splitCoordinate(fields[lat_], separator)) {
                lat = readAngle(both->lat, separator);
                lon = readAngle(both->lon, separator);
            }
        } else {
            if (std::max(lat_, lon_) >= fields.size())
                continue;
            lat = readAngle(fields[lat_], separator);
            lon = readAngle(fields[lon_], separator);
        }
        if (!lat || !lon || std::fabs(*lat) > 90 || !std::isfinite(*lon))
            continue;
        points.push_back({*lat, *lon, line, note != chunk.noted.end() && *note == index});
    }
}

} // namespace pointlist

// The systems of PROJ's database, read once and searched in memory (datum.h, FindSystems).
#include "geodesy/datum.h"
#include "geodesy/projaccess.h"
#include "geodesy/projlibrary.h"
#include "geodesy/text.h"

#include <algorithm>
#include <charconv>
#include <mutex>

namespace geodesy {
namespace {

// An entry and the lower-case text a query is matched against.
struct Indexed {
    SystemEntry entry;
    std::string haystack; // "osgb36 / british national grid (epsg:27700)"
    std::string code;     // "27700"
    bool epsg = false;
    long number = -1; // the code as a number, for the order; -1 when it is not one
};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

Indexed Index(SystemEntry entry, std::string_view authority, std::string_view code) {
    Indexed i;
    i.entry = std::move(entry);
    i.haystack = Lowered(DisplayText(i.entry));
    i.code = std::string(code);
    i.epsg = authority == "EPSG";
    long number = 0;
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), number);
    if (error == std::errc() && end == code.data() + code.size())
        i.number = number;
    return i;
}

SystemKind KindOf(PJ_TYPE type) {
    switch (type) {
    case PJ_TYPE_PROJECTED_CRS:
        return SystemKind::Projected;
    case PJ_TYPE_GEOCENTRIC_CRS:
        return SystemKind::Geocentric;
    default:
        return SystemKind::Geographic;
    }
}

// The common systems, then the database's other systems, EPSG's first.
std::vector<Indexed> ReadSystems() {
    std::vector<Indexed> systems;
    for (const GeographicSystem& common : kCommonGeographicSystems) {
        SystemEntry e;
        e.name = std::string(common.name);
        e.code = "EPSG:" + std::to_string(common.epsg);
        e.common = true;
        systems.push_back(Index(std::move(e), "EPSG", std::to_string(common.epsg)));
    }
    const std::size_t commonCount = systems.size();

    PJ_CONTEXT* ctx = Proj().proj_context_create();
    if (ctx == nullptr)
        return systems;
    KeepToDataFolders(Proj(), ctx);
    PJ_TYPE types[] = {PJ_TYPE_GEOGRAPHIC_2D_CRS, PJ_TYPE_GEOGRAPHIC_3D_CRS, PJ_TYPE_PROJECTED_CRS,
                       PJ_TYPE_COMPOUND_CRS, PJ_TYPE_GEOCENTRIC_CRS};
    PROJ_CRS_LIST_PARAMETERS* parameters = Proj().proj_get_crs_list_parameters_create();
    int count = 0;
    PROJ_CRS_INFO** list = nullptr;
    if (parameters != nullptr) {
        parameters->types = types;
        parameters->typesCount = std::size(types);
        parameters->allow_deprecated = 0;
        list = Proj().proj_get_crs_info_list_from_database(ctx, nullptr, parameters, &count);
        Proj().proj_get_crs_list_parameters_destroy(parameters);
    }
    for (int k = 0; list != nullptr && k < count; ++k) {
        const PROJ_CRS_INFO& info = *list[k];
        if (info.auth_name == nullptr || info.code == nullptr || info.name == nullptr)
            continue;
        const std::string code = std::string(info.auth_name) + ":" + info.code;
        // A common system is listed once, under its common name, with the database's area.
        const auto common =
            std::find_if(systems.begin(), systems.begin() + static_cast<long>(commonCount),
                         [&](const Indexed& i) { return i.entry.code == code; });
        const std::string area = info.area_name != nullptr ? info.area_name : "";
        if (common != systems.begin() + static_cast<long>(commonCount)) {
            common->entry.area = area;
            continue;
        }
        SystemEntry e;
        e.name = info.name;
        e.code = code;
        e.kind = KindOf(info.type);
        e.compound = info.type == PJ_TYPE_COMPOUND_CRS;
        e.hasHeight = info.type == PJ_TYPE_GEOGRAPHIC_3D_CRS || e.compound ||
                      info.type == PJ_TYPE_GEOCENTRIC_CRS;
        e.area = area;
        systems.push_back(Index(std::move(e), info.auth_name, info.code));
    }
    if (list != nullptr)
        Proj().proj_crs_info_list_destroy(list);
    Proj().proj_context_destroy(ctx);
    // The database's systems: EPSG's first, each authority's by code.
    std::stable_sort(systems.begin() + static_cast<long>(commonCount), systems.end(),
                     [](const Indexed& a, const Indexed& b) {
                         if (a.epsg != b.epsg)
                             return a.epsg;
                         return a.number < b.number;
                     });
    return systems;
}

const std::vector<Indexed>& Systems() {
    // Read by the first caller; a failure to load PROJ leaves it for the next.
    static const std::vector<Indexed> systems = ReadSystems();
    return systems;
}

// The words of a query, lower case.
std::vector<std::string> Words(std::string_view query) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < query.size()) {
        const std::size_t end = std::min(query.find_first_of(" \t", start), query.size());
        if (end > start)
            words.push_back(Lowered(query.substr(start, end - start)));
        start = end + 1;
    }
    return words;
}

} // namespace

std::string DisplayText(const SystemEntry& entry) {
    return entry.name + " (" + entry.code + ")";
}

void LoadSystems() {
    Systems();
}

std::vector<SystemEntry> FindSystems(std::string_view query, std::size_t limit) {
    const std::vector<Indexed>& systems = Systems();
    const std::vector<std::string> words = Words(query);
    const std::string whole =
        Lowered(query.substr(std::min(query.find_first_not_of(" \t"), query.size())));
    const std::string trimmed(Trimmed(whole));
    // The query as a code: "27700", "epsg:27700".
    const std::string_view asCode =
        trimmed.starts_with("epsg:") ? std::string_view(trimmed).substr(5) : trimmed;

    // Tiers: 0 common, 1 EPSG, 2 others; within each, 0 code equal, 1 name beginning with the
    // query, 2 the rest.
    std::vector<std::pair<int, const Indexed*>> found;
    for (const Indexed& i : systems) {
        if (words.empty()) {
            if (i.entry.common)
                found.emplace_back(0, &i);
            continue;
        }
        if (!std::all_of(words.begin(), words.end(), [&](const std::string& word) {
                return i.haystack.find(word) != std::string::npos;
            }))
            continue;
        const int tier = i.entry.common ? 0 : i.epsg ? 1 : 2;
        const int within = i.code == asCode && (i.epsg || !trimmed.starts_with("epsg:")) ? 0
                           : i.haystack.starts_with(trimmed)                             ? 1
                                                                                         : 2;
        found.emplace_back(tier * 3 + within, &i);
    }
    // Then the shorter names first (a system before the compound systems built on it), then by
    // code.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.first / 3 == 0)
            return false; // the common systems in their own order
        return a.second->entry.name.size() < b.second->entry.name.size();
    });
    std::vector<SystemEntry> entries;
    for (const auto& [rank, i] : found) {
        if (entries.size() >= limit)
            break;
        entries.push_back(i->entry);
    }
    return entries;
}

} // namespace geodesy

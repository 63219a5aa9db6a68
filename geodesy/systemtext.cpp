#include "geodesy/systemtext.h"

#include "geodesy/fpfault.h"
#include "geodesy/numbertext.h"
#include "geodesy/projaccess.h"
#include "geodesy/projlibrary.h"
#include "geodesy/text.h"

#include <algorithm>
#include <memory>

namespace geodesy {
namespace {

// The deepest nesting of brackets outside quoted strings, strings read as PROJJSON reads them
// (a backslash escapes the next character) or as WKT reads them (a quote doubled is a quote,
// which the same count gives), whichever is deeper: neither reading hides brackets from it.
int DepthOf(std::string_view text, bool escapes) {
    int depth = 0, deepest = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (escapes && c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[' || c == '(' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == ')' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

struct PjFree {
    void operator()(PJ* p) const noexcept { Proj().proj_destroy(p); }
};
using Pj = std::unique_ptr<PJ, PjFree>;

void Silent(void*, int, const char*) {}

// Has PROJ look up every file an object names, as a reader of it would open them: the
// operation of a bound system (made, which opens its grids), the parts of a compound one, the
// steps of a chain, the grids each operation uses.
void LookUpFiles(PJ_CONTEXT* ctx, const PJ* object, int depth) {
    if (object == nullptr || depth > kMostSystemDepth)
        return;
    const ProjFunctions& proj = Proj();
    switch (proj.proj_get_type(object)) {
    case PJ_TYPE_BOUND_CRS: {
        const Pj operation(proj.proj_crs_get_coordoperation(ctx, object));
        LookUpFiles(ctx, operation.get(), depth + 1);
        const Pj base(proj.proj_get_source_crs(ctx, object));
        LookUpFiles(ctx, base.get(), depth + 1);
        break;
    }
    case PJ_TYPE_COMPOUND_CRS:
        for (int i = 0; i < 2; ++i) {
            const Pj part(proj.proj_crs_get_sub_crs(ctx, object, i));
            LookUpFiles(ctx, part.get(), depth + 1);
        }
        break;
    case PJ_TYPE_CONCATENATED_OPERATION: {
        const int steps = proj.proj_concatoperation_get_step_count(ctx, object);
        for (int i = 0; i < steps; ++i) {
            const Pj step(proj.proj_concatoperation_get_step(ctx, object, i));
            LookUpFiles(ctx, step.get(), depth + 1);
        }
        [[fallthrough]];
    }
    case PJ_TYPE_CONVERSION:
    case PJ_TYPE_TRANSFORMATION:
    case PJ_TYPE_OTHER_COORDINATE_OPERATION: {
        const int grids = proj.proj_coordoperation_get_grid_used_count(ctx, object);
        for (int i = 0; i < grids; ++i)
            proj.proj_coordoperation_get_grid_used(ctx, object, i, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr, nullptr);
        break;
    }
    default:
        break;
    }
}

} // namespace

void CheckSystemText(std::string_view text) {
    if (text.size() > kMostSystemText)
        throw CommandError("The coordinate system's text is longer than " +
                           std::to_string(kMostSystemText) +
                           " bytes, the most read (real ones take under 50000)");
    if (std::max(DepthOf(text, true), DepthOf(text, false)) > kMostSystemDepth)
        throw CommandError("The coordinate system's text nests brackets more than " +
                           std::to_string(kMostSystemDepth) +
                           " deep, the most read (real ones nest at most 10)");
}

std::optional<std::string> SystemTextFault(std::string_view text) {
    try {
        CheckSystemText(text);
    } catch (const CommandError& e) {
        return e.message();
    }
    const std::string_view trimmed = Trimmed(text, IsSpace);
    // A reader may take a text naming a file for the file's name ("/etc/shadow" is no system).
    if (trimmed.starts_with('/') || trimmed.starts_with("./") || trimmed.starts_with("../") ||
        trimmed.starts_with('~'))
        return "The coordinate system's text '" + Echoed(trimmed) +
               "' names a file, which is not read";

    // Only a definition names files (WKT, PROJJSON, a PROJ string): a name or a code ("WGS 84",
    // "EPSG:4326", "undefined") is looked up in the database, which a search by name would
    // take a tenth of a second to do here.
    if (trimmed.find_first_of("[({=") == std::string_view::npos)
        return std::nullopt;
    const fp::KeepFlags quiet; // the faults PROJ raises on the way are dropped
    const ProjFunctions& proj = Proj();
    // One context for the thread, its database kept open for the next text.
    struct ContextFree {
        void operator()(PJ_CONTEXT* c) const noexcept { Proj().proj_context_destroy(c); }
    };
    thread_local const std::unique_ptr<PJ_CONTEXT, ContextFree> ctx = [&] {
        std::unique_ptr<PJ_CONTEXT, ContextFree> made(proj.proj_context_create());
        if (made) {
            KeepToDataFolders(proj, made.get());
            proj.proj_log_func(made.get(), nullptr, Silent);
        }
        return made;
    }();
    if (!ctx)
        return std::nullopt;
    TakeRefusedFile();
    std::string input(trimmed);
    const Pj object(proj.proj_create(ctx.get(), input.c_str()));
    LookUpFiles(ctx.get(), object.get(), 0);
    // A PROJ string is also read as a system, as a reader adds "+type=crs" to it.
    if ((input.starts_with('+') || input.starts_with("proj=")) &&
        input.find("type=crs") == std::string::npos) {
        const Pj system(proj.proj_create(ctx.get(), (input + " +type=crs").c_str()));
        LookUpFiles(ctx.get(), system.get(), 0);
    }
    return TakeRefusedFile();
}

} // namespace geodesy

#include "geodesy/projlibrary.h"

#include "geodesy/fpfault.h"
#include "geodesy/projaccess.h"

#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace geodesy {
namespace {

ProjFunctions Load() {
    // The library the program was built against, by its soname (TERRAVUE_PROJ_LIBRARY).
    void* library = dlopen(TERRAVUE_PROJ_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        throw CommandError(std::string("PROJ's library ") + TERRAVUE_PROJ_LIBRARY +
                           " could not be loaded: " + dlerror());
    ProjFunctions f;
    const auto find = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (function == nullptr)
            throw CommandError(std::string("PROJ's library ") + TERRAVUE_PROJ_LIBRARY + " has no " +
                               name);
    };
#define TERRAVUE_PROJ_FIND(name) find(f.name, #name);
    TERRAVUE_PROJ_FUNCTIONS(TERRAVUE_PROJ_FIND)
#undef TERRAVUE_PROJ_FIND
    return f;
}

} // namespace

const ProjFunctions& Proj() {
    static const ProjFunctions functions = [] {
        ProjFunctions f = Load();
        KeepToDataFolders(f, nullptr);
        return f;
    }();
    return functions;
}

} // namespace geodesy

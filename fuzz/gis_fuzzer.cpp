// libFuzzer target: any bytes as a GIS file through the reading path terravue-convert and the
// Point List take: the first byte chooses the file's extension (GeoJSON, KML, GeoPackage,
// FlatGeobuf, GML, VRT, Esri JSON, Shapefile's .prj beside an empty .shp), the rest is the file.
// It is checked before GDAL opens it (gis/inputcheck.h: its systems' texts, its sources), then,
// where it passes, read through GDAL as a list to its end. A refusal is a std::runtime_error;
// anything else that escapes, a crash or a sanitizer's report is a fault. GDAL's messages are
// kept from standard error.
#include "gis/featurelist.h"
#include "gis/inputcheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kExtensions[] = {"geojson", "kml", "gpkg", "fgb",
                                       "gml",     "vrt", "json", "prj"};

// The folder the inputs are written in, gone when the run ends.
const std::filesystem::path& Folder() {
    struct Made {
        std::filesystem::path path;
        ~Made() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Made folder = [] {
        std::string name = (std::filesystem::temp_directory_path() / "gis-fuzzer-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr)
            std::abort();
        return Made{name};
    }();
    return folder.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string extension = kExtensions[data[0] % std::size(kExtensions)];
    const std::filesystem::path file = Folder() / ("input." + extension);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    std::filesystem::path input = file;
    if (extension == "prj") {
        input = Folder() / "input.shp";
        std::ofstream(input, std::ios::binary).put('\0');
    }
    try {
        gis::CheckInput(input.string());
        if (std::unique_ptr<gis::FeatureList> list = gis::FeatureList::Open(input.string(), {})) {
            char buffer[4096];
            while (std::fread(buffer, 1, sizeof buffer, list->file()) > 0) {
            }
        }
    } catch (const std::runtime_error&) {
        // refused, or GDAL's word on it
    }
    std::filesystem::remove(file);
    std::filesystem::remove(input);
    return 0;
}

// A GeoPackage's spatial index as it is packed from the features' boxes, and as SQLite fills it
// from the table when there are more boxes than are kept: both the index SQLite's own check
// (rtreecheck) finds sound, holding every feature with a point, finding by GDAL's spatial filter
// the points each window holds.
#include "gis/gdallibrary.h"
#include "gis/geopackageindex.h"
#include "gis/geopackagerows.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What ogrinfo prints for a query on a file.
std::string Query(const fs::path& file, const std::string& options) {
    const fs::path out = file.parent_path() / "out.txt";
    const std::string line =
        "ogrinfo -ro " + options + " '" + file.string() + "' >'" + out.string() + "' 2>&1";
    const int status = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << line;
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(GeoPackageIndex, PackedOrFilledFromTheTable) {
    const fs::path dir =
        fs::temp_directory_path() / ("terravue-geopackageindex-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const gis::GdalFunctions& gdal = gis::Gdal();

    // 300 points spread over the world, every tenth without a geometry.
    std::vector<std::pair<double, double>> points; // longitude, latitude
    for (int k = 0; k < 300; ++k)
        points.emplace_back(std::fmod(k * 0.5698402909980532, 1.0) * 358 - 179,
                            std::fmod(k * 0.7548776662466927, 1.0) * 160 - 80);
    // The limit of boxes kept: above the count (packed), below it (filled from the table).
    for (const std::size_t most : {std::size_t{1000}, std::size_t{100}}) {
        SCOPED_TRACE(most);
        const fs::path file = dir / ("index" + std::to_string(most) + ".gpkg");
        GDALDatasetH dataset = gdal.GDALCreate(gdal.GDALGetDriverByName("GPKG"), file.c_str(), 0, 0,
                                               0, GDT_Unknown, nullptr);
        ASSERT_NE(dataset, nullptr);
        OGRSpatialReferenceH system = gdal.OSRNewSpatialReference(nullptr);
        gdal.OSRSetFromUserInput(system, "EPSG:4326");
        gdal.OSRSetAxisMappingStrategy(system, OAMS_TRADITIONAL_GIS_ORDER);
        std::string noIndex = "SPATIAL_INDEX=NO";
        char* options[] = {noIndex.data(), nullptr};
        OGRLayerH layer = gdal.GDALDatasetCreateLayer(dataset, "points", system, wkbPoint, options);
        gdal.OSRRelease(system);
        ASSERT_NE(layer, nullptr);
        {
            gis::GeoPackageIndex index(gdal, dataset, layer, most);
            gis::GeoPackageRows rows(gdal, dataset, layer, gis::GeoPackageRows::Shape::Point, {});
            for (std::size_t k = 0; k < points.size(); ++k) {
                const auto [lon, lat] = points[k];
                const double xy[] = {lon, lat};
                if (k % 10 == 9) {
                    rows.add({}, OGREnvelope(), {});
                    continue;
                }
                OGREnvelope box;
                box.MinX = box.MaxX = lon;
                box.MinY = box.MaxY = lat;
                index.add(rows.add(xy, box, {}), box);
            }
            rows.finish();
            index.finish();
        }
        gdal.GDALClose(dataset);

        EXPECT_NE(
            Query(file, "-sql \"SELECT rtreecheck('rtree_points_geom')\"").find("(String) = ok"),
            std::string::npos);
        EXPECT_NE(Query(file, "-sql \"SELECT count(*) AS n FROM rtree_points_geom\"")
                      .find("n (Integer) = 270"),
                  std::string::npos);
        struct Window {
            double west, south, east, north;
        };
        for (const Window& w : {Window{-10, 30, 40, 60}, Window{100, -45, 180, 0}}) {
            int inside = 0;
            for (std::size_t k = 0; k < points.size(); ++k)
                inside += k % 10 != 9 && points[k].first >= w.west && points[k].first <= w.east &&
                          points[k].second >= w.south && points[k].second <= w.north;
            std::ostringstream spat;
            spat << "-so -al -spat " << w.west << ' ' << w.south << ' ' << w.east << ' ' << w.north;
            EXPECT_NE(
                Query(file, spat.str()).find("Feature Count: " + std::to_string(inside) + "\n"),
                std::string::npos)
                << spat.str();
        }
    }
    fs::remove_all(dir);
}

} // namespace

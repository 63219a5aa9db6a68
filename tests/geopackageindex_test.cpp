// A GeoPackage's spatial index as each of its builders leaves it: GDAL's own, made from the table
// once the rows are in (in bulk from GDAL 3.8 on), and the stand-in packed here for an older
// GDAL, with its fallback that has SQLite fill the index from the table; the rows written
// straight into the table (GeoPackageRows) or through GDAL; points, points with a height, lines.
// Each file is held to the copy ogr2ogr makes of it, GDAL writing every feature and its index
// itself: the same tables and triggers, the same gpkg_extensions rows, the same box for every
// feature in the index, which SQLite's rtreecheck finds sound and GDAL's spatial filter searches.
// Then GDAL edits, adds and deletes features (its C API, as any program would) and the index
// still agrees: with the table, with a fresh copy's, with the features each window holds; and
// GDAL's validate_gpkg.py passes.
#include "programfolder.h"

#include "gis/gdallibrary.h"
#include "gis/geopackageindex.h"
#include "gis/geopackagerows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Builder = gis::GeoPackageIndex::Builder;
using Shape = gis::GeoPackageRows::Shape;

// A feature's geometry: its points, x, y (and z for PointZ), longitude first.
using Coordinates = std::vector<double>;

OGREnvelope BoxOf(const Coordinates& c, Shape shape) {
    const std::size_t step = shape == Shape::PointZ ? 3 : 2;
    OGREnvelope box;
    box.MinX = box.MinY = INFINITY;
    box.MaxX = box.MaxY = -INFINITY;
    for (std::size_t k = 0; k + 1 < c.size(); k += step) {
        box.MinX = std::min(box.MinX, c[k]);
        box.MaxX = std::max(box.MaxX, c[k]);
        box.MinY = std::min(box.MinY, c[k + 1]);
        box.MaxY = std::max(box.MaxY, c[k + 1]);
    }
    return box;
}

OGRGeometryH GeometryOf(const Coordinates& c, Shape shape) {
    if (shape == Shape::Line) {
        OGRGeometryH line = OGR_G_CreateGeometry(wkbLineString);
        for (std::size_t k = 0; k + 1 < c.size(); k += 2)
            OGR_G_AddPoint_2D(line, c[k], c[k + 1]);
        return line;
    }
    OGRGeometryH point = OGR_G_CreateGeometry(shape == Shape::PointZ ? wkbPoint25D : wkbPoint);
    if (shape == Shape::PointZ)
        OGR_G_SetPoint(point, 0, c[0], c[1], c[2]);
    else
        OGR_G_SetPoint_2D(point, 0, c[0], c[1]);
    return point;
}

// The geometry of the k-th feature: a point spread over the world (with a height), or a short
// line of three points beside it.
Coordinates Feature(std::size_t k, Shape shape, double shift = 0) {
    const double x = std::fmod(k * 0.5698402909980532 + shift, 1.0) * 350 - 175;
    const double y = std::fmod(k * 0.7548776662466927 + shift, 1.0) * 160 - 80;
    switch (shape) {
    case Shape::Point:
        return {x, y};
    case Shape::PointZ:
        return {x, y, 10.0 * static_cast<double>(k)};
    case Shape::Line:
        break;
    }
    return {x, y, x + 0.7, y - 0.3, x + 1.9, y + 0.4};
}

// The rows a query gives, each a line of its values.
std::vector<std::string> Rows(GDALDatasetH dataset, const std::string& query) {
    std::vector<std::string> rows;
    OGRLayerH result = GDALDatasetExecuteSQL(dataset, query.c_str(), nullptr, nullptr);
    EXPECT_NE(result, nullptr) << query;
    if (result == nullptr)
        return rows;
    while (OGRFeatureH row = OGR_L_GetNextFeature(result)) {
        std::string line;
        for (int k = 0; k < OGR_F_GetFieldCount(row); ++k)
            line += std::string(k == 0 ? "" : "|") +
                    (OGR_F_IsFieldSetAndNotNull(row, k) ? OGR_F_GetFieldAsString(row, k) : "NULL");
        rows.push_back(line);
        OGR_F_Destroy(row);
    }
    GDALDatasetReleaseResultSet(dataset, result);
    return rows;
}

GDALDatasetH Open(const fs::path& file, bool update = false) {
    GDALDatasetH dataset = GDALOpenEx(file.c_str(), GDAL_OF_VECTOR | (update ? GDAL_OF_UPDATE : 0),
                                      nullptr, nullptr, nullptr);
    EXPECT_NE(dataset, nullptr) << file;
    return dataset;
}

struct Window {
    double west, south, east, north;
};
constexpr Window kWindows[] = {
    {-10, 30, 40, 60}, {100, -45, 180, 0}, {-179, -80, 179, 80}, {10, 10, 20, 15}};

// The ids of the features GDAL's spatial filter finds in a window.
std::set<std::int64_t> Found(GDALDatasetH dataset, const Window& w) {
    OGRLayerH layer = GDALDatasetGetLayer(dataset, 0);
    OGR_L_SetSpatialFilterRect(layer, w.west, w.south, w.east, w.north);
    OGR_L_ResetReading(layer);
    std::set<std::int64_t> ids;
    while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
        ids.insert(OGR_F_GetFID(f));
        OGR_F_Destroy(f);
    }
    OGR_L_SetSpatialFilter(layer, nullptr);
    return ids;
}

struct Case {
    const char* name;
    Builder builder;
    bool straight; // rows by GeoPackageRows, else through GDAL's OGR_L_CreateFeature
    Shape shape;
    std::size_t mostBoxes; // packed: the boxes kept; fewer than the features fill from the table
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class GeoPackageIndexOfEachBuilder : public test::ProgramFolder,
                                     public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        gis::Gdal(); // GDAL loaded and its drivers registered
    }

    // Writes `count` features as the feature writer does (a transaction per 1000 rows), every
    // tenth without a geometry; their geometries by id.
    void write(const fs::path& file, const Case& c, std::size_t count) {
        const gis::GdalFunctions& gdal = gis::Gdal();
        GDALDatasetH dataset =
            GDALCreate(GDALGetDriverByName("GPKG"), file.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
        ASSERT_NE(dataset, nullptr);
        OGRSpatialReferenceH system = OSRNewSpatialReference(nullptr);
        OSRSetFromUserInput(system, "EPSG:4326");
        OSRSetAxisMappingStrategy(system, OAMS_TRADITIONAL_GIS_ORDER);
        std::string noIndex = "SPATIAL_INDEX=NO";
        char* options[] = {noIndex.data(), nullptr};
        const OGRwkbGeometryType type = c.shape == Shape::Line     ? wkbLineString
                                        : c.shape == Shape::PointZ ? wkbPoint25D
                                                                   : wkbPoint;
        OGRLayerH layer = GDALDatasetCreateLayer(dataset, "features", system, type, options);
        OSRRelease(system);
        ASSERT_NE(layer, nullptr);
        OGRFieldDefnH field = OGR_Fld_Create("name", OFTString);
        ASSERT_EQ(OGR_L_CreateField(layer, field, TRUE), OGRERR_NONE);
        OGR_Fld_Destroy(field);
        {
            gis::GeoPackageIndex index(gdal, dataset, layer, c.builder, c.mostBoxes);
            std::optional<gis::GeoPackageRows> rows;
            if (c.straight)
                rows.emplace(gdal, dataset, layer, c.shape, std::vector<std::string>{"name"});
            // The names stay until the rows are flushed: GeoPackageRows binds them as they are.
            std::vector<std::string> names(count);
            for (std::size_t k = 0; k < count; ++k) {
                if (k % 1000 == 0) {
                    ASSERT_EQ(GDALDatasetStartTransaction(dataset, FALSE), OGRERR_NONE);
                }
                names[k] = "F" + std::to_string(k);
                const Coordinates xy = k % 10 == 9 ? Coordinates() : Feature(k, c.shape);
                const OGREnvelope box = xy.empty() ? OGREnvelope() : BoxOf(xy, c.shape);
                std::int64_t id = 0;
                if (rows) {
                    gis::GeoPackageRows::Value value;
                    value.kind = gis::GeoPackageRows::Value::Kind::Text;
                    value.text = names[k];
                    id = rows->add(xy, box, {&value, 1});
                } else {
                    OGRFeatureH f = OGR_F_Create(OGR_L_GetLayerDefn(layer));
                    OGR_F_SetFieldString(f, 0, names[k].c_str());
                    if (!xy.empty())
                        OGR_F_SetGeometryDirectly(f, GeometryOf(xy, c.shape));
                    ASSERT_EQ(OGR_L_CreateFeature(layer, f), OGRERR_NONE);
                    id = OGR_F_GetFID(f);
                    OGR_F_Destroy(f);
                }
                if (!xy.empty())
                    index.add(id, box);
                geometries_[id] = xy;
                if (k % 1000 == 999 || k + 1 == count) {
                    if (rows)
                        rows->flush();
                    ASSERT_EQ(GDALDatasetCommitTransaction(dataset), OGRERR_NONE);
                }
            }
            if (rows)
                rows->finish();
            index.finish();
        }
        GDALClose(dataset);
    }

    // Checks the index of the file against the table, against the index GDAL makes for a copy
    // of it, and against the features each window holds (points); as written, the extent too
    // (which GDAL grows as features move and never shrinks).
    void check(const fs::path& file, Shape shape, bool asWritten) {
        const fs::path copy = path("copy.gpkg");
        fs::remove(copy);
        ASSERT_EQ(shell("ogr2ogr -f GPKG copy.gpkg '" + file.string() + "'"), 0) << read("err.txt");
        GDALDatasetH ours = Open(file), gdals = Open(copy);
        ASSERT_TRUE(ours != nullptr && gdals != nullptr);
        for (const std::string query : {
                 // The tables, triggers and their SQL, as GDAL writes them.
                 "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql NOT NULL "
                 "ORDER BY name",
                 "SELECT table_name, column_name, extension_name, definition, scope FROM "
                 "gpkg_extensions ORDER BY table_name, column_name, extension_name",
                 "SELECT table_name, feature_count FROM gpkg_ogr_contents",
                 "SELECT table_name, data_type, identifier, srs_id FROM gpkg_contents",
                 // Each feature's box in the index as SQLite keeps it.
                 "SELECT id, minx, maxx, miny, maxy FROM rtree_features_geom ORDER BY id",
             })
            EXPECT_EQ(Rows(ours, query), Rows(gdals, query)) << query;
        // The extent to the last digits: GDAL writes it through SQLite's printf, which keeps 16
        // (SQLite 3.40), where it is written here exactly.
        const std::string extent = "SELECT min_x, min_y, max_x, max_y FROM gpkg_contents";
        if (asWritten) {
            const std::vector<std::string> mine = Rows(ours, extent), theirs = Rows(gdals, extent);
            ASSERT_EQ(mine.size(), 1u);
            ASSERT_EQ(theirs.size(), 1u);
            double a[4], b[4];
            ASSERT_EQ(std::sscanf(mine[0].c_str(), "%lf|%lf|%lf|%lf", &a[0], &a[1], &a[2], &a[3]),
                      4);
            ASSERT_EQ(std::sscanf(theirs[0].c_str(), "%lf|%lf|%lf|%lf", &b[0], &b[1], &b[2], &b[3]),
                      4);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(a[k], b[k], 1e-12) << extent;
        }
        EXPECT_EQ(Rows(ours, "SELECT rtreecheck('rtree_features_geom')"),
                  std::vector<std::string>{"ok"});
        // Every feature with a geometry in the index, by its own box, and nothing else.
        const std::string located =
            std::to_string(std::count_if(geometries_.begin(), geometries_.end(),
                                         [](const auto& g) { return !g.second.empty(); }));
        EXPECT_EQ(Rows(ours, "SELECT count(*) FROM rtree_features_geom"),
                  std::vector<std::string>{located});
        EXPECT_EQ(Rows(ours, "SELECT count(*) FROM features f JOIN rtree_features_geom r ON "
                             "r.id = f.fid WHERE r.minx <= ST_MinX(f.geom) AND r.maxx >= "
                             "ST_MaxX(f.geom) AND r.miny <= ST_MinY(f.geom) AND r.maxy >= "
                             "ST_MaxY(f.geom)"),
                  std::vector<std::string>{located});
        for (const Window& w : kWindows) {
            const std::set<std::int64_t> found = Found(ours, w);
            EXPECT_EQ(found, Found(gdals, w)) << w.west << ' ' << w.south;
            if (shape == Shape::Line)
                continue;
            std::set<std::int64_t> inside;
            for (const auto& [id, c] : geometries_)
                if (!c.empty() && c[0] >= w.west && c[0] <= w.east && c[1] >= w.south &&
                    c[1] <= w.north)
                    inside.insert(id);
            EXPECT_EQ(found, inside) << w.west << ' ' << w.south;
        }
        GDALClose(ours);
        GDALClose(gdals);
    }

    // GDAL edits the file: features moved, their geometries taken away or given, features
    // deleted, and more added in one transaction (which GDAL, past 100 features, indexes with
    // the triggers set aside, then put back as it finds them).
    void edit(const fs::path& file, Shape shape) {
        GDALDatasetH dataset = Open(file, true);
        ASSERT_NE(dataset, nullptr);
        OGRLayerH layer = GDALDatasetGetLayer(dataset, 0);
        const auto change = [&](std::int64_t id, const Coordinates& c) {
            OGRFeatureH f = OGR_L_GetFeature(layer, id);
            ASSERT_NE(f, nullptr) << id;
            OGR_F_SetGeometryDirectly(f, c.empty() ? nullptr : GeometryOf(c, shape));
            EXPECT_EQ(OGR_L_SetFeature(layer, f), OGRERR_NONE) << id;
            OGR_F_Destroy(f);
            geometries_[id] = c;
        };
        for (std::int64_t id = 1; id <= 600; id += 3)
            change(id, Feature(static_cast<std::size_t>(id), shape, 0.37));
        for (std::int64_t id = 2; id <= 200; id += 20)
            change(id, {});
        for (std::int64_t id = 10; id <= 300; id += 10) // had none
            change(id, Feature(static_cast<std::size_t>(id), shape, 0.61));
        for (std::int64_t id = 1000; id < 1200; ++id) {
            EXPECT_EQ(OGR_L_DeleteFeature(layer, id), OGRERR_NONE) << id;
            geometries_.erase(id);
        }
        ASSERT_EQ(GDALDatasetStartTransaction(dataset, FALSE), OGRERR_NONE);
        for (std::size_t k = 0; k < 150; ++k) {
            OGRFeatureH f = OGR_F_Create(OGR_L_GetLayerDefn(layer));
            const Coordinates c = Feature(5000 + k, shape);
            OGR_F_SetGeometryDirectly(f, GeometryOf(c, shape));
            EXPECT_EQ(OGR_L_CreateFeature(layer, f), OGRERR_NONE);
            geometries_[OGR_F_GetFID(f)] = c;
            OGR_F_Destroy(f);
        }
        ASSERT_EQ(GDALDatasetCommitTransaction(dataset), OGRERR_NONE);
        GDALClose(dataset);
    }

    std::map<std::int64_t, Coordinates> geometries_; // every feature's, by id (empty: none)
};

TEST_P(GeoPackageIndexOfEachBuilder, AsGdalLeavesItAndKeptUpByGdal) {
    const Case& c = GetParam();
    const fs::path file = path("features.gpkg");
    write(file, c, 3000); // three levels of nodes of 51 cells
    {
        SCOPED_TRACE("as written");
        check(file, c.shape, true);
    }
    edit(file, c.shape);
    {
        SCOPED_TRACE("edited by GDAL");
        check(file, c.shape, false);
    }

    const std::string script = validateGpkg();
    if (script.empty())
        GTEST_SKIP() << "GDAL's validate_gpkg.py is not installed (Debian's python3-gdal)";
    EXPECT_EQ(shell("python3 " + script + " features.gpkg"), 0)
        << read("out.txt") << read("err.txt");
}

INSTANTIATE_TEST_SUITE_P(
    , GeoPackageIndexOfEachBuilder,
    ::testing::Values(
        Case{"gdal_points", Builder::Gdal, true, Shape::Point, 0},
        Case{"gdal_lines", Builder::Gdal, true, Shape::Line, 0},
        Case{"gdal_heights_through_gdal", Builder::Gdal, false, Shape::PointZ, 0},
        Case{"packed_points", Builder::Packed, true, Shape::Point, 1 << 20},
        Case{"packed_heights", Builder::Packed, true, Shape::PointZ, 1 << 20},
        Case{"packed_lines", Builder::Packed, true, Shape::Line, 1 << 20},
        Case{"packed_points_through_gdal", Builder::Packed, false, Shape::Point, 1 << 20},
        Case{"packed_points_filled_from_the_table", Builder::Packed, true, Shape::Point, 100}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

} // namespace

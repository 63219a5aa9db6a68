// terravue-convert's GIS files, checked with GDAL's own ogrinfo and ogr2ogr (and GeoJSON once
// with Python's json module): what each row becomes, the system attached, the files read back
// as lists, and what loads GDAL.
#include "programfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class GisFiles : public test::ProgramFolder {
protected:
    // What ogrinfo says of a file (every feature, or with "-so" its summary).
    std::string ogrinfo(const std::string& file, const std::string& options = "-al") const {
        EXPECT_EQ(shell("ogrinfo -ro " + options + " '" + file + "'"), 0) << read("err.txt");
        return read("out.txt");
    }
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.insert(e.path().filename().string());
        return names;
    }

    // 100 points on a grid over the world, with one more row that fails among them.
    std::string hundredPointsAndAFailure() const {
        std::string csv = "name,lat,lon\n";
        for (int k = 0; k < 100; ++k) {
            csv += "P" + std::to_string(k) + "," + std::to_string(-79.123456789 + 1.61 * k) + "," +
                   std::to_string(-178.987654321 + 3.57 * k) + "\n";
            if (k == 41)
                csv += "Bad,4O,12\n";
        }
        return csv;
    }
};

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The lines of a CSV text as fields (no quoting in these).
std::vector<std::vector<std::string>> Rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        std::string field;
        while (std::getline(split, field, ','))
            fields.push_back(field);
        if (!line.empty() && line.back() == ',')
            fields.emplace_back();
        rows.push_back(fields);
    }
    return rows;
}

// The index of the last column of that name.
std::size_t LastColumn(const std::vector<std::string>& header, const std::string& name) {
    for (std::size_t k = header.size(); k-- > 0;)
        if (header[k] == name)
            return k;
    ADD_FAILURE() << "no column " << name;
    return 0;
}

struct FormatCase {
    const char* file;
    const char* layerLine; // what ogrinfo names the geometry
    const char* nameField; // the name column as GDAL reads it back
    std::size_t features;  // KML keeps no feature without a geometry
    const char* easting;   // the result's attribute as ogrinfo shows it
};

// Each case named by its file, in test lists and messages.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.file;
}

class EachFormat : public GisFiles, public ::testing::WithParamInterface<FormatCase> {};

// 100 points and a failed row: ogrinfo counts a feature per row (KML leaves the failed one out,
// saying so), WGS 84 by its EPSG code, the results as real attributes, the failed row without a
// geometry and with its error; nothing is left beside the file but its own sidecars.
TEST_P(EachFormat, EveryRowAFeature) {
    const FormatCase& c = GetParam();
    write("in.csv", hundredPointsAndAFailure());
    EXPECT_EQ(run(std::string("utmups in.csv -o ") + c.file), 1);
    const std::string err = read("err.txt");
    EXPECT_NE(err.find("terravue-convert: line 44: '4O' is not a valid floating point value."),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("left out") != std::string::npos, c.features == 100) << err;

    const std::string summary = ogrinfo(c.file, "-so -al");
    EXPECT_NE(summary.find("Feature Count: " + std::to_string(c.features)), std::string::npos)
        << summary;
    EXPECT_NE(summary.find(c.layerLine), std::string::npos) << summary;
    EXPECT_NE(summary.find("ID[\"EPSG\",4326]"), std::string::npos) << summary;
    EXPECT_NE(summary.find(std::string(c.easting) + ": Real"), std::string::npos) << summary;

    const std::string all = ogrinfo(c.file);
    EXPECT_NE(all.find(std::string(c.nameField) + " (String) = P0"), std::string::npos);
    EXPECT_NE(all.find("mgrs (String) = "), std::string::npos);
    EXPECT_EQ(Count(all, "POINT ("), 100u);
    if (c.features == 101) {
        const std::size_t bad = all.find("name (String) = Bad");
        ASSERT_NE(bad, std::string::npos);
        const std::string feature = all.substr(bad, all.find("OGRFeature", bad) - bad);
        EXPECT_NE(feature.find("error (String) = '4O' is not a valid floating point value."),
                  std::string::npos)
            << feature;
        EXPECT_EQ(feature.find("POINT"), std::string::npos) << feature;
    }
    for (const std::string& name : files())
        EXPECT_TRUE(name == "in.csv" || name == "out.txt" || name == "err.txt" ||
                    fs::path(name).stem() == fs::path(c.file).stem())
            << name;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, EachFormat,
    ::testing::Values(FormatCase{"out.gpkg", "Geometry: Point", "name", 101, "easting"},
                      FormatCase{"out.geojson", "Geometry: Point", "name", 101, "easting"},
                      // A KML placemark's name is its own; the layer may hold any geometry.
                      FormatCase{"out.kml", "Geometry: ", "Name", 100, "easting"},
                      FormatCase{"out.shp", "Geometry: Point", "name", 101, "easting"},
                      FormatCase{"out.fgb", "Geometry: Point", "name", 100, "easting"}));

// GeoJSON read by a second reader: the coordinates are the input points to 1e-9 degree, the
// failed row has a null geometry and its error.
TEST_F(GisFiles, GeoJsonCoordinatesAreTheInput) {
    write("in.csv", hundredPointsAndAFailure());
    EXPECT_EQ(run("utmups in.csv -o out.geojson"), 1);
    write("check.py", R"(import csv, json
rows = [r for r in csv.DictReader(open("in.csv"))]
features = json.load(open("out.geojson"))["features"]
assert len(features) == len(rows), (len(features), len(rows))
worst = 0
for row, f in zip(rows, features):
    assert f["properties"]["name"] == row["name"]
    if row["name"] == "Bad":
        assert f["geometry"] is None, f
        assert f["properties"]["error"] == "'4O' is not a valid floating point value.", f
        continue
    lon, lat = f["geometry"]["coordinates"]
    worst = max(worst, abs(lat - float(row["lat"])), abs(lon - float(row["lon"])))
    assert isinstance(f["properties"]["easting"], float)
print(worst)
)");
    ASSERT_EQ(shell("python3 check.py"), 0) << read("err.txt");
    EXPECT_LE(std::stod(read("out.txt")), 1e-9);
}

// Where the system comes from: datum's target (British National Grid, x and y as the geometry),
// EPSG:4326 only for WGS 84 with its defining 1/f, a geographic system named after any other
// catalogue ellipsoid, the catalogue's WGS 84 (1/f 298.26) among them.
TEST_F(GisFiles, TheSystemAttached) {
    write("uk.csv", "name,lat,lon\nLondon,51.5,-0.12\n");
    EXPECT_EQ(run("datum --from EPSG:4326 --to EPSG:27700 uk.csv -o bng.gpkg"), 0)
        << read("err.txt");
    std::string info = ogrinfo("bng.gpkg");
    EXPECT_NE(info.find("PROJCRS[\"OSGB36 / British National Grid\""), std::string::npos) << info;
    EXPECT_NE(info.find("ID[\"EPSG\",27700]"), std::string::npos);
    const std::regex point(
        "target_x \\(Real\\) = ([0-9.]+)\\s+target_y \\(Real\\) = ([0-9.]+)[\\s\\S]*"
        "POINT \\(([0-9.]+) ([0-9.]+)\\)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(info, m, point)) << info;
    EXPECT_EQ(m[1], m[3]);
    EXPECT_EQ(m[2], m[4]);
    EXPECT_NEAR(std::stod(m[1]), 530591.17, 0.01); // cs2cs EPSG:4326 EPSG:27700

    const struct {
        const char* ellipsoid;
        const char* system;
    } cases[] = {
        {"'WGS 84 (298.257223563)'", "ID[\"EPSG\",4326]"},
        {"'WGS 84'", "ELLIPSOID[\"WGS 84\",6378137,298.26,"},
        {"Hayford", "GEOGCRS[\"Hayford\""},
        {"'Airy     1849'", "GEOGCRS[\"Airy 1849\""},
        {"'GRS 80'", "ELLIPSOID[\"GRS 80\",6378137,298.257222101,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ellipsoid);
        EXPECT_EQ(run(std::string("utm --ellipsoid ") + c.ellipsoid + " uk.csv -o utm.gpkg"), 0);
        info = ogrinfo("utm.gpkg", "-so -al");
        EXPECT_NE(info.find(c.system), std::string::npos) << info;
        if (std::string(c.ellipsoid) != "'WGS 84 (298.257223563)'") {
            EXPECT_EQ(info.find("ID[\"EPSG\",4326]"), std::string::npos) << info;
        }
    }
    // FlatGeobuf keeps the system as GeoPackage does; GeoJSON names none but WGS 84's.
    EXPECT_EQ(run("utm uk.csv -o utm.fgb"), 0);
    info = ogrinfo("utm.fgb", "-so -al");
    EXPECT_NE(info.find("298.26,"), std::string::npos) << info;
    EXPECT_EQ(info.find("ID[\"EPSG\",4326]"), std::string::npos) << info;
    EXPECT_EQ(run("utm uk.csv -o utm.geojson"), 0);
    EXPECT_EQ(read("utm.geojson").find("\"crs\""), std::string::npos) << read("utm.geojson");
    EXPECT_EQ(run("utmups uk.csv -o utmups.geojson"), 0);
    EXPECT_NE(read("utmups.geojson").find("urn:ogc:def:crs:OGC:1.3:CRS84"), std::string::npos);
}

// A row of two points becomes the geodesic between them, as a line; a KML placemark is named
// from the name column and carries the results in its description.
TEST_F(GisFiles, LinesAndPlacemarks) {
    write("lines.csv", "name,lat1,lon1,lat2,lon2\nJFK-SIN,40.64,-73.78,1.36,103.99\n"
                       "Short,10,10,10.0001,10.0001\n");
    EXPECT_EQ(run("geodesic lines.csv -o lines.gpkg"), 0) << read("err.txt");
    const std::string info = ogrinfo("lines.gpkg");
    EXPECT_NE(info.find("Geometry: Line String"), std::string::npos) << info;
    EXPECT_NE(info.find("LINESTRING (10 10,10.0001 10.0001)"), std::string::npos) << info;
    const std::size_t jfk = info.find("LINESTRING (-73.78 40.64,");
    ASSERT_NE(jfk, std::string::npos) << info;
    EXPECT_EQ(Count(info.substr(jfk, info.find(')', jfk) - jfk), ","), 100u);

    EXPECT_EQ(run("geodesic lines.csv -o lines.kml"), 0);
    const std::string kml = read("lines.kml");
    EXPECT_NE(kml.find("<name>JFK-SIN</name>"), std::string::npos) << kml;
    EXPECT_NE(kml.find("<description>distance: 15"), std::string::npos) << kml;
}

// A GeoPackage's spatial index is one SQLite keeps up: SQLite's own check (rtreecheck) finds it
// sound (boxes within their parents, every feature's node and parent recorded), every feature
// with a point or a line is in it and no failed row, GDAL's spatial filter finds by it the
// points each window holds, and a feature added later by another program goes into it.
TEST_F(GisFiles, SpatialIndexAsSqliteKeepsIt) {
    // 3000 points, enough for a tree of three levels, spread over the world; two failed rows.
    std::vector<std::pair<double, double>> points;
    std::string csv = "name,lat,lon\n";
    for (int k = 0; k < 3000; ++k) {
        const double lat = std::fmod(k * 0.7548776662466927, 1.0) * 160 - 80;
        const double lon = std::fmod(k * 0.5698402909980532, 1.0) * 358 - 179;
        points.emplace_back(lat, lon);
        char line[64];
        std::snprintf(line, sizeof line, "P%d,%.9f,%.9f\n", k, lat, lon);
        csv += line;
        if (k == 1000 || k == 2000)
            csv += "Bad,x,1\n";
    }
    write("in.csv", csv);
    EXPECT_EQ(run("utmups in.csv -o out.gpkg"), 1) << read("err.txt");
    const auto sql = [&](const std::string& file, const std::string& query) {
        return ogrinfo(file, "-sql \"" + query + "\"");
    };
    EXPECT_NE(sql("out.gpkg", "SELECT rtreecheck('rtree_out_geom')").find("(String) = ok"),
              std::string::npos);
    EXPECT_NE(
        sql("out.gpkg", "SELECT count(*) AS n FROM rtree_out_geom").find("n (Integer) = 3000"),
        std::string::npos);
    struct Window {
        double west, south, east, north;
    };
    for (const Window& w : {Window{-10, 30, 40, 60}, Window{100, -45, 180, 0},
                            Window{-179, -80, 179, 80}, Window{0, 0, 0.5, 0.5}}) {
        const auto inside = std::count_if(points.begin(), points.end(), [&](const auto& p) {
            return p.first >= w.south && p.first <= w.north && p.second >= w.west &&
                   p.second <= w.east;
        });
        std::ostringstream spat;
        spat << "-so -al -spat " << w.west << ' ' << w.south << ' ' << w.east << ' ' << w.north;
        EXPECT_NE(
            ogrinfo("out.gpkg", spat.str()).find("Feature Count: " + std::to_string(inside) + "\n"),
            std::string::npos)
            << spat.str();
    }

    // Another program adds features: the index takes them (its triggers are back).
    write("more.csv", "name,lat,lon\nM1,1.5,2.5\nM2,-3.5,4.5\n");
    ASSERT_EQ(shell("ogr2ogr -append -nln out -oo X_POSSIBLE_NAMES=lon -oo Y_POSSIBLE_NAMES=lat "
                    "out.gpkg more.csv"),
              0)
        << read("err.txt");
    EXPECT_NE(
        sql("out.gpkg", "SELECT count(*) AS n FROM rtree_out_geom").find("n (Integer) = 3002"),
        std::string::npos);
    EXPECT_NE(sql("out.gpkg", "SELECT rtreecheck('rtree_out_geom')").find("(String) = ok"),
              std::string::npos);

    // Lines: their boxes, one level.
    write("lines.csv", "lat1,lon1,lat2,lon2\n40.64,-73.78,1.36,103.99\n10,10,10.0001,10.0001\n");
    EXPECT_EQ(run("geodesic lines.csv -o lines.gpkg"), 0) << read("err.txt");
    EXPECT_NE(sql("lines.gpkg", "SELECT rtreecheck('rtree_lines_geom')").find("(String) = ok"),
              std::string::npos);
    // The line's box, not its ends': the geodesic from New York to Singapore passes 87 N.
    EXPECT_NE(sql("lines.gpkg", "SELECT maxy FROM rtree_lines_geom WHERE id = 1")
                  .find("maxy (Real) = 87."),
              std::string::npos);
}

// A GeoPackage's rows are written straight into its table; the file is the one GDAL makes when
// it writes the same features itself (ogr2ogr copies them a feature at a time): the same
// geometries byte for byte (points, points with a height, lines, none for a failed row), the
// same attributes, feature count, extent and triggers.
TEST_F(GisFiles, GeoPackageRowsAsGdalWritesThem) {
    struct Case {
        const char* layer; // the list and the file: layer.csv, layer.gpkg
        const char* command;
        const char* list;
    };
    const Case cases[] = {
        // A list from a GIS, with a column named as the GeoPackage's feature id: "fid_2".
        {"pts", "utm --zone 39", "fid,name,lat,lon\n7,A,52.5,51.25\n8,Bad,4O,12\n9,C,-33.9,18.4\n"},
        {"lines", "geodesic",
         "lat1,lon1,lat2,lon2\n40.64,-73.78,1.36,103.99\n10,10,10.0001,10.0001\nx,1,2,3\n"},
        {"xyz", "datum --from EPSG:4979 --to EPSG:4978",
         "lat,lon,h\n51.5,-0.1,45.2\n-33.9,151.2,10\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string layer = c.layer, ours = layer + ".gpkg", gdals = layer + "-gdal.gpkg";
        write(layer + ".csv", c.list);
        run(std::string(c.command) + " " + layer + ".csv -o " + ours);
        ASSERT_TRUE(fs::exists(path(ours))) << read("err.txt");
        ASSERT_EQ(shell("ogr2ogr -f GPKG " + gdals + " " + ours), 0) << read("err.txt");
        // A query's values, without ogrinfo's lines about the file.
        const auto values = [&](const std::string& file, const std::string& query) {
            std::istringstream lines(ogrinfo(file, "-sql \"" + query + "\""));
            std::string line, out;
            while (std::getline(lines, line))
                if (line.find(" = ") != std::string::npos)
                    out += line + "\n";
            return out;
        };
        for (const std::string& query : std::vector<std::string>{
                 "SELECT fid, hex(geom) AS g FROM " + layer + " ORDER BY fid",
                 "SELECT * FROM " + layer + " ORDER BY fid",
                 "SELECT feature_count FROM gpkg_ogr_contents",
                 "SELECT min_x, min_y, max_x, max_y, srs_id FROM gpkg_contents",
                 "SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = '" + layer +
                     "' ORDER BY name"}) {
            const std::string expected = values(gdals, query);
            EXPECT_FALSE(expected.empty()) << query;
            EXPECT_EQ(values(ours, query), expected) << query;
        }
    }
}

// The files read back as lists: the points of a GeoJSON file give the same eastings as the CSV
// they came from, a GeoPackage's system is datum's --from, --layer picks a layer.
TEST_F(GisFiles, ReadAsLists) {
    write("in.csv", hundredPointsAndAFailure());
    EXPECT_EQ(run("utmups in.csv -o out.geojson"), 1);
    EXPECT_EQ(run("utmups in.csv -o from_csv.csv"), 1);
    EXPECT_EQ(run("utmups out.geojson -o from_geojson.csv"), 1);
    const auto csv = Rows(read("from_csv.csv"));
    const auto geojson = Rows(read("from_geojson.csv"));
    ASSERT_EQ(csv.size(), geojson.size());
    const std::size_t e1 = LastColumn(csv[0], "easting"), e2 = LastColumn(geojson[0], "easting");
    for (std::size_t k = 1; k < csv.size(); ++k) {
        ASSERT_LT(e2, geojson[k].size());
        EXPECT_EQ(csv[k][e1], geojson[k][e2]) << "row " << k;
    }

    // British National Grid points back to WGS 84 without --from.
    write("uk.csv", "name,lat,lon\nLondon,51.5,-0.12\nEdinburgh,55.95,-3.19\n");
    EXPECT_EQ(run("datum --from EPSG:4326 --to EPSG:27700 uk.csv -o bng.gpkg"), 0);
    EXPECT_EQ(run("datum --to EPSG:4326 bng.gpkg"), 0) << read("err.txt");
    const auto back = Rows(read("out.txt"));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0][0], "x");
    const std::size_t lat = LastColumn(back[0], "lat"), lon = LastColumn(back[0], "lon");
    // The inverse of the 2 m Helmert transformation is the same operation run backwards, to
    // about a millimetre.
    EXPECT_NEAR(std::stod(back[1][lat]), 51.5, 1e-7);
    EXPECT_NEAR(std::stod(back[1][lon]), -0.12, 1e-7);
    EXPECT_NEAR(std::stod(back[2][lat]), 55.95, 1e-7);

    // A second layer, added by GDAL itself.
    write("more.csv", "name,lat,lon\nQuito,-0.22,-78.51\n");
    ASSERT_EQ(shell("ogr2ogr -update -nln cities -oo X_POSSIBLE_NAMES=lon -oo "
                    "Y_POSSIBLE_NAMES=lat -a_srs EPSG:4326 bng.gpkg more.csv"),
              0)
        << read("err.txt");
    EXPECT_EQ(run("utmups --layer cities bng.gpkg"), 0) << read("err.txt");
    EXPECT_NE(read("out.txt").find(",17,S,"), std::string::npos) << read("out.txt");
    EXPECT_EQ(run("utmups --layer roads bng.gpkg"), 2);
    EXPECT_EQ(read("err.txt"), "terravue-convert: no layer 'roads' in 'bng.gpkg'\n");
    EXPECT_EQ(run("utmups --layer cities in.csv"), 2);
    EXPECT_EQ(read("err.txt"), "terravue-convert: --layer: 'in.csv' is not a GIS file\n");
}

// The file is replaced only when the run completes: a stopped run leaves what was there, every
// sidecar of an old Shapefile included, and nothing beside it; a complete one drops the old
// sidecars the new file has not.
TEST_F(GisFiles, ReplacedOnlyWhenComplete) {
    write("in.csv", "name,lat,lon\nA,35.5,51.5\nB,35.5,x\n");
    write("out.gpkg", "the old file");
    EXPECT_EQ(run("utm --strict in.csv -o out.gpkg"), 1);
    EXPECT_EQ(read("out.gpkg"), "the old file");
    for (const char* sidecar : {"out.shp", "out.dbf", "out.shx", "out.qix"})
        write(sidecar, "old");
    EXPECT_EQ(run("utm --strict in.csv -o out.shp"), 1);
    EXPECT_EQ(read("out.shp"), "old");
    EXPECT_EQ(files(), (std::set<std::string>{"in.csv", "out.gpkg", "out.shp", "out.dbf", "out.shx",
                                              "out.qix", "out.txt", "err.txt"}));
    EXPECT_EQ(run("utm in.csv -o out.shp"), 1);
    EXPECT_EQ(files(), (std::set<std::string>{"in.csv", "out.gpkg", "out.shp", "out.dbf", "out.shx",
                                              "out.prj", "out.cpg", "out.txt", "err.txt"}));
    EXPECT_NE(ogrinfo("out.shp", "-so -al").find("Feature Count: 2"), std::string::npos);
}

// A GIS file's name is treated as a list's is: a symbolic link is followed and its target
// replaced (the link stays), the files replaced keep their permissions and group (a Shapefile's
// sidecars each their own), a read-only file is refused and stays, a name near the file system's
// limit works; a FIFO or a device is refused in plain words, as GDAL writes files of its own.
TEST_F(GisFiles, OutputFilesTreatedWithCare) {
    write("in.csv", "name,lat,lon\nA,35.5,51.5\nB,36.5,52.5\n");

    fs::create_directories(path("data"));
    write("data/target.gpkg", "old");
    fs::create_symlink("data/target.gpkg", path("link.gpkg"));
    EXPECT_EQ(run("utm in.csv -o link.gpkg"), 0) << read("err.txt");
    EXPECT_TRUE(fs::is_symlink(path("link.gpkg")));
    EXPECT_NE(ogrinfo("data/target.gpkg", "-so -al").find("Feature Count: 2"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(path("data")), {}), 1);

    // Mode 0600 and the group kept (another group only where the tests may give one); a
    // Shapefile's .dbf keeps its own 0640, its new .prj takes the .shp's.
    const bool otherGroup = ::getuid() == 0;
    for (const char* name : {"private.gpkg", "private.shp", "private.dbf"}) {
        write(name, "old");
        ::chmod(path(name).c_str(), std::string(name).ends_with(".dbf") ? 0640 : 0600);
        if (otherGroup) {
            EXPECT_EQ(::chown(path(name).c_str(), static_cast<uid_t>(-1), 12345), 0);
        }
    }
    EXPECT_EQ(run("utm in.csv -o private.gpkg"), 0) << read("err.txt");
    EXPECT_EQ(run("utm in.csv -o private.shp"), 0) << read("err.txt");
    for (const auto& [name, mode] :
         std::vector<std::pair<std::string, unsigned>>{{"private.gpkg", 0600},
                                                       {"private.shp", 0600},
                                                       {"private.dbf", 0640},
                                                       {"private.prj", 0600}}) {
        struct stat st {};
        ASSERT_EQ(::stat(path(name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 07777, mode) << name;
        if (otherGroup) {
            EXPECT_EQ(st.st_gid, 12345u) << name;
        }
    }
    EXPECT_NE(ogrinfo("private.shp", "-so -al").find("Feature Count: 2"), std::string::npos);

    // Read-only: refused (root included), left as it was.
    write("readonly.geojson", "keep");
    ::chmod(path("readonly.geojson").c_str(), 0444);
    EXPECT_EQ(run("utm in.csv -o readonly.geojson"), 2);
    EXPECT_EQ(read("err.txt"), "terravue-convert: cannot write 'readonly.geojson': the file is "
                               "read-only (Permission denied)\n");
    EXPECT_EQ(read("readonly.geojson"), "keep");

    // A FIFO: refused at once, without waiting for a reader; still a FIFO.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(run("utm in.csv --format GPKG -o fifo"), 2);
    EXPECT_EQ(read("err.txt"), "terravue-convert: cannot write 'fifo': a GIS file is written as a "
                               "file of its own, not into a device or a FIFO\n");
    EXPECT_TRUE(fs::is_fifo(path("fifo")));

    // A name of 250 characters, with its sidecars.
    const std::string longName = std::string(246, 'n') + ".shp";
    EXPECT_EQ(run("utm in.csv -o " + longName), 0) << read("err.txt");
    EXPECT_NE(ogrinfo(longName, "-so -al").find("Feature Count: 2"), std::string::npos);

    // Nothing was left behind anywhere.
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".terravue-"), std::string::npos)
            << entry.path();
}

// --format names the driver where the extension does not; the usage errors.
TEST_F(GisFiles, FormatsByName) {
    write("in.csv", "lat,lon\n35.5,51.5\n");
    EXPECT_EQ(run("utm in.csv --format GeoJSON -o out.dat"), 0) << read("err.txt");
    EXPECT_NE(read("out.dat").find("\"type\": \"FeatureCollection\""), std::string::npos);
    EXPECT_EQ(run("utm in.csv --format csv -o out.gpkg"), 0);
    EXPECT_EQ(read("out.gpkg").substr(0, 8), "lat,lon,");
    EXPECT_EQ(run("utm in.csv --format GeoJSON"), 0);
    EXPECT_NE(read("out.txt").find("\"coordinates\": [ 51.5, 35.5 ]"), std::string::npos)
        << read("out.txt");

    EXPECT_EQ(run("utm in.csv --format NoSuchFormat -o out.x"), 2);
    EXPECT_EQ(read("err.txt"), "terravue-convert: unknown format 'NoSuchFormat'\n");
    EXPECT_EQ(run("utm in.csv -o no/such/folder/out.gpkg"), 2);
    EXPECT_EQ(read("err.txt").substr(0, 58),
              "terravue-convert: cannot write 'no/such/folder/out.gpkg': ");
}

// GDAL is loaded for a GIS file only: a CSV run does not load it.
TEST_F(GisFiles, GdalLoadedOnlyForGisFiles) {
    write("in.csv", "lat,lon\n35.5,51.5\n");
    const auto loadsGdal = [&](const std::string& arguments) {
        EXPECT_EQ(shell(std::string("LD_DEBUG=files '") + TERRAVUE_CONVERT + "' " + arguments), 0);
        return read("err.txt").find("libgdal.so") != std::string::npos;
    };
    EXPECT_FALSE(loadsGdal("utm in.csv -o out.csv"));
    EXPECT_FALSE(loadsGdal("utm in.csv"));
    EXPECT_TRUE(loadsGdal("utm in.csv -o out.gpkg"));
}

} // namespace

// GIS files read as lists by terravue-convert, made in each test by GDAL's ogr2ogr (or as a few
// bytes of text) and checked against GDAL's own reading, cs2cs and Planimeter: a file that is GIS
// data read by GDAL or refused with GDAL's message, never as text; what a file declares met;
// coordinates in their own unit and place; a feature's geometry, never an attribute, its point;
// polygons as the area command reads them.
#include "planimeter.h"
#include "programfolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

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

// A row's field by its header's name (the last of that name).
std::string Field(const std::vector<std::vector<std::string>>& rows, std::size_t row,
                  const std::string& name) {
    for (std::size_t k = rows.at(0).size(); k-- > 0;)
        if (rows[0][k] == name)
            return k < rows.at(row).size() ? rows[row][k] : std::string();
    ADD_FAILURE() << "no column " << name;
    return {};
}

class GisInput : public test::ProgramFolder {
protected:
    // A one-layer file made by ogr2ogr from a CSV whose X and Y columns are the point, in the
    // system given (a code or a WKT file's name), with the other columns as attributes.
    void make(const std::string& file, const std::string& csv, const std::string& system,
              const std::string& options = {}) const {
        write("points.csv", csv);
        ASSERT_EQ(shell("ogr2ogr " + options +
                        " -oo X_POSSIBLE_NAMES=X -oo Y_POSSIBLE_NAMES=Y -oo KEEP_GEOM_COLUMNS=NO "
                        "-a_srs '" +
                        system + "' '" + file + "' points.csv"),
                  0)
            << read("err.txt");
    }
    // What GDAL's ogr2ogr gives for a file's points in WGS 84: longitude, latitude.
    std::vector<double> gdalWgs84(const std::string& file) const {
        EXPECT_EQ(
            shell("ogr2ogr -f CSV -lco GEOMETRY=AS_XY -t_srs EPSG:4326 /vsistdout/ '" + file + "'"),
            0)
            << read("err.txt");
        const auto rows = Rows(read("out.txt"));
        EXPECT_GE(rows.size(), 2u);
        return rows.size() < 2 ? std::vector<double>{}
                               : std::vector<double>{std::stod(rows[1][0]), std::stod(rows[1][1])};
    }
    void truncate(const std::string& file, std::uintmax_t size) const {
        fs::resize_file(path(file), size);
    }
};

// A file that is GIS data by its name or its first bytes is read by GDAL or refused with GDAL's
// message, exit 2 and not a row written: a damaged GeoPackage (also under a text list's name), a
// KML cut short, a Shapefile without its .shx, a GeoJSON that is no JSON.
TEST_F(GisInput, GisDataIsReadByGdalOrRefusedWithItsMessage) {
    make("good.gpkg", "name,X,Y\nA,2,49\nB,3,50\n", "EPSG:4326", "-f GPKG");
    fs::copy_file(path("good.gpkg"), path("damaged.gpkg"));
    truncate("damaged.gpkg", 3000);
    fs::copy_file(path("damaged.gpkg"), path("damaged.txt"));
    make("good.kml", "name,X,Y\nA,2,49\nB,3,50\n", "EPSG:4326", "-f KML");
    fs::copy_file(path("good.kml"), path("broken.kml"));
    truncate("broken.kml", 300);
    make("noshx.shp", "name,X,Y\nA,2,49\nB,3,50\n", "EPSG:4326");
    fs::remove(path("noshx.shx"));
    write("garbage.geojson", "{\"type\": \"FeatureCollection\", \"features\": [{\"type\":");
    const struct {
        const char* file;
        const char* gdalSays;
    } cases[] = {
        {"damaged.gpkg", "malformed"},    {"damaged.txt", "malformed"},
        {"broken.kml", "unclosed token"}, {"noshx.shp", "SHAPE_RESTORE_SHX"},
        {"garbage.geojson", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(run(std::string("utmups ") + c.file), 2);
        EXPECT_EQ(read("out.txt"), "");
        const std::string err = read("err.txt");
        EXPECT_TRUE(
            err.starts_with("terravue-convert: cannot read '" + std::string(c.file) + "': "))
            << err;
        EXPECT_NE(err.find(c.gdalSays), std::string::npos) << err;
        EXPECT_EQ(err.find("not a valid floating point value"), std::string::npos) << err;
    }
    // The sound files are read.
    EXPECT_EQ(run("utmups good.gpkg"), 0) << read("err.txt");
    EXPECT_EQ(run("utmups good.kml"), 0) << read("err.txt");
}

// What a file declares, or what it lacks, is never passed over in silence: a FlatGeobuf cut
// short of the 200 features it declares fails; a Shapefile without its .dbf is read with a
// warning that its attributes are gone, one without a .prj with a warning that its coordinates
// are read as degrees; one whose .prj GDAL cannot read is refused.
TEST_F(GisInput, DeclaredCountsAndSidecarsAreMet) {
    std::string csv = "name,X,Y\n";
    for (int k = 0; k < 200; ++k)
        csv += "P" + std::to_string(k) + "," + std::to_string(k % 170) + "," +
               std::to_string(k % 80) + "\n";
    make("whole.fgb", csv, "EPSG:4326", "-f FlatGeobuf");
    fs::copy_file(path("whole.fgb"), path("cut.fgb"));
    truncate("cut.fgb", 3000);
    EXPECT_EQ(run("utmups whole.fgb"), 0) << read("err.txt");
    EXPECT_EQ(Rows(read("out.txt")).size(), 201u);
    EXPECT_EQ(run("utmups cut.fgb"), 2);
    EXPECT_NE(read("err.txt").find("terravue-convert: cannot read 'cut.fgb': it declares 200 "
                                   "features, of which GDAL read "),
              std::string::npos)
        << read("err.txt");

    make("nodbf.shp", "name,X,Y\nA,2,49\n", "EPSG:4326");
    fs::remove(path("nodbf.dbf"));
    EXPECT_EQ(run("utmups nodbf.shp"), 0) << read("err.txt");
    EXPECT_EQ(read("err.txt"),
              "terravue-convert: 'nodbf.shp' has no .dbf: its features have no attributes\n");
    EXPECT_EQ(Field(Rows(read("out.txt")), 1, "zone"), "31");

    make("noprj.shp", "name,X,Y\nA,2,49\n", "EPSG:4326");
    fs::remove(path("noprj.prj"));
    EXPECT_EQ(run("utmups noprj.shp"), 0) << read("err.txt");
    EXPECT_EQ(read("err.txt"), "terravue-convert: 'noprj.shp' names no coordinate system: its "
                               "points are read as longitude and latitude in degrees\n");

    make("garbled.shp", "name,X,Y\nA,2,49\n", "EPSG:4326");
    write("garbled.prj", "GEOGCS[\"garbled");
    EXPECT_EQ(run("datum --to EPSG:3857 garbled.shp"), 2);
    EXPECT_TRUE(read("err.txt").starts_with("terravue-convert: cannot read 'garbled.shp': GDAL "
                                            "cannot read the coordinate system of its .prj"))
        << read("err.txt");
    EXPECT_EQ(read("out.txt"), "");
}

// A geographic system's coordinates are read in its own angular unit, as GDAL reads them: NTF
// (Paris) in grads and a system in radians give, through datum, what ogr2ogr gives in WGS 84
// (the grads point 48.5999°, 2.3365°, not 53.9999°, 2.3364°).
TEST_F(GisInput, GeographicCoordinatesInTheirOwnUnit) {
    write("radians.wkt", "GEOGCS[\"WGS 84 in radians\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\","
                         "6378137,298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"radian\",1]]");
    const struct {
        const char* file;
        const char* system;
        const char* csv;
    } cases[] = {
        {"grads.gpkg", "EPSG:4807", "name,X,Y\nA,0,54\n"},
        {"radians.gpkg", "radians.wkt", "name,X,Y\nA,0.1,0.6\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        make(c.file, c.csv, c.system, "-f GPKG");
        const std::vector<double> gdal = gdalWgs84(c.file);
        ASSERT_EQ(gdal.size(), 2u);
        EXPECT_EQ(run(std::string("datum --to EPSG:4326 ") + c.file), 0) << read("err.txt");
        const auto rows = Rows(read("out.txt"));
        ASSERT_EQ(rows.size(), 2u) << read("out.txt");
        EXPECT_NEAR(std::stod(Field(rows, 1, "target_lat")), gdal[1], 1e-9);
        EXPECT_NEAR(std::stod(Field(rows, 1, "target_lon")), gdal[0], 1e-9);
    }
    // The grads point, in degrees on NTF (Paris), its longitude from Paris as its system counts
    // it; a command that takes longitudes from Greenwich refuses it.
    EXPECT_EQ(run("datum --to EPSG:4326 grads.gpkg"), 0);
    EXPECT_NEAR(std::stod(Field(Rows(read("out.txt")), 1, "lat")), 48.6, 1e-12);
    EXPECT_EQ(run("utmups grads.gpkg"), 2);
    EXPECT_NE(read("err.txt").find("'grads.gpkg' counts its longitudes from the Paris meridian "
                                   "(2.33722917° east of Greenwich)"),
              std::string::npos)
        << read("err.txt");
    EXPECT_EQ(read("out.txt"), "");
}

// A feature's geometry, never an attribute, is its point: a projected file's x and y are not
// latitude and longitude, which its text attributes "latitude" and "longitude" do not stand in
// for, nor does an engineering (local) system's x and y; chosen by --columns, attributes are
// read. A projected file goes back to latitude and longitude through datum, as ogr2ogr takes it.
TEST_F(GisInput, APointIsItsGeometryInItsSystem) {
    make("utm.gpkg", "name,latitude,longitude,X,Y\nA,north,east,426857.99,5427937.52\n",
         "EPSG:32631", "-f GPKG");
    EXPECT_EQ(run("utmups utm.gpkg"), 2);
    EXPECT_EQ(read("out.txt"), "");
    EXPECT_EQ(read("err.txt"), "terravue-convert: 'utm.gpkg' gives its features' points as x and "
                               "y in a projected system, EPSG:32631, and utmups reads lat: a "
                               "feature's point is never read from its attributes (--columns "
                               "names the columns to read)\n");
    EXPECT_EQ(run("utmups --columns latitude,longitude utm.gpkg"), 1);
    EXPECT_NE(read("err.txt").find("'north' is not a valid floating point value"),
              std::string::npos);
    const std::vector<double> gdal = gdalWgs84("utm.gpkg");
    ASSERT_EQ(gdal.size(), 2u);
    EXPECT_EQ(run("datum --to EPSG:4326 utm.gpkg"), 0) << read("err.txt");
    const auto rows = Rows(read("out.txt"));
    EXPECT_EQ(rows[0][0], "x");
    EXPECT_NEAR(std::stod(Field(rows, 1, "target_lat")), gdal[1], 1e-9);
    EXPECT_NEAR(std::stod(Field(rows, 1, "target_lon")), gdal[0], 1e-9);

    make("site.gpkg", "name,X,Y\nA,12.5,40.25\n",
         "LOCAL_CS[\"site grid\",LOCAL_DATUM[\"site\",0],UNIT[\"metre\",1],AXIS[\"X\",EAST],"
         "AXIS[\"Y\",NORTH]]",
         "-f GPKG");
    EXPECT_EQ(run("utmups site.gpkg"), 2);
    EXPECT_NE(read("err.txt").find("as x and y in a local (engineering) system, and utmups reads "
                                   "lat"),
              std::string::npos)
        << read("err.txt");
    EXPECT_EQ(read("out.txt"), "");
    EXPECT_EQ(run("datum --to EPSG:4326 site.gpkg"), 2);
    EXPECT_EQ(read("out.txt"), "");

    // A layer without geometry (a table) has only its attributes, found as a CSV's columns.
    write("table.csv", "name,lat,lon\nA,49,2\n");
    ASSERT_EQ(shell("ogr2ogr -f GPKG table.gpkg table.csv"), 0) << read("err.txt");
    EXPECT_EQ(run("utmups table.gpkg"), 0) << read("err.txt");
    EXPECT_EQ(Rows(read("out.txt"))[0][0], "name");
    EXPECT_EQ(Field(Rows(read("out.txt")), 1, "zone"), "31");
}

// A point's Z is its height: POINT Z (2 49 50) to WGS 84 with EGM96 heights gives cs2cs's
// target_h for h = 50, not for h = 0; a text attribute named h stays an attribute.
TEST_F(GisInput, AZIsTheHeight) {
    write("z.geojson", R"({"type": "FeatureCollection", "features": [{"type": "Feature",
        "properties": {"name": "A", "h": "tall"},
        "geometry": {"type": "Point", "coordinates": [2, 49, 50]}}]})");
    write("point.txt", "49 2 50\n");
    ASSERT_EQ(shell("cs2cs -f %.6f EPSG:4979 EPSG:4326+5773 point.txt"), 0) << read("err.txt");
    std::istringstream cs2cs(read("out.txt"));
    double lat = 0, lon = 0, h = 0;
    cs2cs >> lat >> lon >> h;
    EXPECT_NEAR(h, 5.36, 0.01); // the geoid lies 44.64 m above the ellipsoid there
    EXPECT_EQ(run("datum --to EPSG:4326+5773 z.geojson"), 0) << read("err.txt");
    const auto rows = Rows(read("out.txt"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][2], "h");
    EXPECT_EQ(rows[1][2], "50");
    EXPECT_NEAR(std::stod(Field(rows, 1, "target_h")), h, 1e-6);
    EXPECT_EQ(Field(rows, 1, "name"), "A");
}

// A feature that is not a point fails its row with a message naming its geometry, its
// attributes kept; a MultiPoint of one point is that point. A command that reads no point
// (mgrs-inverse, from an attribute) reads every feature's row.
TEST_F(GisInput, FeaturesThatAreNoPointsAreNamed) {
    write("mixed.geojson", R"({"type": "FeatureCollection", "features": [
        {"type": "Feature", "properties": {"name": "line", "mgrs": "31UDQ4825611932"},
         "geometry": {"type": "LineString", "coordinates": [[2, 49], [3, 50]]}},
        {"type": "Feature", "properties": {"name": "none", "mgrs": "31UDQ4825611932"},
         "geometry": null},
        {"type": "Feature", "properties": {"name": "field", "mgrs": "31UDQ4825611932"},
         "geometry": {"type": "Polygon", "coordinates": [[[2, 49], [3, 49], [3, 50], [2, 49]]]}},
        {"type": "Feature", "properties": {"name": "two", "mgrs": "31UDQ4825611932"},
         "geometry": {"type": "MultiPoint", "coordinates": [[2, 49], [3, 50]]}},
        {"type": "Feature", "properties": {"name": "one", "mgrs": "31UDQ4825611932"},
         "geometry": {"type": "MultiPoint", "coordinates": [[3, 50]]}},
        {"type": "Feature", "properties": {"name": "point", "mgrs": "31UDQ4825611932"},
         "geometry": {"type": "Point", "coordinates": [2, 49]}}]})");
    EXPECT_EQ(run("utmups mixed.geojson"), 1);
    const auto rows = Rows(read("out.txt"));
    ASSERT_EQ(rows.size(), 7u) << read("out.txt");
    // Each line as written: an error that holds a comma is quoted.
    std::vector<std::string> lines;
    std::istringstream text(read("out.txt"));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    const struct {
        const char* name;
        const char* error;
    } expected[] = {
        {"line", "\"The feature is a LINESTRING, not a point.\""},
        {"none", "The feature has no geometry."},
        {"field", "\"The feature is a POLYGON, not a point (area measures polygons).\""},
        {"two", "\"The feature is a MULTIPOINT of 2 points, not a point.\""},
        {"one", ""},
        {"point", ""},
    };
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(expected[k].name);
        EXPECT_EQ(Field(rows, k + 1, "name"), expected[k].name);
        EXPECT_EQ(Field(rows, k + 1, "zone").empty(), *expected[k].error != '\0');
        if (*expected[k].error != '\0') {
            EXPECT_TRUE(lines.at(k + 1).ends_with(std::string(",") + expected[k].error + ","))
                << lines.at(k + 1);
        }
    }
    EXPECT_EQ(Field(rows, 5, "easting"), "500000");
    EXPECT_NE(read("err.txt").find("line 2: The feature is a LINESTRING, not a point."),
              std::string::npos)
        << read("err.txt");
    // The MGRS attribute of every feature, whatever its geometry.
    EXPECT_EQ(run("mgrs-inverse mixed.geojson"), 0) << read("err.txt");
    EXPECT_EQ(Rows(read("out.txt")).size(), 7u);
}

// The rows of features that are no points are found however far on they are: beyond the first
// chunks of rows read, in a text list and in a GIS file written (the list read twice).
TEST_F(GisInput, FeaturesThatAreNoPointsFarOn) {
    std::string features;
    for (int k = 0; k < 9000; ++k)
        features +=
            std::string(k == 0 ? "" : ",") +
            "{\"type\": \"Feature\", \"properties\": {\"name\": \"F" + std::to_string(k) +
            "\"}, \"geometry\": " +
            (k % 1000 == 999 ? "{\"type\": \"LineString\", \"coordinates\": [[2, 49], [3, 50]]}"
                             : "{\"type\": \"Point\", \"coordinates\": [" +
                                   std::to_string(2 + k * 1e-4) + ", 49]}") +
            "}";
    write("many.geojson", "{\"type\": \"FeatureCollection\", \"features\": [" + features + "]}");
    EXPECT_EQ(run("utmups many.geojson"), 1);
    const auto rows = Rows(read("out.txt"));
    ASSERT_EQ(rows.size(), 9001u);
    std::vector<std::string> failed;
    for (std::size_t k = 1; k < rows.size(); ++k)
        if (Field(rows, k, "zone").empty())
            failed.push_back(Field(rows, k, "name"));
    EXPECT_EQ(failed, (std::vector<std::string>{"F999", "F1999", "F2999", "F3999", "F4999", "F5999",
                                                "F6999", "F7999", "F8999"}));
    EXPECT_EQ(run("utmups many.geojson -o back.gpkg"), 1);
    EXPECT_EQ(shell("ogrinfo -ro -q back.gpkg -sql \"SELECT name FROM back WHERE error = 'The "
                    "feature is a LINESTRING, not a point.'\""),
              0)
        << read("err.txt");
    const std::string info = read("out.txt");
    for (const char* name : {"F999", "F4999", "F8999"})
        EXPECT_NE(info.find(std::string("name (String) = ") + name + "\n"), std::string::npos)
            << info;
    EXPECT_NE(info.find("OGRFeature(SELECT):8\n"), std::string::npos) << info;
    EXPECT_EQ(info.find("OGRFeature(SELECT):9\n"), std::string::npos) << info;
}

// The area command reads polygon features as polygons: the outline less its holes, the parts of
// a MultiPolygon together, every ring's edges in the perimeter, each as Planimeter measures its
// rings; a feature of another geometry fails its own row. A list giving the same rings in its
// part and hole columns measures the same.
TEST_F(GisInput, AreaReadsPolygonFeatures) {
    write("parcels.geojson", R"({"type": "FeatureCollection", "features": [
        {"type": "Feature", "properties": {"name": "court"}, "geometry": {"type": "Polygon",
         "coordinates": [[[2.0, 49.0], [2.01, 49.0], [2.01, 49.01], [2.0, 49.01], [2.0, 49.0]],
                         [[2.002, 49.002], [2.002, 49.004], [2.004, 49.004], [2.004, 49.002],
                          [2.002, 49.002]]]}},
        {"type": "Feature", "properties": {"name": "track"},
         "geometry": {"type": "LineString", "coordinates": [[2, 49], [3, 50]]}},
        {"type": "Feature", "properties": {"name": "two"}, "geometry": {"type": "MultiPolygon",
         "coordinates": [[[[3.0, 49.0], [3.01, 49.0], [3.01, 49.01], [3.0, 49.0]]],
                         [[[4.0, 49.0], [4.01, 49.0], [4.01, 49.02], [4.0, 49.0]]]]}}]})");
    const planimeter::Measure outline =
        planimeter::Run({"49 2", "49 2.01", "49.01 2.01", "49.01 2"});
    const planimeter::Measure hole =
        planimeter::Run({"49.002 2.002", "49.004 2.002", "49.004 2.004", "49.002 2.004"});
    const planimeter::Measure first = planimeter::Run({"49 3", "49 3.01", "49.01 3.01"});
    const planimeter::Measure second = planimeter::Run({"49 4", "49 4.01", "49.02 4.01"});
    ASSERT_GT(outline.vertices * hole.vertices * first.vertices * second.vertices, 0)
        << "Planimeter did not run";

    EXPECT_EQ(run("area parcels.geojson"), 1) << read("err.txt");
    const auto rows = Rows(read("out.txt"));
    ASSERT_EQ(rows.size(), 4u) << read("out.txt");
    EXPECT_EQ(Field(rows, 1, "polygon"), "0");
    EXPECT_EQ(Field(rows, 1, "vertices"), "8");
    EXPECT_NEAR(std::stod(Field(rows, 1, "area")), outline.area - hole.area, 1e-4);
    EXPECT_NEAR(std::stod(Field(rows, 1, "perimeter")), outline.perimeter + hole.perimeter, 1e-8);
    EXPECT_EQ(Field(rows, 2, "area"), "");
    EXPECT_NE(read("out.txt").find(": The feature is a LINESTRING, not a polygon.\",\n"),
              std::string::npos)
        << read("out.txt");
    EXPECT_EQ(Field(rows, 3, "vertices"), "6");
    EXPECT_NEAR(std::stod(Field(rows, 3, "area")), first.area + second.area, 1e-4);

    write("parcels.csv", "parcel,part,hole,lat,lon\n"
                         "court,1,,49,2\ncourt,1,,49,2.01\ncourt,1,,49.01,2.01\ncourt,1,,49.01,2\n"
                         "court,1,yard,49.002,2.002\ncourt,1,yard,49.004,2.002\n"
                         "court,1,yard,49.004,2.004\ncourt,1,yard,49.002,2.004\n"
                         "two,1,,49,3\ntwo,1,,49,3.01\ntwo,1,,49.01,3.01\n"
                         "two,2,,49,4\ntwo,2,,49,4.01\ntwo,2,,49.02,4.01\n");
    EXPECT_EQ(run("area parcels.csv"), 0) << read("err.txt");
    const auto csv = Rows(read("out.txt"));
    ASSERT_EQ(csv.size(), 3u) << read("out.txt");
    EXPECT_EQ(Field(csv, 1, "area"), Field(rows, 1, "area"));
    EXPECT_EQ(Field(csv, 1, "perimeter"), Field(rows, 1, "perimeter"));
    EXPECT_EQ(Field(csv, 2, "area"), Field(rows, 3, "area"));

    // Holes larger than the outline are no polygon.
    write("inside_out.csv", "hole,lat,lon\n,49.002,2.002\n,49.004,2.002\n,49.004,2.004\n"
                            "h,49,2\nh,49,2.01\nh,49.01,2.01\n");
    EXPECT_EQ(run("area inside_out.csv"), 1);
    EXPECT_NE(read("out.txt").find("The holes' area is larger than the polygon's"),
              std::string::npos)
        << read("out.txt");
}

// A feature's attribute of 2 MB is read whole (no "line longer than 1 MiB"); a FlatGeobuf file
// the program wrote is read back in its rows' order, not its spatial index's; a Shapefile named
// X.SHP is written under that name, its sidecars beside it, and read back under it.
TEST_F(GisInput, LongAttributesRowOrderAndNamesInCapitals) {
    const std::string text(2'000'000, 'x');
    write("long.geojson", R"({"type": "FeatureCollection", "features": [{"type": "Feature",
        "properties": {"name": "A", "text": ")" +
                              text + R"("},
        "geometry": {"type": "Point", "coordinates": [3, 50]}}]})");
    EXPECT_EQ(run("utmups long.geojson"), 0) << read("err.txt").substr(0, 300);
    const auto rows = Rows(read("out.txt"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Field(rows, 1, "text"), text);
    EXPECT_EQ(Field(rows, 1, "easting"), "500000");

    std::string csv = "name,lat,lon\n";
    for (int k = 0; k < 100; ++k)
        csv += "P" + std::to_string(k) + "," + std::to_string((k * 37) % 80) + "," +
               std::to_string((k * 53) % 170) + "\n";
    write("scattered.csv", csv);
    EXPECT_EQ(run("utmups scattered.csv -o scattered.fgb"), 0) << read("err.txt");
    EXPECT_EQ(run("utmups scattered.fgb"), 0) << read("err.txt");
    const auto back = Rows(read("out.txt"));
    ASSERT_EQ(back.size(), 101u);
    for (int k = 0; k < 100; ++k)
        ASSERT_EQ(Field(back, static_cast<std::size_t>(k) + 1, "name"), "P" + std::to_string(k));

    EXPECT_EQ(run("utmups scattered.csv -o X.SHP"), 0) << read("err.txt");
    for (const char* file : {"X.SHP", "X.SHX", "X.DBF", "X.PRJ"})
        EXPECT_TRUE(fs::exists(path(file))) << file;
    EXPECT_FALSE(fs::exists(path("X.shp")));
    EXPECT_EQ(run("utmups X.SHP"), 0) << read("err.txt");
    EXPECT_EQ(Rows(read("out.txt")).size(), 101u);
}

} // namespace

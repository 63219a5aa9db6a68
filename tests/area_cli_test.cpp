// terravue-convert area: polygons gathered from a list's rows, measured and held to GeographicLib's
// Planimeter(1) run on the same vertices; what fails a polygon, and that a row is never read
// shifted.
#include "planimeter.h"
#include "programfolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Vertex {
    std::string lat, lon; // as the list gives them
};

struct Polygon {
    std::string name;
    std::vector<Vertex> vertices;
};

// Planimeter reads degrees, minutes and seconds with colons.
std::string ForPlanimeter(const Vertex& v) {
    std::string text = v.lat + " " + v.lon;
    std::string out;
    for (std::size_t k = 0; k < text.size(); ++k)
        out += text[k] == ' ' && k != v.lat.size() ? ':' : text[k];
    return out;
}

const Vertex kParcel[] = {
    {"35.6892", "51.3890"}, {"35.6901", "51.3903"}, {"35.6889", "51.3921"}, {"35.6874", "51.3899"}};

std::vector<Polygon> TestPolygons() {
    std::vector<Polygon> polygons;
    polygons.push_back({"parcel clockwise", {std::begin(kParcel), std::end(kParcel)}});
    polygons.push_back({"parcel counter-clockwise", {std::rbegin(kParcel), std::rend(kParcel)}});
    Polygon ring{"closed ring", {std::begin(kParcel), std::end(kParcel)}};
    ring.vertices.push_back(kParcel[0]);
    polygons.push_back(ring);
    polygons.push_back(
        {"around the north pole", {{"80", "0"}, {"80", "90"}, {"80", "180"}, {"80", "-90"}}});
    polygons.push_back(
        {"across the antimeridian",
         {{"-17", "179.5"}, {"-17", "-179.5"}, {"-18", "-179.5"}, {"-18", "179.5"}}});
    polygons.push_back({"in degrees minutes seconds",
                        {{"35 41 22.2", "51 23 20"},
                         {"35 41 24.36", "51 23 25.08"},
                         {"35 41 20.04", "51 23 31.56"},
                         {"35 41 14.64", "51 23 23.64"}}});
    polygons.push_back({"a field of Patagonia",
                        {{"-45.123456789", "-70.987654321"},
                         {"-45.1201", "-70.9601"},
                         {"-45.1477", "-70.9555"},
                         {"-45.1500", "-70.9902"}}});
    return polygons;
}

class AreaProgram : public test::ProgramFolder {
protected:
    // The output's rows, split at their commas; a quoted field ("...") is unquoted.
    std::vector<std::vector<std::string>> rows() const {
        std::vector<std::vector<std::string>> out;
        std::istringstream in(read("out.txt"));
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> fields(1);
            bool quoted = false;
            for (std::size_t k = 0; k < line.size(); ++k) {
                if (line[k] == '"' && quoted && k + 1 < line.size() && line[k + 1] == '"')
                    fields.back() += line[++k];
                else if (line[k] == '"')
                    quoted = !quoted;
                else if (line[k] == ',' && !quoted)
                    fields.emplace_back();
                else
                    fields.back() += line[k];
            }
            out.push_back(fields);
        }
        return out;
    }
};

// Perimeter to the micrometre and area to 1e-9 of itself, against Planimeter on the same
// vertices (without a repeated closing one, which it would count).
void ExpectPlanimeter(const std::vector<std::string>& row, const Polygon& p, const std::string& a,
                      const std::string& f) {
    SCOPED_TRACE(p.name);
    std::vector<std::string> vertices;
    for (const Vertex& v : p.vertices)
        vertices.push_back(ForPlanimeter(v));
    if (vertices.size() > 1 && vertices.front() == vertices.back())
        vertices.pop_back();
    const planimeter::Measure m = planimeter::Run(vertices, a, f);
    ASSERT_GT(m.vertices, 0) << "Planimeter did not run";
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[0], p.name);
    EXPECT_EQ(row[1], std::to_string(m.vertices));
    EXPECT_NEAR(std::stod(row[2]), m.perimeter, 1e-6);
    EXPECT_NEAR(std::stod(row[3]), m.area, 1e-9 * m.area);
    EXPECT_EQ(row[4], "");
}

} // namespace

TEST_F(AreaProgram, EveryPolygonOfAFileAgreesWithPlanimeter) {
    const std::vector<Polygon> polygons = TestPolygons();
    std::string text = "polygon,lat,lon\n";
    for (const Polygon& p : polygons)
        for (const Vertex& v : p.vertices)
            text += p.name + "," + v.lat + "," + v.lon + "\n";
    write("parcels.csv", text);
    const struct {
        std::string options, a, f;
    } ellipsoids[] = {{"", "6378137", "1/298.257223563"},
                      {"--ellipsoid Krasovsky", "6378245", "1/298.3"},
                      {"--a 6378388 --inverse-flattening 297", "6378388", "1/297"}};
    for (const auto& e : ellipsoids) {
        SCOPED_TRACE(e.options);
        ASSERT_EQ(run("area " + e.options + " parcels.csv"), 0) << read("err.txt");
        const auto out = rows();
        ASSERT_EQ(out.size(), polygons.size() + 1);
        EXPECT_EQ(out[0], (std::vector<std::string>{"polygon", "vertices", "perimeter", "area",
                                                    "error", "note"}));
        for (std::size_t k = 0; k < polygons.size(); ++k)
            ExpectPlanimeter(out[k + 1], polygons[k], e.a, e.f);
    }
}

// Without a polygon column the whole list is one polygon; without a header too.
TEST_F(AreaProgram, WithoutAPolygonColumnTheListIsOnePolygon) {
    const struct {
        const char* name;
        std::string text;
    } lists[] = {{"header", "lat,lon\n35.6892,51.3890\n35.6901,51.3903\n35.6889,51.3921\n"},
                 {"none", "35.6892 51.3890\n35.6901 51.3903\n35.6889 51.3921\n"}};
    const planimeter::Measure m =
        planimeter::Run({"35.6892 51.3890", "35.6901 51.3903", "35.6889 51.3921"});
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        write("in.txt", list.text);
        ASSERT_EQ(run("area in.txt"), 0) << read("err.txt");
        std::istringstream out(read("out.txt"));
        std::string header, row;
        std::getline(out, header);
        std::getline(out, row);
        std::istringstream fields(row);
        std::string name;
        int vertices = 0;
        double perimeter = 0, area = 0;
        if (row.front() == ',') {
            char comma;
            fields >> comma >> vertices >> comma >> perimeter >> comma >> area;
        } else {
            fields >> name >> vertices >> perimeter >> area;
            EXPECT_EQ(name, "\"\"");
        }
        EXPECT_EQ(vertices, 3);
        EXPECT_NEAR(perimeter, m.perimeter, 1e-6);
        EXPECT_NEAR(area, m.area, 1e-9 * m.area);
    }
}

// A polygon of one vertex fails with its own message; a row with a field too many fails with its
// message and fails its polygon, and is never read shifted; the polygons around them are
// measured as if they were alone. A polygon named again after another is a polygon of its own.
TEST_F(AreaProgram, AFailureStaysWithItsPolygon) {
    write("in.csv", "polygon,lat,lon\n"
                    "A,35.6892,51.3890\nA,35.6901,51.3903\nA,35.6889,51.3921\n"
                    "B,36,52\n"
                    "C,35.6892,51.3890\nC,35.6901,51.3903,7\nC,35.6889,51.3921\nC,35.6874,51.3899\n"
                    "A,35.6892,51.3890\nA,35.6889,51.3921\nA,35.6874,51.3899\n"
                    "D,95,51\nD,35.6889,51.3921\nD,35.6874,51.3899\n");
    EXPECT_EQ(run("area in.csv"), 1);
    const auto out = rows();
    ASSERT_EQ(out.size(), 6u);
    const Polygon first{"A", {kParcel[0], kParcel[1], kParcel[2]}};
    const Polygon second{"A", {kParcel[0], kParcel[2], kParcel[3]}};
    ExpectPlanimeter(out[1], first, "6378137", "1/298.257223563");
    EXPECT_EQ(out[2], (std::vector<std::string>{
                          "B", "", "", "",
                          "A polygon needs at least three vertices; this one has 1.", ""}));
    ASSERT_EQ(out[3].size(), 6u);
    EXPECT_EQ(out[3][0], "C");
    EXPECT_EQ(out[3][3], "");
    EXPECT_TRUE(out[3][4].starts_with("Line 7: The row has 4 fields where the header has 3"))
        << out[3][4];
    ExpectPlanimeter(out[4], second, "6378137", "1/298.257223563");
    EXPECT_EQ(out[5][4], "Line 13: '95' is not a latitude: it must lie between -90 and 90 degrees.")
        << out[5][4];
    const std::string err = read("err.txt");
    EXPECT_NE(err.find("terravue-convert: line 5: A polygon needs at least three vertices"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("terravue-convert: line 7: The row has 4 fields"), std::string::npos) << err;

    // --strict stops at the first polygon that fails, before writing it.
    EXPECT_EQ(run("area --strict in.csv"), 1);
    EXPECT_EQ(rows().size(), 2u);
}

// A polygon of more rows than the program reads at once is gathered whole.
TEST_F(AreaProgram, APolygonLongerThanAChunk) {
    std::string text = "lat,lon\n";
    std::vector<std::string> vertices;
    const int kRound = 10000;
    for (int k = 0; k < kRound; ++k) {
        char line[64];
        std::snprintf(line, sizeof line, "%.12f,%.12f", -60 + 0.5 * std::cos(2 * M_PI * k / kRound),
                      -170 + 0.5 * std::sin(2 * M_PI * k / kRound));
        text += line;
        text += '\n';
        std::string vertex = line;
        vertex[vertex.find(',')] = ' ';
        vertices.push_back(vertex);
    }
    write("round.csv", text);
    ASSERT_EQ(run("area round.csv"), 0) << read("err.txt");
    const auto out = rows();
    ASSERT_EQ(out.size(), 2u);
    const planimeter::Measure m = planimeter::Run(vertices);
    ASSERT_EQ(out[1].size(), 6u);
    EXPECT_EQ(out[1][1], std::to_string(kRound));
    EXPECT_NEAR(std::stod(out[1][2]), m.perimeter, 1e-6);
    EXPECT_NEAR(std::stod(out[1][3]), m.area, 1e-9 * m.area);
}

// A GIS output is refused before anything is written: a polygon's row has no geometry that is
// the geodesic polygon measured.
TEST_F(AreaProgram, AGisOutputIsRefused) {
    write("in.csv", "lat,lon\n35.6892,51.3890\n35.6901,51.3903\n35.6889,51.3921\n");
    EXPECT_EQ(run("area in.csv -o parcels.gpkg"), 2);
    EXPECT_EQ(read("err.txt"),
              "terravue-convert: area writes text lists only (CSV, TSV): not a GIS file\n");
    EXPECT_FALSE(fs::exists(dir_ / "parcels.gpkg"));
}

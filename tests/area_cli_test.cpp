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
    // The output's rows, split at their delimiter (the input's: the tab, semicolon, comma or
    // blank of its header); a quoted field ("...") is unquoted.
    std::vector<std::vector<std::string>> rows() const {
        std::vector<std::vector<std::string>> out;
        std::istringstream in(read("out.txt"));
        char delimiter = 0;
        for (std::string line; std::getline(in, line);) {
            if (delimiter == 0)
                delimiter = line.find('\t') != std::string::npos  ? '\t'
                            : line.find(';') != std::string::npos ? ';'
                            : line.find(',') != std::string::npos ? ','
                                                                  : ' ';
            std::vector<std::string> fields(1);
            bool quoted = false;
            for (std::size_t k = 0; k < line.size(); ++k) {
                if (line[k] == '"' && quoted && k + 1 < line.size() && line[k + 1] == '"')
                    fields.back() += line[++k];
                else if (line[k] == '"')
                    quoted = !quoted;
                else if (line[k] == delimiter && !quoted)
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

// Vertices written to twelve decimals, read as the C library reads them: on these small
// polygons the designed commands' reading (digits scaled in 80 bits, then rounded again) left a
// vertex a unit of its last place off and the area 3e-5 to 6e-5 m^2 from Planimeter's, 3 to 6
// units of the last digit it prints; read correctly rounded, they agree with Planimeter to
// within half that digit.
TEST_F(AreaProgram, TwelveDecimalVerticesAgreeWithPlanimeterToItsLastDigit) {
    const std::vector<Polygon> polygons = {
        {"P1",
         {{"21.289079623955", "82.775230936376"},
          {"21.293610542443", "82.769864699635"},
          {"21.289390577233", "82.764696096578"},
          {"21.283460081386", "82.770192969628"}}},
        {"P2",
         {{"-4.777451498514", "86.650115695657"},
          {"-4.772503761829", "86.644689428603"},
          {"-4.777486745878", "86.639307641241"},
          {"-4.783158625784", "86.644640853998"}}},
        {"P3",
         {{"23.881696728358", "115.350998626544"},
          {"23.887515561180", "115.346355545884"},
          {"23.882187235500", "115.341059087268"},
          {"23.877591180340", "115.346435881730"}}},
        {"P4",
         {{"-2.827079144864", "102.373872219567"},
          {"-2.822618058505", "102.368472695834"},
          {"-2.826930457718", "102.363349717915"},
          {"-2.831749607783", "102.368790461633"}}},
    };
    std::string text = "polygon,lat,lon\n";
    for (const Polygon& p : polygons)
        for (const Vertex& v : p.vertices)
            text += p.name + "," + v.lat + "," + v.lon + "\n";
    write("parcels.csv", text);
    ASSERT_EQ(run("area parcels.csv"), 0) << read("err.txt");
    const auto out = rows();
    ASSERT_EQ(out.size(), polygons.size() + 1);
    for (std::size_t k = 0; k < polygons.size(); ++k) {
        SCOPED_TRACE(polygons[k].name);
        std::vector<std::string> vertices;
        for (const Vertex& v : polygons[k].vertices)
            vertices.push_back(ForPlanimeter(v));
        const planimeter::Measure m = planimeter::Run(vertices);
        ASSERT_GT(m.vertices, 0) << "Planimeter did not run";
        EXPECT_NEAR(std::stod(out[k + 1][3]), m.area, 0.5e-5);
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

namespace {

// Three parcels of three cities, one after another in a list: measured as one polygon they
// would be a loop across two continents.
std::vector<Polygon> CityParcels() {
    return {{"Madrid",
             {{"40.4168", "-3.7038"},
              {"40.4175", "-3.7020"},
              {"40.4162", "-3.7005"},
              {"40.4150", "-3.7018"},
              {"40.4155", "-3.7036"}}},
            {"London",
             {{"51.5074", "-0.1278"},
              {"51.5081", "-0.1260"},
              {"51.5070", "-0.1245"},
              {"51.5061", "-0.1262"},
              {"51.5065", "-0.1280"}}},
            {"Tehran",
             {{"35.6892", "51.3890"},
              {"35.6901", "51.3903"},
              {"35.6895", "51.3915"},
              {"35.6889", "51.3921"},
              {"35.6874", "51.3899"},
              {"35.6880", "51.3888"}}}};
}

// The parcels as a list: `header` its first line (none if empty), and each row made of `row`
// with {name}, {lat}, {lon} and {n} (the row's number from 1) put in.
std::string ParcelList(const std::string& header, const std::string& row) {
    std::string text = header.empty() ? "" : header + "\n";
    int n = 0;
    for (const Polygon& p : CityParcels())
        for (const Vertex& v : p.vertices) {
            std::string line = row;
            const std::pair<std::string, std::string> fills[] = {{"{name}", p.name},
                                                                 {"{lat}", v.lat},
                                                                 {"{lon}", v.lon},
                                                                 {"{n}", std::to_string(++n)}};
            for (const auto& [key, value] : fills)
                for (std::size_t at; (at = line.find(key)) != std::string::npos;)
                    line.replace(at, key.size(), value);
            text += line + "\n";
        }
    return text;
}

} // namespace

// The polygon column found by the names surveyors give it, in any case, the first of them in
// their order where several are there; or named with --group, by name or number. Each parcel
// measured alone, as Planimeter measures it.
TEST_F(AreaProgram, ParcelsGroupedAsSurveyorsNameThem) {
    const struct {
        std::string header, row, options;
    } lists[] = {
        {"parcel,lat,lon", "{name},{lat},{lon}", ""},
        {"lat,lon,Polygon", "{lat},{lon},{name}", ""},
        {"id;PLOT;lat;lon", "P{n};{name};{lat};{lon}", ""},
        {"lot\tlat\tlon", "{name}\t{lat}\t{lon}", ""},
        {"lat,lon, Ring ", "{lat},{lon},{name}", ""},
        {"Feature,lat,lon", "{name},{lat},{lon}", ""},
        // parcel before feature, polygon before parcel
        {"feature,parcel,lat,lon", "boundary,{name},{lat},{lon}", ""},
        {"parcel,polygon,lat,lon", "P{n},{name},{lat},{lon}", ""},
        {"Flurstück,Lat,Lon", "{name},{lat},{lon}", "--columns Lat,Lon --group flurstück"},
        {"name,lat,lon", "{name},{lat},{lon}", "--group NAME"},
        {"name,parcel,lat,lon", "{name},P{n},{lat},{lon}", "--group 1"},
        {"", "{lat} {lon} {name}", "--group 3"},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.header + " " + list.options);
        write("parcels.csv", ParcelList(list.header, list.row));
        ASSERT_EQ(run("area " + list.options + " parcels.csv"), 0) << read("err.txt");
        const auto out = rows();
        ASSERT_EQ(out.size(), 4u) << read("out.txt");
        EXPECT_EQ(out[0][0], "polygon");
        for (std::size_t k = 0; k < 3; ++k)
            ExpectPlanimeter(out[k + 1], CityParcels()[k], "6378137", "1/298.257223563");
    }

    // The help says so (its lines joined).
    const auto help = [&](const std::string& arguments) {
        EXPECT_EQ(run(arguments), 0);
        std::string text;
        for (const char c : read("out.txt"))
            if (c != ' ' && c != '\n')
                text += c;
            else if (!text.empty() && text.back() != ' ')
                text += ' ';
        return text;
    };
    EXPECT_NE(help("area --help")
                  .find("--group COLUMN Group column: the column whose text names each row's "
                        "polygon, by header name or 1-based number (default: a column named "
                        "polygon, parcel, plot, lot, ring, feature, polygone, pol\u00edgono, "
                        "poligono, flurst\u00fcck, flurstueck, parzelle, grundst\u00fcck, "
                        "parcelle, parcela, particella, perceel, dzia\u0142ka or lote in any "
                        "case, the first of them in this order)"),
              std::string::npos)
        << read("out.txt");
    EXPECT_NE(
        help("--help").find(
            "area lat, lon [, polygon] [, part] [, hole] -> polygon, vertices, perimeter, area "
            "[--group COLUMN]"),
        std::string::npos)
        << read("out.txt");
}

// A --group the list has no column for, or a polygon column named twice, is refused before a
// row is read.
TEST_F(AreaProgram, AGroupThatCannotBeUsedIsRefused) {
    write("parcels.csv", ParcelList("name,lat,lon", "{name},{lat},{lon}"));
    write("bare.csv", ParcelList("", "{name},{lat},{lon}"));
    const struct {
        const char* arguments;
        const char* message;
    } refused[] = {
        {"--group parcel parcels.csv", "--group: no column 'parcel'"},
        {"--group name bare.csv", "--group: no column 'name'"},
        {"--group 4 parcels.csv", "--group: no column '4'"},
        {"--columns 2,3,1 --group 1 parcels.csv",
         "area takes the polygon column in --columns or --group, not both"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.arguments);
        EXPECT_EQ(run(std::string("area ") + r.arguments), 2);
        EXPECT_EQ(read("err.txt"), std::string("terravue-convert: ") + r.message + "\n");
        EXPECT_EQ(read("out.txt"), "");
    }
}

// A list measured as one polygon whose edges cross, while another column keeps each text for
// three rows or more and changes it, is noted with that column and the --group that groups by
// it; a column that names each vertex, or edges that do not cross, get no such note.
TEST_F(AreaProgram, OnePolygonCrossingWhileAColumnRunsIsNoted) {
    const std::string crossing = "The polygon's edges cross: its area is the sum of its loops and "
                                 "means little.";
    const auto runs = [](const std::string& column, const std::string& group) {
        return column +
               " changes in runs: to measure each run as a polygon, give it as the group column "
               "(--group " +
               group + ").";
    };
    const struct {
        std::string header, row, options, note;
    } lists[] = {
        {"Name,lat,lon", "{name},{lat},{lon}", "",
         crossing + " " + runs("The column 'Name'", "Name")},
        {"P,Parcel no,lat,lon", "P{n},{name},{lat},{lon}", "",
         crossing + " " + runs("The column 'Parcel no'", "'Parcel no'")},
        {"", "{lat} {lon} {name}", "", crossing + " " + runs("Column 3", "3")},
        {"parcel,lat,lon", "{name},{lat},{lon}", "--columns lat,lon",
         crossing + " " + runs("The column 'parcel'", "parcel")},
        {"id,lat,lon", "P{n},{lat},{lon}", "", crossing},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.header + " " + list.options);
        write("parcels.csv", ParcelList(list.header, list.row));
        ASSERT_EQ(run("area " + list.options + " parcels.csv"), 0) << read("err.txt");
        const auto out = rows();
        ASSERT_EQ(out.size(), 2u) << read("out.txt");
        ASSERT_EQ(out[1].size(), 6u);
        EXPECT_EQ(out[1][1], "16");
        EXPECT_EQ(out[1][5], list.note);
    }
    // One parcel alone, its vertices named in runs, crosses nothing and is not noted.
    write("one.csv", "corner,lat,lon\nA,35.6892,51.3890\nA,35.6901,51.3903\nA,35.6895,51.3915\n"
                     "B,35.6889,51.3921\nB,35.6874,51.3899\nB,35.6880,51.3888\n");
    ASSERT_EQ(run("area one.csv"), 0) << read("err.txt");
    EXPECT_EQ(rows()[1][5], "");
}

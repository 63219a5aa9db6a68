// terravue-convert run as a program: files in, files out, exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

class ConvertProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("terravue-convert-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path path(const std::string& name) const { return dir_ / name; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs the program with the arguments (a shell command line); standard output and error go
    // to out.txt and err.txt. Returns the exit status.
    int run(const std::string& arguments) const {
        const std::string command = std::string("cd '") + dir_.string() + "' && '" +
                                    TERRAVUE_CONVERT + "' " + arguments +
                                    " >out.txt 2>err.txt </dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::size_t filesInDir() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }

    fs::path dir_;
};

} // namespace

// Every line comes out in its place: the byte-order mark, CRLF ends, a quoted field with the
// delimiter and quotes in it, a comment, a blank line, a bad row and a last line without an end.
TEST_F(ConvertProgram, KeepsEveryLineAndAppendsTheResults) {
    write("in.csv", "\xef\xbb\xbf"
                    "id;Latitude;LONGITUDE\r\n"
                    "\"P;1 \"\"a\"\"\";35 40 37;51 22 49\r\n"
                    "# surveyed 2024\r\n"
                    "\r\n"
                    "P2;4O;51\r\n"
                    "P3;35\u00b040'37\"N;51d22m49sE");
    EXPECT_EQ(run("utm in.csv"), 1);
    EXPECT_EQ(read("out.txt"),
              "\xef\xbb\xbf"
              "id;Latitude;LONGITUDE;zone;x;y;k;error;note\r\n"
              "\"P;1 \"\"a\"\"\";35 40 37;51 22 49;39;534412.851982185;3948184.64318727;"
              "0.999614592693803;;\r\n"
              "# surveyed 2024\r\n"
              "\r\n"
              "P2;4O;51;;;;;'4O' is not a valid floating point value.;\r\n"
              "P3;35\u00b040'37\"N;51d22m49sE;39;534412.851982185;3948184.64318727;"
              "0.999614592693803;;\n");
    EXPECT_EQ(read("err.txt"),
              "terravue-convert: line 5: '4O' is not a valid floating point value.\n");
}

TEST_F(ConvertProgram, BlankSeparatedColumnsWithoutAHeader) {
    write("in.txt", "534412.851982185  3948184.64318727\n34412.85 3948184.64\n");
    EXPECT_EQ(run("utm-inverse --zone 39 --dms in.txt"), 0);
    const std::string out = read("out.txt");
    // The window's grid texts go back to 35°40'37", 51°22'49" to within 1e-6 seconds; the
    // error and note fields are empty, quoted so that they stay fields.
    const std::regex first("534412\\.851982185  3948184\\.64318727 "
                           "35\u00b040\u2032(36\\.999999\\d*|37(\\.000000\\d*)?)\u2033 "
                           "51\u00b022\u2032(48\\.999999\\d*|49(\\.000000\\d*)?)\u2033 \"\" \"\"");
    EXPECT_TRUE(std::regex_match(out.substr(0, out.find('\n')), first)) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
}

TEST_F(ConvertProgram, ExitStatuses) {
    write("good.csv", "lat,lon\n35.5,51.5\n");
    write("bad.csv", "lat,lon\n35.5,x\n");
    const struct {
        const char* arguments;
        int status;
    } cases[] = {
        {"utm good.csv", 0},
        {"utm bad.csv", 1},
        {"utm --strict bad.csv", 1},
        {"utm --bogus good.csv", 2},
        {"nosuchcommand good.csv", 2},
        {"utm missing.csv", 2},
        {"utm good.csv -o no/such/dir/out.csv", 2},
        {"utm --ellipsoid 'WGS84' good.csv", 2},
        {"utm --a 63781x --inverse-flattening 298.257223563 good.csv", 2},
        {"lambert --lat0 24 --lon0 54 --lat1 30 --lat2 30 good.csv", 2}, // no cone
        {"tm good.csv", 2},                                              // no --lon0
        {"utm --columns 1,2,3 good.csv", 2},
        {"utm --ellipsoid 'Airy     1849' good.csv", 0},
        {"azimuth --columns lat,lon good.csv", 1}, // one pair field per point: not two angles
        {"--help", 0},
        {"--version", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(run(c.arguments), c.status);
        if (c.status == 2) {
            const std::string err = read("err.txt");
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
    }
}

// The output is written beside its place and renamed at the end: a run that stops leaves the
// file that was there, and no temporary file stays behind.
TEST_F(ConvertProgram, ReplacesTheOutputOnlyWhenComplete) {
    write("in.csv", "lat,lon\n35.5,51.5\n35.5,x\n");
    write("out.csv", "the old file\n");
    EXPECT_EQ(run("utm --strict in.csv -o out.csv"), 1);
    EXPECT_EQ(read("out.csv"), "the old file\n");
    EXPECT_EQ(filesInDir(), 4u); // in.csv, out.csv, out.txt, err.txt
    EXPECT_EQ(read("err.txt"),
              "terravue-convert: line 3: 'x' is not a valid floating point value.\n");

    EXPECT_EQ(run("utm in.csv -o out.csv"), 1);
    EXPECT_EQ(read("out.csv").substr(0, 26), "lat,lon,zone,x,y,k,error,n");
    EXPECT_EQ(filesInDir(), 4u);
}

// Many chunks of rows, converted on every core, come out in order, one line per line in; a
// megabyte line and bytes that are not text are just bad rows.
TEST_F(ConvertProgram, ManyRowsStayInOrder) {
    std::string in;
    const int rows = 30000;
    for (int i = 0; i < rows; ++i) {
        if (i == 12345)
            in += std::string(2 << 20, '7') + ",\xff\xfe\n";
        else
            in += std::to_string(i % 80) + ".25 " + std::to_string(i % 60) + ".5\n";
    }
    write("in.txt", in);
    EXPECT_EQ(run("utm in.txt -o out.txt"), 1);
    std::istringstream out(read("out.txt"));
    std::string line;
    int i = 0;
    while (std::getline(out, line)) {
        if (i != 12345) {
            const std::string prefix =
                std::to_string(i % 80) + ".25 " + std::to_string(i % 60) + ".5 ";
            ASSERT_EQ(line.substr(0, prefix.size()), prefix) << "line " << i + 1;
            ASSERT_EQ(line.substr(line.size() - 6), " \"\" \"\"") << "line " << i + 1;
        }
        ++i;
    }
    EXPECT_EQ(i, rows);
}

// datum on the command line: the systems by --from and --to, the columns and results that follow
// them, LINZ's NZGD1949 to NZGD2000 check point by the national grid (41°15'S 174°45'E gives
// 41°14'53.78522"S 174°45'0.68926"E, printed to 0.00001"), and the usage errors worded with the
// options.
TEST_F(ConvertProgram, DatumTransformations) {
    write("nz.csv", "name,lat,lon\nWellington,-41.25,174.75\nParis,48.85,2.35\n");
    EXPECT_EQ(run("datum --from EPSG:4272 --to EPSG:4167 --dms nz.csv"), 1);
    const std::string out = read("out.txt");
    const std::regex wellington("Wellington,-41\\.25,174\\.75,"
                                "-41\u00b014\u203253\\.7852(1[5-9]|2[0-4])\\d*\u2033,"
                                "174\u00b045\u20320\\.6892(5[5-9]|6[0-4])\\d*\u2033,,,\n");
    EXPECT_EQ(out.substr(0, out.find('\n') + 1),
              "name,lat,lon,target_lat,target_lon,target_h,error,note\n");
    EXPECT_TRUE(std::regex_search(out, wellington)) << out;
    EXPECT_NE(out.find("Paris,48.85,2.35,,,,The point lies outside the area of use of every "
                       "transformation from NZGD49 to NZGD2000.,\n"),
              std::string::npos)
        << out;

    // A projected target writes x, y and h.
    write("osgb.csv", "lat,lon,h\n52.6575703,1.7179215,5\n");
    EXPECT_EQ(run("datum --from=4277 --to 'EPSG:27700' osgb.csv"), 0);
    EXPECT_EQ(read("out.txt").substr(0, 51),
              "lat,lon,h,target_x,target_y,target_h,error,note\n52.");

    const struct {
        const char* arguments;
        const char* message;
    } refused[] = {
        {"datum --from 4230 nz.csv", "terravue-convert: datum needs --to\n"},
        {"datum --from 'EPSG:99999' --to 4326 nz.csv",
         "terravue-convert: --from: 'EPSG:99999' is not a known coordinate system.\n"},
        {"datum --from 4230 --to 4326 --columns 2 nz.csv",
         "terravue-convert: --columns needs 2 to 3 columns for datum\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(run(c.arguments), 2);
        EXPECT_EQ(read("err.txt"), c.message);
    }
    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(
        read("out.txt").find("datum            lat, lon [, h]    -> target_lat, target_lon, "
                             "target_h\n                   --from CRS --to CRS [--operation]"),
        std::string::npos);
}

// The pairs a surveyor asks for, through terravue-convert, against cs2cs 9.1.1 on this machine
// (cs2cs -f %.12f SOURCE TARGET, the same grids; figures as in datum_test.cpp): a file each with
// a header, the results in the target's columns, the operation column asked for. Numbers are
// written to 15 significant digits, which hold the micrometre and 1e-6" here.
TEST_F(ConvertProgram, DatumPairsAgreeWithCs2cs) {
    const struct {
        const char* from;
        const char* to;
        const char* input;  // header and row
        double expected[3]; // target_lat/target_x, target_lon/target_y, target_h/target_z
        bool hasHeight;
        const char* operation; // the start of the operation column
    } cases[] = {
        {"EPSG:4326",
         "EPSG:27700",
         "lat,lon\n51.5074,-0.1278\n",
         {530028.746949174674, 180380.094251255679, 0},
         false,
         "Inverse of OSGB36 to WGS 84 (6)"},
        {"EPSG:27700",
         "EPSG:4326",
         "easting,northing\n530028.746949,180380.094251\n",
         {51.507399995393, -0.127799987498, 0},
         false,
         "Inverse of British National Grid"},
        {"EPSG:4326",
         "EPSG:2154",
         "lat,lon\n48.8566,2.3522\n",
         {652469.022709135897, 6862035.259420079179, 0},
         false,
         "Inverse of RGF93 v1 to WGS 84"},
        {"EPSG:31983",
         "EPSG:4674",
         "x,y\n687406.933,7465617.977\n",
         {-22.906944441065, -43.172777780227, 0},
         false,
         "Inverse of UTM zone 23S"},
        {"EPSG:4979",
         "EPSG:4326+5773",
         "lat,lon,h\n49,2,50\n",
         {49, 2, 5.356506347656},
         true,
         "WGS 84 to EGM96 height (1)"},
        {"EPSG:4326+5773",
         "EPSG:4979",
         "lat,lon,h\n49,2,5.356506\n",
         {49, 2, 49.999999652344},
         true,
         "Inverse of WGS 84 to EGM96 height (1)"},
        {"'WGS 84'",
         "'WGS 84 + EGM96 height'",
         "lat,lon,h\n49,2,50\n",
         {49, 2, 5.356506347656},
         true,
         "WGS 84 to EGM96 height (1)"},
        {"EPSG:4979",
         "EPSG:4978",
         "lat,lon,h\n49,2,50\n",
         {4189913.803349102847, 146315.014117046027, 4790596.482951078564},
         true,
         ""},
        {"EPSG:4978",
         "EPSG:4979",
         "x,y,z\n4189913.803349,146315.014117,4790596.482951\n",
         {49, 1.999999999999, 49.999999872409},
         true,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        write("in.csv", c.input);
        ASSERT_EQ(
            run(std::string("datum --operation --from ") + c.from + " --to " + c.to + " in.csv"), 0)
            << read("err.txt");
        std::stringstream out(read("out.txt"));
        std::string header, row;
        std::getline(out, header);
        std::getline(out, row);
        EXPECT_TRUE(header.ends_with(",target_h,operation,error,note") ||
                    header.ends_with(",target_z,operation,error,note"))
            << header;
        // The fields of the row; the operation's text holds a comma, so it is quoted.
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (const char ch : row) {
            if (ch == '"')
                quoted = !quoted;
            else if (ch == ',' && !quoted)
                fields.emplace_back();
            else
                fields.back() += ch;
        }
        ASSERT_EQ(fields.size(),
                  static_cast<std::size_t>(std::count(header.begin(), header.end(), ',')) + 1)
            << row;
        const std::size_t first = fields.size() - 6;
        const bool geographic = c.expected[0] < 90 && c.expected[0] > -90;
        const double tolerance = geographic ? 1e-6 / 3600 : 1e-6;
        EXPECT_NEAR(std::stod(fields[first]), c.expected[0], tolerance);
        EXPECT_NEAR(std::stod(fields[first + 1]), c.expected[1], tolerance);
        if (c.hasHeight)
            EXPECT_NEAR(std::stod(fields[first + 2]), c.expected[2], 1e-6);
        else
            EXPECT_EQ(fields[first + 2], "");
        EXPECT_TRUE(fields[first + 3].starts_with(c.operation)) << fields[first + 3];
        EXPECT_NE(fields[first + 3].find(", accuracy "), std::string::npos) << fields[first + 3];
        EXPECT_EQ(fields[first + 4], "");
        EXPECT_EQ(fields[first + 5], "");
    }

    // Outside the target's area of use: transformed, and noted.
    write("paris.csv", "name,lat,lon\nParis,48.8566,2.3522\n");
    EXPECT_EQ(run("datum --from EPSG:4326 --to EPSG:27700 paris.csv"), 0);
    EXPECT_NE(read("out.txt").find(",,\"Outside the area of use of OSGB36 / British National Grid: "
                                   "United Kingdom (UK) - offshore"),
              std::string::npos)
        << read("out.txt");

    // --operation is the datum's; a grid a definition names must be installed.
    EXPECT_EQ(run("utm --operation paris.csv"), 2);
    EXPECT_EQ(read("err.txt"), "terravue-convert: --operation is for datum only\n");
    EXPECT_EQ(run("datum --from '+proj=longlat +ellps=clrk66 +nadgrids=conus' --to 4326 "
                  "paris.csv"),
              2);
    EXPECT_TRUE(read("err.txt").starts_with(
        "terravue-convert: --from: The grid conus is not installed: put it in /"))
        << read("err.txt");
}

// The grid commands as files go through them: a list of points to its grid and MGRS references
// (WGS 84 with its defining flattening when no ellipsoid is given), and that output, as it is,
// back to the points: the zone and hemisphere columns are found by name. Rio de Janeiro's grid is
// printed to the millimetre (23 S 687406.933 7465617.977); a bad row keeps its message.
TEST_F(ConvertProgram, GridCommandsThereAndBack) {
    write("points.csv", "name,lat,lon\n"
                        "Rio,22\u00b054'25\"S,43\u00b010'22\"W\n"
                        "North pole,90,0\n"
                        "Bad,95,0\n");
    EXPECT_EQ(run("utmups points.csv -o grid.csv"), 1);
    EXPECT_EQ(read("err.txt"), "terravue-convert: line 4: '95' is not a latitude: it must lie "
                               "between -90 and 90 degrees.\n");
    std::istringstream grid(read("grid.csv"));
    std::string header, rio, pole, bad;
    std::getline(grid, header);
    std::getline(grid, rio);
    std::getline(grid, pole);
    std::getline(grid, bad);
    EXPECT_EQ(header,
              "name,lat,lon,zone,hemisphere,easting,northing,convergence,k,mgrs,error,note");
    const std::regex rioRow("Rio,.*,23,S,687406\\.933\\d*,7465617\\.97\\d*,-0\\.71\\d*,"
                            "1\\.0000339\\d*,23KPQ8740665617,,");
    EXPECT_TRUE(std::regex_match(rio, rioRow)) << rio;
    EXPECT_EQ(pole, "North pole,90,0,0,N,2000000,2000000,0,0.994,ZAH0000000000,,");
    EXPECT_EQ(bad, "Bad,95,0,,,,,,,,'95' is not a latitude: it must lie between -90 and 90 "
                   "degrees.,");

    EXPECT_EQ(run("utmups-inverse grid.csv"), 1);
    std::istringstream back(read("out.txt"));
    std::getline(back, header);
    std::getline(back, rio);
    EXPECT_EQ(header, "name,lat,lon,zone,hemisphere,easting,northing,convergence,k,mgrs,error,note,"
                      "lat,lon,convergence,k,mgrs,error,note");
    // The point again, within 1e-9 degrees, and the same MGRS reference.
    const std::vector<std::string> fields = [&] {
        std::vector<std::string> f;
        std::istringstream s(rio);
        for (std::string part; std::getline(s, part, ',');)
            f.push_back(part);
        return f;
    }();
    ASSERT_EQ(fields.size(), 18u) << rio; // the empty note at the end is no field to getline
    EXPECT_NEAR(std::stod(fields[12]), -(22 + 54 / 60.0 + 25 / 3600.0), 1e-9);
    EXPECT_NEAR(std::stod(fields[13]), -(43 + 10 / 60.0 + 22 / 3600.0), 1e-9);
    EXPECT_EQ(fields[16], "23KPQ8740665617");
}

// The grid commands' options and what they refuse, with the options' names.
TEST_F(ConvertProgram, GridCommandOptions) {
    write("points.csv", "lat,lon\n-79.9,6.1\n");
    EXPECT_EQ(run("utmups --zone 31 --mgrs-precision 0.001 points.csv"), 0);
    EXPECT_EQ(read("out.txt").substr(read("out.txt").find('\n') + 1, 13), "-79.9,6.1,31,");
    EXPECT_EQ(run("utmups --zone=0 --mgrs-precision=100000 points.csv"), 0);
    EXPECT_TRUE(read("out.txt").ends_with(",BBZ,,\n")) << read("out.txt");

    write("grid.txt", "23 687406.933 7465617.977\n");
    write("nozone.csv", "easting,northing\n687406.933,7465617.977\n");
    const struct {
        const char* arguments;
        const char* message;
    } refused[] = {
        {"utmups --zone 61 points.csv",
         "--zone: '61' is not a zone: it must be 0 (UPS) or 1 to 60 (UTM)."},
        {"utmups --mgrs-precision 5 points.csv",
         "--mgrs-precision: '5' is not an MGRS precision: it must be 100000, 10000, 1000, 100, "
         "10, 1, 0.1, 0.01 or 0.001 m."},
        {"mgrs-inverse --ellipsoid Hayford points.csv",
         "ellipsoid: MGRS references are defined on WGS 84 only: choose \"WGS 84 "
         "(298.257223563)\"."},
        {"utmups-inverse nozone.csv", "no column named zone"},
        {"utmups-inverse --columns 1 grid.txt",
         "--columns needs 3 to 4 columns for utmups-inverse"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.arguments);
        EXPECT_EQ(run(r.arguments), 2);
        EXPECT_EQ(read("err.txt"), std::string("terravue-convert: ") + r.message + "\n");
    }
    // A zone without its hemisphere fails its row only.
    EXPECT_EQ(run("utmups-inverse grid.txt"), 1);
    EXPECT_EQ(read("err.txt"),
              "terravue-convert: line 1: The zone '23' has no hemisphere: write it 23N or 23S, "
              "or give a hemisphere column.\n");
    // The help names the commands and the option.
    EXPECT_EQ(run("--help"), 0);
    for (const char* word : {"utmups ", "utmups-inverse ", "mgrs-inverse ", "--mgrs-precision"})
        EXPECT_NE(read("out.txt").find(word), std::string::npos) << word;
}

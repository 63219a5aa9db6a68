// terravue-convert's GIS files under faults: a full disk in every format (a small tmpfs mounted in
// a mount namespace of the test's own where it may be, else a file-size limit), a Shapefile's
// replacement killed at each of its steps, two writers of one Shapefile at once, what killed
// runs leave behind; and texts, names and layers the formats would take otherwise.
#include "programfolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class GisOutputFaults : public test::ProgramFolder {
protected:
    // A list of that many points near Tehran, with a name.
    void writePoints(const std::string& name, int rows) const {
        std::string csv = "name,lat,lon\n";
        for (int k = 0; k < rows; ++k)
            csv += "P" + std::to_string(k) + "," + std::to_string(35 + k * 1e-4) + "," +
                   std::to_string(51 + k * 1e-4) + "\n";
        write(name, csv);
    }

    // Every file of a folder (a temporary one of a run too) by name, with its bytes.
    std::map<std::string, std::string> contents(const std::string& folder) const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(path(folder)))
            files[e.path().filename().string()] =
                e.is_regular_file() ? read(folder + "/" + e.path().filename().string()) : "(dir)";
        return files;
    }
    // The names in a folder that begin ".terravue-" (what a run left).
    std::set<std::string> leftovers(const std::string& folder) const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(path(folder)))
            if (e.path().filename().string().starts_with(".terravue-"))
                names.insert(e.path().filename().string());
        return names;
    }

    // Starts terravue-convert in the folder, its standard error to `errors`, TERRAVUE_TEST_STOP_AT
    // set to `stopAt` where given. Returns its process id.
    pid_t start(const std::vector<std::string>& arguments, const std::string& errors,
                const std::string& stopAt = {}) const {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir_.c_str()) != 0)
                ::_exit(127);
            const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(err, 2);
            ::setenv("XDG_CONFIG_HOME", path("config").c_str(), 1);
            ::setenv("XDG_DATA_HOME", path("data").c_str(), 1);
            if (!stopAt.empty())
                ::setenv("TERRAVUE_TEST_STOP_AT", stopAt.c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(TERRAVUE_CONVERT)};
            for (const std::string& a : arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(TERRAVUE_CONVERT, argv.data());
            ::_exit(127);
        }
        return pid;
    }
    // The process that stopped at the step (as it says on standard error, in `errors`), once it
    // has stopped; none when it did not within 30 s.
    std::optional<pid_t> stoppedAt(const std::string& step, const std::string& errors) const {
        const std::string said = "terravue: stopped at " + step + " (pid ";
        for (int wait = 0; wait < 3000; ++wait) {
            const std::string text = read(errors);
            const std::size_t at = text.find(said);
            if (at != std::string::npos && text.find(")\n", at) != std::string::npos) {
                const pid_t pid = std::stoi(text.substr(at + said.size()));
                std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
                std::string line;
                std::getline(stat, line);
                const std::size_t close = line.rfind(')');
                if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T')
                    return pid;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "no process stopped at " << step << ": " << read(errors);
        return std::nullopt;
    }
    // Runs a shell script in the folder "full", a file system of 1 MiB that is full when more is
    // written: a tmpfs mounted in a mount namespace of the test's own, where the test may do
    // that (as root), else a file-size limit of 1 MiB (a write then fails with "File too large",
    // SIGXFSZ ignored). "full" starts with what "old" holds; what the script leaves there is
    // copied to "after" (a tmpfs vanishes with its namespace), its exit status to "status".
    // Returns the system's reason for the failure to come.
    std::string runOnAFullDisk(const std::string& script) const {
        static const bool tmpfs = [] {
            const fs::path probe =
                fs::temp_directory_path() / ("terravue-mount-" + std::to_string(::getpid()));
            fs::create_directories(probe);
            const std::string line = "unshare -m sh -c 'mount -t tmpfs -o size=1m tmpfs " +
                                     probe.string() + "' >/dev/null 2>&1";
            const bool works = std::system(line.c_str()) == 0;
            fs::remove_all(probe);
            return works;
        }();
        fs::create_directories(path("old"));
        fs::create_directories(path("full"));
        fs::create_directories(path("after"));
        write("script.sh", std::string(tmpfs ? "mount -t tmpfs -o size=1m tmpfs full || exit 99\n"
                                             : "ulimit -f 1024; trap '' XFSZ\n") +
                               "cp -pR old/. full/\ncd full\n" + script +
                               "\necho $? >../status\ncp -pR . ../after/\n");
        EXPECT_EQ(shell(tmpfs ? "unshare -m bash script.sh" : "bash script.sh"), 0)
            << read("err.txt");
        return tmpfs ? "No space left on device" : "File too large";
    }
    // Waits for a child (or, with the test a subreaper, an orphan of one) to end; its status.
    static int reap(pid_t pid) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    }
};

struct FullDiskCase {
    const char* output;
    const char* format;                // --format, or none
    std::vector<const char*> sidecars; // of the old file, kept as they were
};
void PrintTo(const FullDiskCase& c, std::ostream* out) {
    *out << c.output;
}

class OnAFullDisk : public GisOutputFaults, public ::testing::WithParamInterface<FullDiskCase> {};

// Writing 20,000 points where 1 MiB fits: the run exits 2 with the system's reason; the old file
// (a Shapefile with its sidecars) stays as it was and nothing is left beside it. GDAL's GeoJSON,
// KML, GML, GeoJSONSeq and PGDUMP drivers used to exit 0 with the file cut short.
TEST_P(OnAFullDisk, TheOldFileStaysAndTheRunFails) {
    const FullDiskCase& c = GetParam();
    writePoints("in.csv", 20000);
    fs::create_directories(path("old"));
    write(std::string("old/") + c.output, "the old file");
    for (const char* sidecar : c.sidecars)
        write(std::string("old/") + sidecar, std::string("old ") + sidecar);
    const std::string format = *c.format ? std::string(" --format ") + c.format : "";
    const std::string reason =
        runOnAFullDisk(std::string("'") + TERRAVUE_CONVERT + "' utmups ../in.csv" + format +
                       " -o " + c.output + " >../run-out.txt 2>../run-err.txt");
    EXPECT_EQ(read("status"), "2\n") << read("run-err.txt");
    const std::string said = read("run-err.txt");
    EXPECT_TRUE(
        said.starts_with("terravue-convert: cannot write '" + std::string(c.output) + "': "))
        << said;
    // Each driver's words, the system's reason among them where the driver gives it (SQLite
    // says "database or disk is full", FlatGeobuf that a seek failed).
    if (std::string(c.output).ends_with(".gpkg") || std::string(c.output).ends_with(".fgb"))
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    else
        EXPECT_NE(said.find(reason), std::string::npos) << said;
    std::map<std::string, std::string> expected{{c.output, "the old file"}};
    for (const char* sidecar : c.sidecars)
        expected[sidecar] = std::string("old ") + sidecar;
    EXPECT_EQ(contents("after"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    GisFiles, OnAFullDisk,
    ::testing::Values(FullDiskCase{"old.geojson", "", {}}, FullDiskCase{"old.kml", "", {}},
                      FullDiskCase{"old.gml", "GML", {"old.xsd"}},
                      FullDiskCase{"old.geojsonl", "GeoJSONSeq", {}},
                      FullDiskCase{"old.sql", "PGDUMP", {}}, FullDiskCase{"old.csv", "", {}},
                      FullDiskCase{"old.gpkg", "", {}},
                      FullDiskCase{"old.shp", "", {"old.shx", "old.dbf", "old.prj", "old.qix"}},
                      FullDiskCase{"old.fgb", "", {}}),
    [](const ::testing::TestParamInfo<FullDiskCase>& c) {
        std::string name = c.param.output;
        return name.substr(name.find('.') + 1);
    });

// GeoJSON to standard output, a full file there: the run fails (it used to exit 0).
TEST_F(GisOutputFaults, StandardOutputOnAFullDiskFails) {
    writePoints("in.csv", 20000);
    const std::string reason = runOnAFullDisk(std::string("'") + TERRAVUE_CONVERT +
                                              "' utmups ../in.csv --format GeoJSON >out.geojson "
                                              "2>../run-err.txt");
    EXPECT_EQ(read("status"), "2\n");
    EXPECT_EQ(read("run-err.txt"),
              "terravue-convert: cannot write 'standard output': " + reason + "\n");
}

// The steps of a Shapefile's replacement over an old one with a spatial index the new one has
// not: those of the run itself, then those of the process that moves the files.
const std::vector<std::string> kSteps = {"written",      "journal",        "move:out.cpg",
                                         "move:out.dbf", "move:out.prj",   "move:out.shx",
                                         "move:out.shp", "remove:out.qix", "end"};
bool StepOfTheRun(const std::string& step) {
    return step == "written" || step == "journal";
}

// A run killed by SIGKILL at each step of a Shapefile's replacement: the folder holds the old set
// or the new one, whole, never a mix. Killed before the journal, the old set stays (and the
// next writer there removes what the run left); killed after, the process moving the files
// finishes, the new set is in place and nothing is left. With that process killed too (a power
// cut), the next writer in the folder finishes the moves from the journal.
TEST_F(GisOutputFaults, AShapefileKilledAtEachStepIsNeverMixed) {
    writePoints("old.csv", 2);
    writePoints("new.csv", 1000);
    fs::create_directories(path("reference"));
    ASSERT_EQ(run("utmups new.csv -o reference/out.shp"), 0) << read("err.txt");
    const auto newSet = contents("reference");
    ASSERT_EQ(newSet.size(), 5u); // .shp, .shx, .dbf, .prj, .cpg
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);

    for (const std::string& step : kSteps)
        for (const bool powerCut : {false, true}) {
            SCOPED_TRACE(step + (powerCut ? ", both processes killed" : ", the run killed"));
            fs::remove_all(path("w"));
            fs::create_directories(path("w"));
            ASSERT_EQ(run("utmups old.csv -o w/out.shp"), 0) << read("err.txt");
            write("w/out.qix", "the old index");
            const auto oldSet = contents("w");

            const pid_t writer = start({"utmups", "new.csv", "-o", "w/out.shp"}, "kill.txt", step);
            const auto stopped = stoppedAt(step, "kill.txt");
            ::kill(writer, SIGKILL);
            reap(writer);
            if (!stopped)
                continue;
            EXPECT_EQ(*stopped == writer, StepOfTheRun(step));
            if (*stopped != writer) {
                ::kill(*stopped, powerCut ? SIGKILL : SIGCONT);
                reap(*stopped);
            }
            auto now = contents("w");
            for (const std::string& left : leftovers("w"))
                now.erase(left);
            if (StepOfTheRun(step)) {
                EXPECT_EQ(now, oldSet);
                EXPECT_EQ(leftovers("w").size(), 1u);
            } else if (!powerCut) {
                EXPECT_EQ(now, newSet);
                EXPECT_TRUE(leftovers("w").empty());
            }
            // The next writer in the folder.
            ASSERT_EQ(run("utmups old.csv -o w/other.csv"), 0) << read("err.txt");
            now = contents("w");
            now.erase("other.csv");
            EXPECT_EQ(now, StepOfTheRun(step) ? oldSet : newSet);
            EXPECT_TRUE(leftovers("w").empty());
        }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// Two writers of one Shapefile: the second waits while the first puts its files in place, then
// puts its own; the set is always one writer's, whole. Twenty pairs run at once as well.
TEST_F(GisOutputFaults, TwoWritersOfOneShapefile) {
    writePoints("a.csv", 3);
    writePoints("b.csv", 2000);
    for (const char* name : {"a", "b"}) {
        fs::create_directories(path(std::string("reference-") + name));
        ASSERT_EQ(run(std::string("utmups ") + name + ".csv -o reference-" + name + "/out.shp"), 0);
    }
    const auto setA = contents("reference-a"), setB = contents("reference-b");
    fs::create_directories(path("w"));

    const pid_t first = start({"utmups", "a.csv", "-o", "w/out.shp"}, "first.txt", "move:out.dbf");
    ASSERT_TRUE(stoppedAt("move:out.dbf", "first.txt"));
    const pid_t second = start({"utmups", "b.csv", "-o", "w/out.shp"}, "second.txt");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    int status = 0;
    EXPECT_EQ(::waitpid(second, &status, WNOHANG), 0); // waiting for the folder
    // The helper of the first run is its child: continued, it ends, then the first, the second.
    const auto helper = std::stoi(read("first.txt").substr(read("first.txt").find("(pid ") + 5));
    ::kill(helper, SIGCONT);
    status = reap(first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read("first.txt");
    status = reap(second);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read("second.txt");
    EXPECT_EQ(contents("w"), setB);

    for (int round = 0; round < 20; ++round) {
        const pid_t a = start({"utmups", "a.csv", "-o", "w/out.shp"}, "a.txt");
        const pid_t b = start({"utmups", "b.csv", "-o", "w/out.shp"}, "b.txt");
        EXPECT_EQ(reap(a), 0) << read("a.txt");
        EXPECT_EQ(reap(b), 0) << read("b.txt");
        const auto now = contents("w");
        EXPECT_TRUE(now == setA || now == setB) << "round " << round;
    }
}

// A run reading a Shapefile while another puts a new set of its files in place waits for the set
// to be whole, then reads the new one: never the old .shp with the new .dbf.
TEST_F(GisOutputFaults, AReaderOfAShapefileWaitsForItsSet) {
    writePoints("a.csv", 3);
    writePoints("b.csv", 2000);
    fs::create_directories(path("w"));
    ASSERT_EQ(run("utmups a.csv -o w/out.shp"), 0) << read("err.txt");
    const pid_t writer =
        start({"utmups", "b.csv", "-o", "w/out.shp"}, "writer.txt", "move:out.dbf");
    ASSERT_TRUE(stoppedAt("move:out.dbf", "writer.txt"));
    const pid_t reader = start({"utmups", "w/out.shp", "-o", "read.csv"}, "reader.txt");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    int status = 0;
    EXPECT_EQ(::waitpid(reader, &status, WNOHANG), 0); // waiting for the set
    const auto helper = std::stoi(read("writer.txt").substr(read("writer.txt").find("(pid ") + 5));
    ::kill(helper, SIGCONT);
    EXPECT_EQ(reap(writer), 0) << read("writer.txt");
    EXPECT_EQ(reap(reader), 0) << read("reader.txt");
    const std::string rows = read("read.csv");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 2001) << read("reader.txt");
}

// What killed runs left is removed by the next writer in the folder, a live run's never: a
// folder of a run killed while writing, a temporary file of a dead run, none held; a live run's
// folder (a run stopped, its files complete) and a temporary file a live process holds stay, and
// so does what only looks like one (another name, another kind). The live run goes on.
TEST_F(GisOutputFaults, LeftoversOfDeadRunsOnlyAreRemoved) {
    writePoints("in.csv", 10);
    fs::create_directories(path("w"));
    const pid_t live = start({"utmups", "in.csv", "-o", "w/live.shp"}, "live.txt", "written");
    ASSERT_TRUE(stoppedAt("written", "live.txt"));
    const pid_t dead = start({"utmups", "in.csv", "-o", "w/dead.gpkg"}, "dead.txt", "written");
    ASSERT_TRUE(stoppedAt("written", "dead.txt"));
    ::kill(dead, SIGKILL);
    reap(dead);
    const std::set<std::string> runs = leftovers("w");
    ASSERT_EQ(runs.size(), 2u);

    write("w/.terravue-0123abcd.tmp", "a dead run's list");
    write("w/.terravue-89abcdef.tmp", "a live run's list");
    const int held = ::open(path("w/.terravue-89abcdef.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    write("w/.terravue-notes", "not a run's");
    fs::create_directories(path("w/.terravue-notes-folder"));

    ASSERT_EQ(run("utmups in.csv -o w/next.csv"), 0) << read("err.txt");
    std::set<std::string> expected{".terravue-89abcdef.tmp", ".terravue-notes",
                                   ".terravue-notes-folder"};
    for (const std::string& name : runs)
        if (fs::exists(path("w/" + name + "/live.shp")))
            expected.insert(name);
    EXPECT_EQ(expected.size(), 4u);
    EXPECT_EQ(leftovers("w"), expected);
    ::close(held);

    ::kill(live, SIGCONT);
    const int status = reap(live);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read("live.txt");
    EXPECT_TRUE(fs::exists(path("w/live.dbf")));
    ASSERT_EQ(run("utmups in.csv -o w/next.csv"), 0) << read("err.txt");
    EXPECT_EQ(leftovers("w"), (std::set<std::string>{".terravue-notes", ".terravue-notes-folder"}));
}

// Texts that are not UTF-8 keep every character in every GIS format, each part that is not
// replaced by U+FFFD as Python's decoder replaces it ("errors=replace"), with a warning; KML used
// to turn the whole text into ASCII ("Caf?? ? bar"). A field's name too.
TEST_F(GisOutputFaults, TextsThatAreNotUtf8KeepTheirCharacters) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"Caf\xc3\xa9 \xff bar", "Caf\xc3\xa9 \xef\xbf\xbd bar"},   // a bad byte
        {"M\xfcller", "M\xef\xbf\xbdller"},                         // Latin-1
        {"\xe2\x82x", "\xef\xbf\xbdx"},                             // a character cut short
        {"\xed\xa0\x80!", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd!"}, // a surrogate
        {"\xf0\x9f\x93\x8d pin", "\xf0\x9f\x93\x8d pin"},           // valid, kept
    };
    std::string csv = "name,lat,lon,r\xe9marque\n";
    for (const auto& c : cases)
        csv += std::string(c.text) + ",35.5,51.5,x\n";
    write("in.csv", csv);
    for (const char* output : {"out.kml", "out.geojson", "out.gpkg", "out.shp"}) {
        SCOPED_TRACE(output);
        ASSERT_EQ(run(std::string("utmups in.csv -o ") + output), 0) << read("err.txt");
        EXPECT_NE(read("err.txt").find("terravue-convert: 5 texts held bytes that are not UTF-8 "
                                       "(the first on line 1): each such part is written as "
                                       "U+FFFD (\xef\xbf\xbd), the characters around it as they "
                                       "were\n"),
                  std::string::npos)
            << read("err.txt");
        ASSERT_EQ(shell(std::string("ogrinfo -ro -al ") + output), 0);
        const std::string info = read("out.txt");
        for (const auto& c : cases)
            EXPECT_NE(info.find(std::string(" = ") + c.written + "\n"), std::string::npos)
                << c.written << "\n"
                << info;
        EXPECT_NE(info.find("r\xef\xbf\xbdmarque"), std::string::npos) << info;
    }
}

// A GeoPackage named gpkg_points.gpkg (or sqlite_...) is written, its layer named
// layer_gpkg_points with a warning: GDAL refuses a layer named with "gpkg" first, SQLite a table
// with "sqlite_".
TEST_F(GisOutputFaults, ALayerNamedAsTheFormatKeepsForItself) {
    write("in.csv", "lat,lon\n35.5,51.5\n");
    for (const auto& [output, layer, reserved] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"gpkg_points.gpkg", "layer_gpkg_points", "gpkg"},
             {"SQLite_x.gpkg", "layer_SQLite_x", "SQLite_"},
             {"GPKG_points.gpkg", "GPKG_points", ""}}) {
        SCOPED_TRACE(output);
        ASSERT_EQ(run("utmups in.csv -o " + output), 0) << read("err.txt");
        EXPECT_EQ(read("err.txt"), reserved.empty()
                                       ? ""
                                       : "terravue-convert: the layer is named '" + layer +
                                             "': a layer's name may not begin with '" + reserved +
                                             "', which the format keeps for its own tables\n");
        ASSERT_EQ(shell("ogrinfo -ro -q " + output), 0);
        EXPECT_EQ(read("out.txt"), "1: " + layer + " (Point)\n");
    }
}

// A GIS file whose fields are named with a semicolon or a tab is read as a list, converted and
// written, and the list written read again: every column where it was (the names used to be
// written unquoted, and the next reading took the tab or the semicolon for the delimiter).
TEST_F(GisOutputFaults, FieldNamesHoldingADelimiterReadBack) {
    write("in.csv", "lat,lon,\"a;b\",\"c\td\"\n35.5,51.5,x,y\n");
    ASSERT_EQ(run("utmups in.csv -o names.gpkg"), 0) << read("err.txt");
    ASSERT_EQ(run("utmups names.gpkg -o again.csv"), 0) << read("err.txt");
    ASSERT_EQ(run("utmups --strict again.csv -o third.csv"), 0) << read("err.txt");
    const std::string third = read("third.csv");
    EXPECT_TRUE(third.starts_with("lat,lon,lat,lon,\"a;b\",\"c\td\",zone,")) << third;
    EXPECT_NE(third.find("\n35.5,51.5,35.5,51.5,x,y,39,N,"), std::string::npos) << third;
}

} // namespace

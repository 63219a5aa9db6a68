// A test's own folder to run terravue-convert in: lists written there and outputs read back, the
// program (or any shell command) run there with its standard output and error in out.txt and
// err.txt. For the tests of terravue-convert as a program (TERRAVUE_CONVERT is its path).
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test {

class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder, named after the test (a parameterised one's "Suite/Case/0" with no '/').
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir_ = std::filesystem::temp_directory_path() /
               ("terravue-test-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path path(const std::string& name) const { return dir_ / name; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs a shell command in the folder, its standard input empty, its output and errors to
    // out.txt and err.txt, with settings and data folders of the test's own in place of the
    // user's (XDG_CONFIG_HOME, XDG_DATA_HOME: config/ and data/ in the folder, made only where a
    // test makes them, so PROJ finds the grids of proj-data and none the user installed).
    // Returns the exit status.
    int shell(const std::string& command) const {
        const std::string line = "cd '" + dir_.string() + "' && export XDG_CONFIG_HOME='" +
                                 path("config").string() + "' XDG_DATA_HOME='" +
                                 path("data").string() + "' && " + command +
                                 " >out.txt 2>err.txt </dev/null";
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Runs terravue-convert with the arguments (a shell command line).
    int run(const std::string& arguments) const {
        return shell(std::string("'") + TERRAVUE_CONVERT + "' " + arguments);
    }
    // GDAL's validate_gpkg.py, where Debian's python3-gdal installs it; empty when it is not.
    static std::string validateGpkg() {
        for (const char* script : {"/usr/share/doc/python3-gdal/examples/validate_gpkg.py",
                                   "/usr/lib/python3/dist-packages/osgeo_utils/samples/"
                                   "validate_gpkg.py"})
            if (std::filesystem::exists(script))
                return script;
        return {};
    }

    std::filesystem::path dir_;
};

} // namespace test

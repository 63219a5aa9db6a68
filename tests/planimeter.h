// GeographicLib's Planimeter(1) run on a polygon, as an independent measure of it: the area
// tests compare with what it prints.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace planimeter {

struct Measure {
    int vertices = 0;
    double perimeter = 0; // m
    double area = 0;      // m^2, its sign dropped
};

// The vertices as texts Planimeter reads ("35.6892 51.389", "35:41:22.2 51:23:20"), on the
// ellipsoid of semi-major axis `a` and flattening `f` ("1/298.257223563"). Perimeters come to
// 1e-10 m, areas to 1e-5 m^2. A vertices of 0 means it did not run.
inline Measure Run(const std::vector<std::string>& vertices, const std::string& a = "6378137",
                   const std::string& f = "1/298.257223563") {
    const std::filesystem::path input = std::filesystem::temp_directory_path() /
                                        ("planimeter-" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream out(input);
        for (const std::string& v : vertices)
            out << v << '\n';
    }
    const std::string command =
        "Planimeter -p 10 -e " + a + " " + f + " < '" + input.string() + "'";
    Measure m;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[256] = {};
        if (std::fgets(line, sizeof line, pipe)) {
            std::istringstream in(line);
            in >> m.vertices >> m.perimeter >> m.area;
            if (m.area < 0)
                m.area = -m.area;
        }
        ::pclose(pipe);
    }
    std::filesystem::remove(input);
    return m;
}

} // namespace planimeter

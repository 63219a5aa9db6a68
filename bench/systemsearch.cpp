// Finding a coordinate system as the user types (geodesy/datum.h, FindSystems): the index of
// PROJ's database read once, then one search a keystroke, for a few queries typed letter by
// letter; and the operation column of a datum list (LastOperation), per point, where PROJ
// chooses among several operations and where it has only one. Wall times of this process (the
// first read of the database included in the index's).
#include "bench/typing.h"
#include "geodesy/datum.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The time a list of operations takes per point, in milliseconds.
double OperationPerPoint(const char* source, const char* target, double lat0, double lon0,
                         int points) {
    geodesy::DatumTransformation t(source, target);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < points; ++i) {
        t.Transform(lat0 + (i % 50) * 0.1, lon0 + (i % 37) * 0.1, 0);
        t.LastOperation();
    }
    return MillisecondsSince(start) / points;
}

double TransformPerPoint(const char* source, const char* target, double lat0, double lon0,
                         int points) {
    geodesy::DatumTransformation t(source, target);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < points; ++i)
        t.Transform(lat0 + (i % 50) * 0.1, lon0 + (i % 37) * 0.1, 0);
    return MillisecondsSince(start) / points;
}

} // namespace

int main() {
    auto start = std::chrono::steady_clock::now();
    geodesy::LoadSystems();
    std::printf("index of PROJ's database read once: %.0f ms\n", MillisecondsSince(start));

    bench::PrintTypingTable([&](const char* query) {
        const std::string typed = query;
        std::vector<double> best(typed.size(), 1e9);
        constexpr int kRepeats = 20;
        for (std::size_t n = 1; n <= typed.size(); ++n)
            for (int r = 0; r < kRepeats; ++r) {
                start = std::chrono::steady_clock::now();
                const auto found = geodesy::FindSystems(typed.substr(0, n));
                best[n - 1] = std::min(best[n - 1], MillisecondsSince(start));
                if (found.size() > 100000)
                    std::printf("?");
            }
        return best;
    });

    constexpr int kPoints = 2000;
    std::printf("\nper point, ms              Transform  +LastOperation\n");
    std::printf("ED50 to WGS 84 (a choice)  %9.4f  %14.4f\n",
                TransformPerPoint("EPSG:4230", "EPSG:4326", 36, -9, kPoints),
                OperationPerPoint("EPSG:4230", "EPSG:4326", 36, -9, kPoints));
    std::printf("WGS 84 to UTM 31N (one)    %9.4f  %14.4f\n",
                TransformPerPoint("EPSG:4326", "EPSG:32631", 40, 0, kPoints),
                OperationPerPoint("EPSG:4326", "EPSG:32631", 40, 0, kPoints));
}

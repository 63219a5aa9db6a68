// The queries a coordinate system is looked for with as a user types them, letter by letter, and
// the table of their keystrokes: the search alone (systemsearch.cpp) and a keystroke in a shown
// system box (systemfield.cpp).
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

inline constexpr const char* kTypedQueries[] = {"British National",
                                                "27700",
                                                "WGS 84 / UTM zone 31N",
                                                "Lambert-93",
                                                "sirgas 2000 utm 23s",
                                                "EGM96",
                                                "e"};

// Prints, for each query, its letters and the slowest and mean of the times (milliseconds)
// `keystrokes(query)` gives for its letters typed one by one, each the best of its runs; then
// the slowest keystroke of all against the goal.
template <class Keystrokes> void PrintTypingTable(const Keystrokes& keystrokes) {
    std::printf("%-24s %8s %12s %12s\n", "typed letter by letter", "letters", "slowest ms",
                "mean ms");
    double slowest = 0;
    for (const char* query : kTypedQueries) {
        const std::vector<double> best = keystrokes(query);
        double total = 0, worst = 0;
        for (double ms : best) {
            total += ms;
            worst = std::max(worst, ms);
        }
        slowest = std::max(slowest, worst);
        std::printf("%-24s %8zu %12.2f %12.2f\n", query, best.size(), worst,
                    total / static_cast<double>(best.size()));
    }
    std::printf("slowest keystroke: %.2f ms (the goal: under 100 ms)\n", slowest);
}

} // namespace bench

#!/usr/bin/env bash
# terravue-convert area against Planimeter (GeographicLib) on single polygons of many vertices,
# both pinned to two CPUs: a circle, where few edges overlap along any axis; a comb, whose long
# teeth all overlap along one; and a star, whose edges all gather at its centre. The polygon's
# crossing check is the part that grows with the vertices beyond the area itself. Three runs
# each, alternately; the median wall time and peak memory (GNU time's maximum resident set), the
# areas both print, and our ratio to Planimeter. Not part of the tests.
#   bash bench/area.sh [VERTICES] [PROGRAM]
# PROGRAM: another terravue-convert to time in place of the one built here (an older build, for
# a before and after).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/convert-common.sh
vertices=${1:-400000}
[ -n "${2:-}" ] && convert=$2

# The polygons, "lat lon" in decimal degrees with nine decimals, near Tehran: a circle 1.1 km
# across; a comb of vertices/4 teeth 900 m long and 11 cm wide; a star of vertices/2 rays
# between 55 m and 1.1 km from its centre.
awk -v n="$vertices" 'BEGIN { pi = atan2(0, -1); c = cos(35.7 * pi / 180)
    for (i = 0; i < n; i++) { a = 2 * pi * i / n
        printf "%.9f %.9f\n", 35.7 + 0.01 * sin(a), 51.4 + 0.01 * cos(a) / c } }' >"$work/circle.txt"
awk -v n="$vertices" 'BEGIN { t = int(n / 4); h = 1e-6
    printf "%.9f %.9f\n", 35.6, 51.299
    for (i = 0; i < t; i++) { y = 35.6 + 2 * i * h
        printf "%.9f %.9f\n%.9f %.9f\n%.9f %.9f\n", y, 51.31, y + h, 51.31, y + h, 51.3
        if (i + 1 < t) printf "%.9f %.9f\n", y + 2 * h, 51.3 }
    printf "%.9f %.9f\n", 35.6 + (2 * t - 1) * h, 51.299 }' >"$work/comb.txt"
awk -v n="$vertices" 'BEGIN { pi = atan2(0, -1); c = cos(35.69 * pi / 180)
    for (i = 0; i < n; i++) { a = 2 * pi * i / n; r = i % 2 == 0 ? 0.01 : 0.0005
        printf "%.9f %.9f\n", 35.69 + r * sin(a), 51.39 + r * cos(a) / c } }' >"$work/star.txt"

for round in 1 2 3; do
    for shape in circle comb star; do
        timed "ours_$shape" "$work/ours_$shape.out" taskset -c 0,1 "$convert" area --quiet \
            "$work/$shape.txt"
        timed "planimeter_$shape" "$work/planimeter_$shape.out" taskset -c 0,1 sh -c \
            "Planimeter -p 10 <'$work/$shape.txt'"
    done
done

echo "$vertices vertices a polygon ($(wc -l <"$work/comb.txt") the comb); $convert; 3 runs each"
for shape in circle comb star; do
    # Our output: its header, then the polygon's row ("" vertices perimeter area error note).
    echo "$shape: area ours $(awk 'NR == 2 { print $4 }' "$work/ours_$shape.out")," \
        "Planimeter's $(awk '{ print $3 < 0 ? -$3 : $3 }' "$work/planimeter_$shape.out")" \
        "$(awk 'NR == 2 { sub(/^("[^"]*"|[^ ]+) [^ ]+ [^ ]+ [^ ]+ /, "")
            if ($0 != "\"\" \"\"") print "(error, note: " $0 ")" }' "$work/ours_$shape.out")"
done
awk '{ n = $1; k = ++c[n]; t[n, k] = $2; if ($3 > m[n]) m[n] = $3 }
function median(n,   a, i, j, x) {
    for (i = 1; i <= c[n]; i++) a[i] = t[n, i]
    for (i = 2; i <= c[n]; i++)
        for (j = i; j > 1 && a[j - 1] > a[j]; j--) { x = a[j]; a[j] = a[j - 1]; a[j - 1] = x }
    return a[int((c[n] + 1) / 2)]
}
END {
    printf "%-8s %10s %10s %10s %10s   %s\n", "polygon", "ours s", "Plan. s", "ours MB",
        "Plan. MB", "ours / Planimeter (time, memory)"
    split("circle comb star", shapes, " ")
    for (s = 1; s <= 3; s++) {
        o = "ours_" shapes[s]; p = "planimeter_" shapes[s]
        printf "%-8s %10.2f %10.2f %10.1f %10.1f   %.2f, %.2f\n", shapes[s], median(o),
            median(p), m[o], m[p], median(o) / median(p), m[o] / m[p]
    }
}' "$work/results"

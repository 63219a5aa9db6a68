#!/usr/bin/env bash
# terravue-convert writing GIS files against the same run writing CSV: 1,000,000 points through
# utm into CSV, GeoPackage, FlatGeobuf and GeoJSON; three alternating runs each, the median wall
# time, peak memory (GNU time's maximum resident set), and each format's ratio to CSV. The
# GeoPackage is to take at most twice the time of the CSV. Not part of the tests.
#   bash bench/gis.sh [ROWS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash bench/setup.sh
rows=${1:-1000000}
cmake -S . -B build-convert -DCMAKE_BUILD_TYPE=Release -DTERRAVUE_TESTS=OFF >/dev/null
cmake --build build-convert -j 2 --target terravue-convert >/dev/null
convert=build-convert/cli/terravue-convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Latitude 0..84 N, longitude 48..54 E, fixed pseudo-random points, with a header and a name.
awk -v n="$rows" 'BEGIN { srand(39); print "name,lat,lon"; for (i = 0; i < n; i++)
    printf "P%d,%.9f,%.9f\n", i, rand() * 84, 48 + rand() * 6 }' >"$work/geo.csv"

measure() { # name, output: appends "name seconds megabytes"
    /usr/bin/time -f "%e %M" -o "$work/time" \
        "$convert" utm --zone 39 --quiet "$work/geo.csv" -o "$work/$2" >/dev/null
    read -r seconds kilobytes <"$work/time"
    printf '%s %s %s\n' "$1" "$seconds" "$(awk -v k="$kilobytes" 'BEGIN { printf "%.1f", k / 1024 }')" \
        >>"$work/results"
    rm -f "$work/$2"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for run in 1 2 3; do
    measure csv out.csv
    measure gpkg out.gpkg
    measure fgb out.fgb
    measure geojson out.geojson
done

echo "$rows points, utm, $(nproc) cores; median of 3 runs; load average before $load_before," \
    "after $(cut -d' ' -f1-3 /proc/loadavg)"
sort -k1,1 -k2,2n "$work/results" | awk '
{ n[$1]++; t[$1, n[$1]] = $2; m[$1, n[$1]] = $3 }
END {
    printf "%-8s %9s %9s   %s\n", "output", "wall s", "peak MB", "time / CSV"
    split("csv gpkg fgb geojson", names, " ")
    for (k = 1; k <= 4; k++) {
        f = names[k]
        median[f] = t[f, 2]
        printf "%-8s %9.2f %9.1f   %.2f\n", f, t[f, 2], m[f, 2], t[f, 2] / t["csv", 2]
    }
}'

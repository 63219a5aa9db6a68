#!/usr/bin/env bash
# terravue-convert writing GIS files against the same run writing CSV: 1,000,000 points through
# utm into CSV, GeoPackage, FlatGeobuf and GeoJSON; three alternating runs each, the median wall
# time, peak memory (GNU time's maximum resident set), and each format's ratio to CSV. The
# GeoPackage is to take at most twice the time of the CSV. Pinned to two CPUs (taskset), as every
# benchmark is. Not part of the tests.
#   bash bench/gis.sh [ROWS]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/convert-common.sh
# The points of zone 39 with a header and a name.
zone39_points | awk 'BEGIN { print "name,lat,lon" } { printf "P%d,%s,%s\n", NR - 1, $1, $2 }' \
    >"$work/geo.csv"

measure() { # name, output file
    timed "$1" /dev/null taskset -c 0,1 "$convert" utm --zone 39 --quiet "$work/geo.csv" \
        -o "$work/$2"
    rm -f "$work/$2"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for run in 1 2 3; do
    measure csv out.csv
    measure gpkg out.gpkg
    measure fgb out.fgb
    measure geojson out.geojson
done

echo "$rows points, utm, on $(taskset -c 0,1 nproc) of $(nproc) CPUs; median of 3 runs;" \
    "load average before $load_before, after $(cut -d' ' -f1-3 /proc/loadavg)"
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

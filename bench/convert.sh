#!/usr/bin/env bash
# terravue-convert against cs2cs (PROJ) and GeoConvert (GeographicLib) on the same file of
# 1,000,000 points of UTM zone 39, forward and inverse, in one run: wall time and peak memory
# (GNU time's maximum resident set), and our ratio to each. Not part of the tests.
#   bash bench/convert.sh [ROWS]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/convert-common.sh
zone39_points >"$work/geo.txt"
"$convert" utm --zone 39 --quiet "$work/geo.txt" | awk '{ print $4, $5 }' >"$work/grid.txt"
awk '{ print "39n", $1, $2 }' "$work/grid.txt" >"$work/grid-geoconvert.txt"

timed ours_fwd /dev/null "$convert" utm --zone 39 --quiet "$work/geo.txt"
timed cs2cs_fwd /dev/null sh -c "cs2cs -f %.9f EPSG:4326 EPSG:32639 <'$work/geo.txt'"
timed geoconvert_fwd /dev/null sh -c "GeoConvert -u -z 39 -p 3 <'$work/geo.txt'"
timed ours_inv /dev/null "$convert" utm-inverse --zone 39 --quiet "$work/grid.txt"
timed cs2cs_inv /dev/null sh -c "cs2cs -f %.9f EPSG:32639 EPSG:4326 <'$work/grid.txt'"
timed geoconvert_inv /dev/null sh -c "GeoConvert -g -p 3 <'$work/grid-geoconvert.txt'"

echo "$rows points, UTM zone 39, $(nproc) cores"
awk '{ t[$1] = $2; m[$1] = $3 }
END {
    printf "%-16s %9s %9s   %s\n", "run", "wall s", "peak MB", "ours / peer (wall, memory)"
    split("fwd inv", dirs, " ")
    for (d = 1; d <= 2; d++) {
        D = dirs[d]
        split("ours cs2cs geoconvert", names, " ")
        for (k = 1; k <= 3; k++) {
            n = names[k] "_" D
            ratio = ""
            if (k > 1)
                ratio = sprintf("%.2f, %.2f", t["ours_" D] / t[n], m["ours_" D] / m[n])
            printf "%-16s %9.2f %9.1f   %s\n", n, t[n], m[n], ratio
        }
    }
}' "$work/results"

#!/usr/bin/env bash
# terravue-convert's grid commands against cs2cs (PROJ) and GeoConvert (GeographicLib) on the
# same 1,000,000 points, in one run: utmups (zone, hemisphere, easting, northing, convergence,
# scale and MGRS of each point) against cs2cs EPSG:4326 EPSG:32639 and GeoConvert -u; the grid
# back (utmups-inverse) against cs2cs EPSG:32639 EPSG:4326 and GeoConvert -g; the MGRS references
# back (mgrs-inverse) against GeoConvert -g. Each run five times, alternately; the fastest and
# the median wall time, the median CPU time (user and system, all threads), the largest peak
# memory (GNU time's maximum resident set), and our ratios. On a machine shared with other work
# the fastest run is the one that had the cores to itself: the peers run on one thread, we on
# one per core, so we lose more to a busy neighbour. Not part of the tests.
#   bash bench/gridref.sh [ROWS]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/convert-common.sh
# The points of bench/convert.sh, all of them in zone 39, the standard zone of every point.
zone39_points >"$work/geo.txt"
"$convert" utmups --quiet "$work/geo.txt" >"$work/utmups.txt"
# The grid as "39N easting northing", which utmups-inverse, GeoConvert -g and (without the
# zone) cs2cs read; and the MGRS references.
awk '{ print $3 $4, $5, $6 }' "$work/utmups.txt" >"$work/grid.txt"
awk '{ print $2, $3 }' "$work/grid.txt" >"$work/grid-cs2cs.txt"
awk '{ print $9 }' "$work/utmups.txt" >"$work/mgrs.txt"

for round in 1 2 3 4 5; do
    timed ours_fwd /dev/null "$convert" utmups --quiet "$work/geo.txt"
    timed cs2cs_fwd /dev/null sh -c "cs2cs -f %.9f EPSG:4326 EPSG:32639 <'$work/geo.txt'"
    timed geoconvert_fwd /dev/null sh -c "GeoConvert -u -p 3 <'$work/geo.txt'"
    timed ours_inv /dev/null "$convert" utmups-inverse --quiet "$work/grid.txt"
    timed cs2cs_inv /dev/null sh -c "cs2cs -f %.9f EPSG:32639 EPSG:4326 <'$work/grid-cs2cs.txt'"
    timed geoconvert_inv /dev/null sh -c "GeoConvert -g -p 3 <'$work/grid.txt'"
    timed ours_mgrs /dev/null "$convert" mgrs-inverse --quiet "$work/mgrs.txt"
    timed geoconvert_mgrs /dev/null sh -c "GeoConvert -g -p 3 <'$work/mgrs.txt'"
done

echo "$rows points, zone 39 (0 to 84 N, 48 to 54 E), $(nproc) cores; 5 runs each"
awk '{ n = $1; k = ++c[n]; t[n, k] = $2; u[n, k] = $4; if ($3 > m[n]) m[n] = $3 }
# The median and the smallest of the five figures of a run.
function sorted(a, n, i, j, x) {
    for (i = 2; i <= n; i++)
        for (j = i; j > 1 && a[j - 1] > a[j]; j--) {
            x = a[j]; a[j] = a[j - 1]; a[j - 1] = x
        }
}
function pick(f, n, which,   a, i) {
    for (i = 1; i <= c[n]; i++)
        a[i] = f == "t" ? t[n, i] : u[n, i]
    sorted(a, c[n])
    return which == "min" ? a[1] : a[int((c[n] + 1) / 2)]
}
END {
    printf "%-16s %8s %8s %8s %8s   %s\n", "run", "best s", "median s", "cpu s", "peak MB",
        "ours / peer (best, median, cpu, memory)"
    split("fwd inv mgrs", dirs, " ")
    for (d = 1; d <= 3; d++) {
        D = dirs[d]
        o = "ours_" D
        split("ours cs2cs geoconvert", names, " ")
        for (k = 1; k <= 3; k++) {
            n = names[k] "_" D
            if (!((n, 1) in t))
                continue
            ratio = ""
            if (k > 1)
                ratio = sprintf("%.2f, %.2f, %.2f, %.2f", pick("t", o, "min") / pick("t", n, "min"),
                                pick("t", o, "med") / pick("t", n, "med"),
                                pick("u", o, "med") / pick("u", n, "med"), m[o] / m[n])
            printf "%-16s %8.2f %8.2f %8.2f %8.1f   %s\n", n, pick("t", n, "min"),
                pick("t", n, "med"), pick("u", n, "med"), m[n], ratio
        }
    }
}' "$work/results"

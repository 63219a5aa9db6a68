#!/usr/bin/env bash
# terravue-convert datum against cs2cs (PROJ) on the same file of 1,000,000 points: ED50 to
# WGS 84 in ED50's area (Western Europe, where PROJ chooses among the EPSG dataset's Helmert
# shifts point by point, and in Spain names the grid of a better one that proj-data lacks),
# DHDN to ETRS89 in Germany (the BETA2007 grid of proj-data), and WGS 84 to ED50 in North
# America, every row outside ED50's area of use (its 700-character area given once, not in each
# row's note). Wall time and peak memory (GNU time's maximum resident set), and our ratio to
# cs2cs, both pinned to two CPUs. Not part of the tests.
#   bash bench/datum.sh [ROWS]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/convert-common.sh
# Fixed pseudo-random points, blank-separated decimal degrees with nine decimals: 36 to 70 N,
# 9 W to 30 E for ED50; 47.5 to 54.5 N, 6.5 to 14.5 E for DHDN.
awk -v n="$rows" 'BEGIN { srand(50); for (i = 0; i < n; i++)
    printf "%.9f %.9f\n", 36 + rand() * 34, -9 + rand() * 39 }' >"$work/ed50.txt"
awk -v n="$rows" 'BEGIN { srand(31); for (i = 0; i < n; i++)
    printf "%.9f %.9f\n", 47.5 + rand() * 7, 6.5 + rand() * 8 }' >"$work/dhdn.txt"
# 30 to 45 N, 100 to 75 W.
awk -v n="$rows" 'BEGIN { srand(7); for (i = 0; i < n; i++)
    printf "%.9f %.9f\n", 30 + rand() * 15, -100 + rand() * 25 }' >"$work/outside.txt"

measure() { # name, command...: its output kept in $work/name.out
    timed "$1" "$work/$1.out" taskset -c 0,1 "${@:2}"
}

measure ours_ed50 "$convert" datum --from EPSG:4230 --to EPSG:4326 --quiet "$work/ed50.txt"
measure cs2cs_ed50 sh -c "cs2cs -f %.9f EPSG:4230 EPSG:4326 <'$work/ed50.txt'"
measure ours_dhdn "$convert" datum --from EPSG:4314 --to EPSG:4258 --quiet "$work/dhdn.txt"
measure cs2cs_dhdn sh -c "cs2cs -f %.9f EPSG:4314 EPSG:4258 <'$work/dhdn.txt'"
measure ours_outside "$convert" datum --from EPSG:4326 --to EPSG:4230 --quiet "$work/outside.txt"
measure cs2cs_outside sh -c "cs2cs -f %.9f EPSG:4326 EPSG:4230 <'$work/outside.txt'"

# The same points both ways: the largest difference in degrees between our results and cs2cs's
# (which prints nine decimals), and the rows we failed. cs2cs's three numbers are read from the
# end of the line: our note, when a row has one, holds blanks.
agreement() { # ours, cs2cs
    paste -d ' ' "$1" "$2" | awk '{
        d = $3 - $(NF - 2); if (d < 0) d = -d; if (d > m) m = d
        d = $4 - $(NF - 1); if (d < 0) d = -d; if (d > m) m = d
        if ($6 != "\"\"") failed++ }
        END { printf "largest difference %.1e deg, %d rows failed\n", m, failed }'
}

echo "$rows points, on CPUs 0 and 1 of $(nproc)"
awk '{ t[$1] = $2; m[$1] = $3 }
END {
    printf "%-12s %9s %9s   %s\n", "run", "wall s", "peak MB", "ours / cs2cs (wall, memory)"
    split("ed50 dhdn outside", pairs, " ")
    for (p = 1; p <= 3; p++) {
        P = pairs[p]
        printf "%-12s %9.2f %9.1f\n", "ours_" P, t["ours_" P], m["ours_" P]
        printf "%-12s %9.2f %9.1f   %.2f, %.2f\n", "cs2cs_" P, t["cs2cs_" P], m["cs2cs_" P],
            t["ours_" P] / t["cs2cs_" P], m["ours_" P] / m["cs2cs_" P]
    }
}' "$work/results"
echo "ED50 to WGS 84: $(agreement "$work/ours_ed50.out" "$work/cs2cs_ed50.out")"
echo "DHDN to ETRS89: $(agreement "$work/ours_dhdn.out" "$work/cs2cs_dhdn.out")"
echo "WGS 84 to ED50 outside its area: $(agreement "$work/ours_outside.out" \
    "$work/cs2cs_outside.out"), our output $(($(wc -c <"$work/ours_outside.out") / 1000000)) MB"

#!/usr/bin/env bash
# Start-up time and peak memory of the program against the toolkit's floor: both started
# offscreen, alternately, RUNS times each (default 15), on CPU 1. Prints both medians and the
# ratios. Usage: bash bench/startup.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build-bench}
runs=${2:-15}
export QT_QPA_PLATFORM=offscreen
ours=() floor=() oursRss=() floorRss=()
measure() { # prints "milliseconds kilobytes": wall time to the nanosecond, peak RSS from time(1)
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o /tmp/terravue-startup.$$ taskset -c 1 "$1" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "$(((end - start) / 1000)) $(cat /tmp/terravue-startup.$$)" |
        awk '{printf "%.1f %s\n", $1 / 1000, $2}'
}
for ((k = 0; k < runs; ++k)); do
    read -r t m < <(measure "$build/bench/startup_harness"); ours+=("$t"); oursRss+=("$m")
    read -r t m < <(measure "$build/bench/qt_floor"); floor+=("$t"); floorRss+=("$m")
done
rm -f /tmp/terravue-startup.$$
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
ot=$(median "${ours[@]}"); ft=$(median "${floor[@]}")
om=$(median "${oursRss[@]}"); fm=$(median "${floorRss[@]}")
printf '%-22s %10s %14s\n' "" "wall (ms)" "peak RSS (kB)"
printf '%-22s %10s %14s\n' "terravue" "$ot" "$om" "Qt floor (6 x 40 edits)" "$ft" "$fm"
awk -v a="$ot" -v b="$ft" -v c="$om" -v d="$fm" \
    'BEGIN {printf "%-22s %10.2f %14.2f\n", "ratio", a / b, c / d}'

# What the benchmarks of terravue-convert share, sourced by them from the top of the tree with
# their arguments, after `set -euo pipefail`: the peers installed (bench/setup.sh), a release build
# of terravue-convert in build-convert, and a temporary folder removed on exit. It sets
#   rows     how many points to convert: the first argument, else 1,000,000
#   convert  the program built
#   work     the temporary folder; $work/results is empty
# and defines
#   timed NAME OUTPUT COMMAND...  runs COMMAND under GNU time, its output to OUTPUT (/dev/null or a
#                                 file to compare), and appends "NAME wall peak cpu" to
#                                 $work/results: wall seconds, peak megabytes (maximum resident
#                                 set) and CPU seconds (user and system, all threads)
#   zone39_points                 $rows fixed pseudo-random points of UTM zone 39, 0 to 84 N and
#                                 48 to 54 E: "lat lon" in decimal degrees with nine decimals
bash bench/setup.sh
rows=${1:-1000000}
cmake -S . -B build-convert -DCMAKE_BUILD_TYPE=Release -DTERRAVUE_TESTS=OFF >/dev/null
cmake --build build-convert -j 2 --target terravue-convert >/dev/null
convert=build-convert/cli/terravue-convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/results"

timed() {
    local name=$1 output=$2 seconds kilobytes user system
    shift 2
    /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$@" >"$output"
    read -r seconds kilobytes user system <"$work/time"
    awk -v n="$name" -v s="$seconds" -v k="$kilobytes" -v u="$user" -v y="$system" \
        'BEGIN { printf "%s %s %.1f %.2f\n", n, s, k / 1024, u + y }' >>"$work/results"
}

zone39_points() {
    awk -v n="$rows" 'BEGIN { srand(39); for (i = 0; i < n; i++)
        printf "%.9f %.9f\n", rand() * 84, 48 + rand() * 6 }'
}

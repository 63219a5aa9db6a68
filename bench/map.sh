#!/usr/bin/env bash
# The Map window's speed (bench/map_bench.cpp) on the offscreen platform: the shorelines read,
# the whole world drawn at low resolution, with 100,000 points of a Point List, and the event
# loop while zooming. Not part of the tests.
#   bash bench/map.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash bench/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTERRAVUE_BENCH=ON -DTERRAVUE_TESTS=OFF >/dev/null
cmake --build build-bench -j 2 --target map_bench >/dev/null
QT_QPA_PLATFORM=offscreen taskset -c 1 build-bench/bench/map_bench "${1:-30}"

#!/usr/bin/env bash
# Installs what the benchmarks need (bench/setup.sh), builds bench/ and runs it all: the core
# benchmark with its ratios, the departure note's costs, the accuracy tables and the start-up
# comparison.
set -euo pipefail
cd "$(dirname "$0")/.."
bash bench/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTERRAVUE_BENCH=ON -DTERRAVUE_TESTS=OFF >/dev/null
cmake --build build-bench -j 2 --target core_bench departure_bench systemsearch_bench \
    systemfield_bench accuracy startup_harness qt_floor
taskset -c 1 build-bench/bench/core_bench --benchmark_min_time=0.3
taskset -c 1 build-bench/bench/departure_bench --benchmark_min_time=0.3
build-bench/bench/systemsearch_bench
QT_QPA_PLATFORM=offscreen build-bench/bench/systemfield_bench 2> >(grep -v "plugin does not support" >&2)
build-bench/bench/accuracy
bash bench/startup.sh build-bench 15

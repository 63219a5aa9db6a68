#!/usr/bin/env bash
# Installs what the benchmarks build against and compare with (as root), besides what the
# program itself needs (scripts/setup.sh): PROJ's development files and Google Benchmark for the
# bench targets, PROJ's and GeographicLib's command-line programs as peers, and GNU time for
# peak memory. Every bench script runs it first; extra packages may be named as arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh libproj-dev libgeographiclib-dev libbenchmark-dev proj-bin gdal-bin \
    geographiclib-tools time "$@"

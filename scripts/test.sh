#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once as released, once more
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# CI sets TERRAVUE_WERROR=ON: a compiler warning fails the build.
werror=${TERRAVUE_WERROR:-OFF}

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release -DTERRAVUE_TESTS=ON -DTERRAVUE_WERROR="$werror" >/dev/null
cmake --build build-test -j "$jobs"
(cd build-test && ctest --output-on-failure --timeout 600)

# Leaks are not checked: the toolkit keeps caches alive until the process ends.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Release -DTERRAVUE_TESTS=ON -DTERRAVUE_SANITIZE=ON \
    -DTERRAVUE_WERROR="$werror" >/dev/null
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize &&
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --output-on-failure --timeout 900)

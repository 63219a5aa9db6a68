#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang and runs each briefly, so that they keep
# compiling and a crash on the inputs they find first is caught. FUZZ_SECONDS sets how long each
# runs (10 by default); for a longer hunt see fuzz/CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh clang libclang-rt-14-dev
seconds=${FUZZ_SECONDS:-10}

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
    -DTERRAVUE_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target parse_fuzzer row_fuzzer
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
for target in parse_fuzzer row_fuzzer; do
    mkdir -p "$corpus/$target"
    echo "Fuzzing $target for ${seconds} s"
    ASAN_OPTIONS=detect_leaks=0 ./build-fuzz/fuzz/$target -max_total_time="$seconds" \
        -max_len=4096 -print_final_stats=1 "$corpus/$target" 2>&1 | tail -n 4
done

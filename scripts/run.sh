#!/usr/bin/env bash
# Installs what is missing, builds the program and terravue-convert (the README's list examples
# use it: ./build/cli/terravue-convert), and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTERRAVUE_TESTS=OFF >/dev/null
cmake --build build --target terravue terravue-convert -j "$(nproc)"
exec ./build/app/terravue

#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTERRAVUE_TESTS=OFF >/dev/null
cmake --build build --target terravue -j "$(nproc)"
exec ./build/app/terravue

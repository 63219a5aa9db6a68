#!/usr/bin/env bash
# Fails, naming them, when clang-format would change any of the project's C++ files (the rules
# are .clang-format's). `clang-format -i FILE` puts one right.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh clang-format
mapfile -t files < <(git ls-files '*.cpp' '*.h')
unformatted=()
for file in "${files[@]}"; do
    clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "clang-format would change: ${unformatted[*]}" >&2
    exit 1
fi
echo "clang-format: ${#files[@]} files as formatted"

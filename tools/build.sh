#!/usr/bin/env bash
# Sets up the machine and builds everything into build/ (run directory: build/run).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/setup.sh"
cmake -S "$top" -B "$top/build" -G Ninja ${TAVIK_CMAKE_ARGS:-}
cmake --build "$top/build"

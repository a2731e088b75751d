#!/usr/bin/env bash
# Builds the plain libraries with emscripten into build-wasm/ and runs their tests under
# Node.js: the machine, its device rules and the rest of what the browser will share with
# the desktop stay free of anything a browser lacks.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/setup.sh"
# emscripten's optimiser runs on Node.js and finds its JavaScript parser there.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$top" -B "$top/build-wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build-wasm"
ctest --test-dir "$top/build-wasm" --output-on-failure -j2 --timeout 300

#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/build.sh"
# A hung test fails after five minutes rather than holding the run up.
ctest --test-dir "$top/build" --output-on-failure -j2 --timeout 300
# The plain libraries again, as WebAssembly under Node.js.
bash "$top/tools/wasm.sh"
# The browser page, built and tested in Debian's chromium.
bash "$top/tools/web.sh" && node --test --test-concurrency=1 "$top"/web/tests/*.test.js

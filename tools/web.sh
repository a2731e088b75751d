#!/usr/bin/env bash
# Builds the browser page into build/web: the page's files, the WebAssembly module over the
# plain libraries (built in build-wasm/, the same configuration as tools/wasm.sh), the panel
# images of the host build and the sample programs. Also sets up the browser tests' packages.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/build.sh"
# The browser tests' one package, exactly as the lock file gives it.
stamp="$top/web/tests/node_modules/.installed-lock.json"
if ! cmp -s "$top/web/tests/package-lock.json" "$stamp" 2>/dev/null; then
  (cd "$top/web/tests" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$top/web/tests/package-lock.json" "$stamp"
fi
# emscripten's optimiser runs on Node.js and finds its JavaScript parser there.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$top" -B "$top/build-wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build-wasm" --target tavikWeb tavikGrade

site="$top/build/web"
rm -rf "$site"
mkdir -p "$site/images" "$site/programs"
cp "$top"/web/page/*.html "$top"/web/page/*.js "$top"/web/page/*.css "$site/"
cp "$top/build-wasm/web/tavikWeb.js" "$site/"
# The module's code in a script of its own, so that a page opened from the disk, which may
# fetch nothing, gets it too.
printf 'window.tavikWasm = "%s";\n' "$(base64 -w0 "$top/build-wasm/web/tavikWeb.wasm")" >"$site/tavikWasm.js"
# The grader's module likewise, loaded by the page only when it first grades.
cp "$top/build-wasm/web/tavikGrade.js" "$site/"
printf 'window.tavikGradeWasm = "%s";\n' "$(base64 -w0 "$top/build-wasm/web/tavikGrade.wasm")" >"$site/tavikGradeWasm.js"
cp "$top"/build/run/images/*.gif "$site/images/"
cp "$top"/programs/*.vxs "$site/programs/"
# The samples that fill the programs folder on first use, likewise in a script.
node -e '
  const fs = require("fs"), path = require("path");
  const dir = process.argv[1], samples = {};
  for (const name of fs.readdirSync(dir).filter((n) => n.endsWith(".vxs")).sort())
    samples[name] = fs.readFileSync(path.join(dir, name), "utf8");
  process.stdout.write("window.tavikSamples = " + JSON.stringify(samples) + ";\n");
' "$top/programs" >"$site/samples.js"
echo "The page is in $site"

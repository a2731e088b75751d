#!/usr/bin/env bash
# Installs every Debian package needed to build, test and run the TAVIK-B programs.
# Idempotent: returns at once when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6network6
  # Qt's window system interface, through which the shut-down tests send the window
  # manager's close requests.
  qt6-base-private-dev
  libcli11-dev nlohmann-json3-dev libtomlplusplus-dev
  libgif-dev
  libgtest-dev googletest
  fonts-urw-base35 fontconfig
  libfontconfig-dev  # read on a second thread at start-up, beside the window system
  fonts-inconsolata  # the editor's face: braces that do not pass for parentheses
  alsa-utils util-linux
  iproute2  # tests that serve the reader's port run in a network of their own
  xvfb xauth x11-apps imagemagick
  # Reliability checks (.ci/run, tools/fuzz.sh): clang with libFuzzer and its sanitizer
  # runtimes for the fuzz targets; the g++ runtimes for the sanitizer builds of the suite.
  clang-14 libclang-rt-14-dev llvm-14
  libasan8 libubsan1 libtsan2
  dpkg-dev file lintian
  # The plain libraries built for WebAssembly (tools/wasm.sh) and their tests under Node.js.
  emscripten nodejs
  # The browser page's tests (tools/web.sh): Debian's browser, driven from Node.js.
  chromium
)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
else
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

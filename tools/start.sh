#!/usr/bin/env bash
# Sets up, builds and starts the simulator in its working directory.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/build.sh"
run="$top/build/run"
if [ ! -x "$run/taviksim" ]; then
  echo "Built everything there is; the simulator taviksim is not part of this build yet." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: taviksim is a desktop program and needs DISPLAY (or WAYLAND_DISPLAY) set." >&2
  echo "It is built in $run; start it there once a display is available." >&2
  exit 1
fi
cd "$run"
exec ./taviksim

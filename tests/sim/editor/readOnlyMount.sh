#!/bin/sh
# Runs the editor's read-only test on a file system mounted read-only: a small one made for it
# in a mount namespace of its own, gone when the test ends. Where the machine does not allow
# a mount namespace (not root, or a container that forbids it) the test is skipped (77).
# Usage: readOnlyMount.sh TEST_PROGRAM
set -eu
program=$1
unshare -m true 2>/dev/null || exit 77
folder=$(mktemp -d)
output=$(mktemp)
trap 'rmdir "$folder"; rm -f "$output"' EXIT
status=0
TAVIK_READ_ONLY_DIR=$folder unshare -m sh -c '
  set -e
  mount -t tmpfs -o size=1m tmpfs "$TAVIK_READ_ONLY_DIR"
  mkdir "$TAVIK_READ_ONLY_DIR/programs"
  echo "old text" > "$TAVIK_READ_ONLY_DIR/programs/untitled.vxs"
  mount -o remount,ro "$TAVIK_READ_ONLY_DIR"
  exec "$1" --gtest_filter="ReadOnlyFileSystem.*"
' sh "$program" >"$output" 2>&1 || status=$?
cat "$output"
# A skip inside would pass without testing anything: the test must have run.
if grep -q "SKIPPED" "$output"; then
  exit 1
fi
exit $status

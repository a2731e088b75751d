#!/usr/bin/env bash
# Start-up of taviksim beside a bare Qt window with one graphics view, and beside four empty
# windows of taviksim's sizes, run by turns.
# Usage: bench_startup.sh BENCH_STARTUP RUN_DIR [ROUNDS]
# Prints the medians of each: the time to the main window's first paint, the peak memory once
# every window has painted and the time to that; then the ratios.
set -euo pipefail
bench=$1 run_dir=$2 rounds=${3:-7}
bare=() bare4=() sim=()
for ((i = 0; i < rounds; i++)); do
  bare+=("$("$bench" bare)")
  bare4+=("$("$bench" bare4)")
  sim+=("$("$bench" sim "$run_dir")")
done
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
field() { printf '%s\n' "$@" | cut -d' ' -f"$field" | median; }
field=1; bare_ms=$(field "${bare[@]}"); bare4_ms=$(field "${bare4[@]}"); sim_ms=$(field "${sim[@]}")
field=2; bare_kb=$(field "${bare[@]}"); bare4_kb=$(field "${bare4[@]}"); sim_kb=$(field "${sim[@]}")
field=3; bare_all=$(field "${bare[@]}"); bare4_all=$(field "${bare4[@]}"); sim_all=$(field "${sim[@]}")
echo "medians of ${rounds}: main window's first paint, every window painted, peak memory then"
echo "bare window:  ${bare_ms} ms, ${bare_all} ms, ${bare_kb} KiB"
echo "four empty:   ${bare4_ms} ms, ${bare4_all} ms, ${bare4_kb} KiB"
echo "taviksim:     ${sim_ms} ms, ${sim_all} ms, ${sim_kb} KiB"
awk -v a="$sim_ms" -v b="$bare_ms" -v c="$sim_kb" -v d="$bare_kb" \
  'BEGIN { printf "ratios:       time %.2fx (target 1.3x), memory %.2fx (target 1.4x)\n", a / b, c / d }'
awk -v a="$sim_ms" -v b="$bare4_ms" -v c="$sim_kb" -v d="$bare4_kb" \
  'BEGIN { printf "against four empty windows: time %.2fx, memory %.2fx\n", a / b, c / d }'

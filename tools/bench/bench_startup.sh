#!/usr/bin/env bash
# Start-up of taviksim beside a bare Qt window with one graphics view, and beside four empty
# windows of taviksim's sizes, run by turns.
# Usage: bench_startup.sh BENCH_STARTUP RUN_DIR [ROUNDS]
# Prints the median time to the first paint and the median peak memory of each, and the ratios.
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
echo "bare window:  ${bare_ms} ms to the first paint, ${bare_kb} KiB peak (median of ${rounds})"
echo "four empty:   ${bare4_ms} ms to the first paint, ${bare4_kb} KiB peak (median of ${rounds})"
echo "taviksim:     ${sim_ms} ms to the first paint, ${sim_kb} KiB peak (median of ${rounds})"
awk -v a="$sim_ms" -v b="$bare_ms" -v c="$sim_kb" -v d="$bare_kb" \
  'BEGIN { printf "ratios:       time %.2fx (target 1.3x), memory %.2fx (target 1.4x)\n", a / b, c / d }'
awk -v a="$sim_ms" -v b="$bare4_ms" -v c="$sim_kb" -v d="$bare4_kb" \
  'BEGIN { printf "against four empty windows: time %.2fx, memory %.2fx\n", a / b, c / d }'

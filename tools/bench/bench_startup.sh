#!/usr/bin/env bash
# Start-up of taviksim beside a bare Qt window with one graphics view, run by turns.
# Usage: bench_startup.sh BENCH_STARTUP RUN_DIR [ROUNDS]
# Prints the median time to the first paint and the median peak memory of each, and the ratios.
set -euo pipefail
bench=$1 run_dir=$2 rounds=${3:-7}
bare=() sim=()
for ((i = 0; i < rounds; i++)); do
  bare+=("$("$bench" bare)")
  sim+=("$("$bench" sim "$run_dir")")
done
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
bare_ms=$(printf '%s\n' "${bare[@]}" | cut -d' ' -f1 | median)
bare_kb=$(printf '%s\n' "${bare[@]}" | cut -d' ' -f2 | median)
sim_ms=$(printf '%s\n' "${sim[@]}" | cut -d' ' -f1 | median)
sim_kb=$(printf '%s\n' "${sim[@]}" | cut -d' ' -f2 | median)
echo "bare window:  ${bare_ms} ms to the first paint, ${bare_kb} KiB peak (median of ${rounds})"
echo "taviksim:     ${sim_ms} ms to the first paint, ${sim_kb} KiB peak (median of ${rounds})"
awk -v a="$sim_ms" -v b="$bare_ms" -v c="$sim_kb" -v d="$bare_kb" \
  'BEGIN { printf "ratios:       time %.2fx (target 1.3x), memory %.2fx (target 1.4x)\n", a / b, c / d }'

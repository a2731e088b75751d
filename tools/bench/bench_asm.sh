#!/usr/bin/env bash
# Assembles generated sources of growing size with tavika and reports statements per
# second and peak memory for each, so that the growth can be seen to be linear.
# Usage: bench_asm.sh <tavika> <bench_asm_generate> [largest statement count]
set -euo pipefail
tavika=$1
generate=$2
largest=${3:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wall time depends on what else the machine runs; CPU time (user + system) is the
# steadier measure of the work done.
printf '%12s %9s %9s %16s %10s\n' statements wall-s cpu-s statements/cpu-s "peak MiB"
for count in $((largest / 10)) $((largest / 2)) "$largest"; do
  "$generate" "$count" "$work/bench.vxs"
  /usr/bin/time -v "$tavika" -i "$work/bench.vxs" -t 8 > "$work/out.txt" 2> "$work/time.txt"
  if [ "$(tail -n 1 "$work/out.txt")" != "Seems OK" ]; then
    echo "assembly of $count statements failed:" >&2
    tail -n 3 "$work/out.txt" >&2
    exit 1
  fi
  elapsed=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
  peak_kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  user=$(sed -n 's/.*User time (seconds): //p' "$work/time.txt")
  system=$(sed -n 's/.*System time (seconds): //p' "$work/time.txt")
  seconds=$(awk -v t="$elapsed" 'BEGIN { n = split(t, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }')
  awk -v c="$count" -v s="$seconds" -v u="$user" -v y="$system" -v k="$peak_kib" \
    'BEGIN { cpu = u + y; printf "%12d %9.2f %9.2f %16.0f %10.1f\n", c, s, cpu, (cpu > 0 ? c / cpu : 0), k / 1024 }'
done

#!/usr/bin/env bash
# Assembles generated sources of growing size with tavika and reports statements per
# second and peak memory for each, so that the growth can be seen to be linear. Then runs
# the system's GNU assembler (`as`, when installed) on a source of as many lines of simple
# instructions, so that both can be compared per source line on the same machine at the
# same moment.
# Usage: bench_asm.sh <tavika> <bench_asm_generate> [largest statement count]
#   BENCH_ROUNDS=N   rounds of the side-by-side comparison (default 5)
set -euo pipefail
tavika=$1
generate=$2
largest=${3:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a command under /usr/bin/time and prints:
#   lines wall-s cpu-s lines/cpu-s us/line peak-MiB user-us/line system-us/line
measure() {
  local lines=$1
  shift
  /usr/bin/time -v "$@" > "$work/out.txt" 2> "$work/time.txt"
  local elapsed peak_kib user system seconds
  elapsed=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
  peak_kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  user=$(sed -n 's/.*User time (seconds): //p' "$work/time.txt")
  system=$(sed -n 's/.*System time (seconds): //p' "$work/time.txt")
  seconds=$(awk -v t="$elapsed" 'BEGIN { n = split(t, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }')
  awk -v c="$lines" -v s="$seconds" -v u="$user" -v y="$system" -v k="$peak_kib" \
    'BEGIN { cpu = u + y; printf "%12d %9.2f %9.2f %14.0f %9.3f %10.1f %9.3f %9.3f\n", c, s, cpu, (cpu > 0 ? c / cpu : 0), (c > 0 ? 1e6 * cpu / c : 0), k / 1024, (c > 0 ? 1e6 * u / c : 0), (c > 0 ? 1e6 * y / c : 0) }'
}

# Wall time depends on what else the machine runs; CPU time (user + system) is the
# steadier measure of the work done.
echo "tavika -t 8 (statements; the source has 1.4 lines per statement)"
printf '%12s %9s %9s %14s %9s %10s\n' statements wall-s cpu-s statements/cpu-s us/stmt "peak MiB"
for count in $((largest / 10)) $((largest / 2)) "$largest"; do
  "$generate" "$count" "$work/bench.vxs"
  measure "$count" "$tavika" -i "$work/bench.vxs" -t 8
  if [ "$(tail -n 1 "$work/out.txt")" != "Seems OK" ]; then
    echo "assembly of $count statements failed:" >&2
    tail -n 3 "$work/out.txt" >&2
    exit 1
  fi
done
printf '%12s lines in the largest source\n' "$(wc -l < "$work/bench.vxs")"

# What the listing (-l) adds: the largest source with and without it, by turns, several rounds;
# the least CPU time of each is compared, and the medians beside them.
rounds=${BENCH_ROUNDS:-5}
echo "The listing, $rounds rounds by turns: -t 8 against -t 8 -l on the largest source"
plain=() listed=()
for round in $(seq "$rounds"); do
  plain+=("$(measure "$count" "$tavika" -i "$work/bench.vxs" -t 8 | awk '{ print $3 }')")
  listed+=("$(measure "$count" "$tavika" -i "$work/bench.vxs" -t 8 -l | awk '{ print $3 }')")
done
least_of() { printf '%s\n' "$@" | sort -n | head -n 1; }
median_of() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
awk -v a="$(least_of "${plain[@]}")" -v b="$(least_of "${listed[@]}")" \
    -v c="$(median_of "${plain[@]}")" -v d="$(median_of "${listed[@]}")" -v bytes="$(wc -c < "$work/bench.vxl")" \
  'BEGIN { printf "least CPU s: %.2f, with -l %.2f: the listing adds %.1f%% (medians %.2f and %.2f: %.1f%%); listing %.1f MB\n",
           a, b, 100 * (b - a) / a, c, d, 100 * (d - c) / c, bytes / 1e6 }'

if ! command -v as > /dev/null; then
  echo "GNU as is not installed: no comparison"
  exit 0
fi
# One run each says little on a shared machine: the two are run by turns, several rounds,
# and the least CPU time of each is compared per source line. User and system time are kept
# apart too: system time grows with the bytes written, and the two write very different amounts.
rounds=${BENCH_ROUNDS:-5}
awk -v n="$largest" 'BEGIN { for (i = 0; i < n; i++) print (i % 2 ? "add %eax, %ebx" : "mov $" i % 1000 ", %ecx") }' > "$work/bench.s"
tavika_lines=$(wc -l < "$work/bench.vxs")
echo "Side by side, $rounds rounds: tavika on the largest source, GNU as on $largest lines of simple instructions"
printf '%12s %9s %9s %14s %9s %10s %9s %9s\n' lines wall-s cpu-s lines/cpu-s us/line "peak MiB" user-us sys-us
declare -A best=()
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }
keep_least() {
  local who=$1 line=$2
  best[$who-cpu]=$(least "${best[$who-cpu]:-}" "$(awk '{ print $5 }' <<< "$line")")
  best[$who-user]=$(least "${best[$who-user]:-}" "$(awk '{ print $7 }' <<< "$line")")
  best[$who-sys]=$(least "${best[$who-sys]:-}" "$(awk '{ print $8 }' <<< "$line")")
}
for round in $(seq "$rounds"); do
  line=$(measure "$tavika_lines" "$tavika" -i "$work/bench.vxs" -t 8)
  echo "$line   tavika"
  keep_least tavika "$line"
  line=$(measure "$largest" as -o "$work/bench.o" "$work/bench.s")
  echo "$line   as"
  keep_least as "$line"
done
written() { cat "$@" | wc -c | awk '{ printf "%.1f MB", $1 / 1e6 }'; }
echo "written: tavika $(written "$work"/bench.vxh "$work"/bench.vxm "$work"/bench.vx8), as $(written "$work/bench.o")"
for part in cpu user sys; do
  awk -v p="$part" -v t="${best[tavika-$part]}" -v a="${best[as-$part]}" \
    'BEGIN { printf "least %s us/line: tavika %.3f, as %.3f", p, t, a
             if (a > 0) printf "; tavika takes %.2f times as long per line", t / a
             printf "\n" }'
done

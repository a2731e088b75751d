#!/usr/bin/env bash
# A class graded from its sources: 100 generated sources, 5 cases each of up to 100,000
# instructions, through `taviksim --grade`, by default, with --jobs 1, and by default with
# every output for platforms, students and the teacher written, by turns.
# Usage: bench_grade.sh TAVIKSIM [ROUNDS]
# Prints the median wall time of each, the instructions the class ran, and how the run with
# the outputs compares with the plain one (goal: no more than 1.5 times).
set -euo pipefail
sim=$(realpath "$1") rounds=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Each student counts a keypad word down in a loop of their own. Every fifth one loops
# without end and runs into the case's limit; the others pad their loops with a few no-ops.
for ((i = 0; i < 100; i++)); do
  {
    echo "%c"
    echo "        sys \$101            ; REG-1 := n"
    echo "        lda r3, 1"
    echo ". loop  add r2, r2, r3"
    for ((k = 0; k < i % 3; k++)); do echo "        nop"; done
    if ((i % 5 == 4)); then echo "        jmp loop"; else echo "        djnz r1, loop"; fi
    echo "        sys \$102"
    echo "        hlt"
  } > "s$(printf %03d "$i").vxs"
done
{
  echo 'title = "Benchmark: count down"'
  echo 'max_instructions = 100000'
  for n in 6000 5000 4000 3000 2000; do
    echo "[[case]]"
    echo "name = \"n$n\""
    echo "points = 1"
    echo "keypad = [\"$n\"]"
    echo "[case.expect]"
    echo "stop = \"Halt\""
    echo "registers = { 2 = \"$n\" }"
  done
} > cases.toml
# The same class from random starts, each case's points shared among its expectations: REG-2
# is set, as a case for a program that relies on it would set it.
{
  echo 'fill = "random"'
  sed -e 's/^points = 1$/points = { stop = 1, registers = 1 }\nregisters = { 2 = "0000" }/' cases.toml
} > starts.toml

run() { # prints the wall time in seconds; CASES names another case file
  local start end
  start=$(date +%s.%N)
  "$sim" --grade "${CASES:-cases.toml}" "$@" s*.vxs > out.jsonl
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}
default=() one=() starts=() outputs=() everything=()
for ((r = 0; r < rounds; r++)); do
  starts+=("$(CASES=starts.toml run)")
  default+=("$(run)")
  one+=("$(run --jobs 1)")
  outputs+=("$(run --junit class.xml --results-json results --feedback feedback --report class.html)")
  everything+=("$(CASES=starts.toml run --junit class.xml --results-json results --feedback feedback --report class.html)")
done
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
instructions=$(grep -o '"instructions":[0-9]*' out.jsonl | cut -d: -f2 | awk '{s+=$1} END {print s}')
echo "class: 100 sources x 5 cases, $(wc -l < out.jsonl) result lines, ${instructions} instructions"
echo "default jobs: $(printf '%s\n' "${default[@]}" | median) s wall (median of ${rounds}; target under 5 s)"
echo "--jobs 1:     $(printf '%s\n' "${one[@]}" | median) s wall (median of ${rounds})"
echo "random starts, shared points: $(printf '%s\n' "${starts[@]}" | median) s wall (median of ${rounds}; goal at most 1.5x the default)"
plain=$(printf '%s\n' "${default[@]}" | median) written=$(printf '%s\n' "${outputs[@]}" | median)
echo "with --junit, --results-json, --feedback and --report: ${written} s wall (median of ${rounds};" \
  "$(awk -v a="$written" -v b="$plain" 'BEGIN { printf "%.2f", a / b }') times the plain run, goal at most 1.5)"
all=$(printf '%s\n' "${everything[@]}" | median)
echo "random starts, shared points and every output: ${all} s wall (median of ${rounds};" \
  "$(awk -v a="$all" -v b="$plain" 'BEGIN { printf "%.2f", a / b }') times the plain run, goal at most 1.5)"

#!/usr/bin/env bash
# Builds the fuzz targets with clang (if needed) and runs each for SECONDS seconds.
# Usage: tools/fuzz.sh SECONDS [TARGET...]
#   FUZZ_RUNS=N   run each target for N executions instead of a time (SECONDS then only
#                 bounds each run as well)
#   FUZZ_BUILD    the build folder (default build-fuzz beside the sources)
#   FUZZ_JOBS     how many targets run at once (default 1)
# Exit 0 when no target found anything. Each target's corpus grows in FUZZ_BUILD/corpus and
# survives between runs; a finding is written to FUZZ_BUILD/findings/TARGET/ and its log kept
# beside it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1; shift
build=${FUZZ_BUILD:-$top/build-fuzz}
all_targets=(fuzz_assembler fuzz_program_file fuzz_tape_image fuzz_reader_service fuzz_reader_replies fuzz_case_file)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

bash "$top/tools/setup.sh"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$top/tools/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"${FUZZ_JOBS:-2}" --target "${targets[@]}"
bash "$top/tools/fuzz/seed.sh" "$build/seeds"

# Reports from ASan and UBSan end the run and keep the input. A small quarantine keeps the
# executions quick (use after free is still caught for recent frees); the leak check runs
# only where libFuzzer sees more allocations than frees in one input.
export ASAN_OPTIONS=quarantine_size_mb=16:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
  local target=$1
  local corpus=$build/corpus/$target findings=$build/findings/$target
  mkdir -p "$corpus" "$findings"
  local limits=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192
                -print_final_stats=1 -artifact_prefix="$findings/")
  [ -z "${FUZZ_RUNS:-}" ] || limits+=(-runs="$FUZZ_RUNS")
  if "$build/$target" "${limits[@]}" "$corpus" "$build/seeds/$target" >"$findings/log.txt" 2>&1; then
    local runs corpus_size
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$findings/log.txt" | grep -o '[0-9]*$' || echo '?')
    corpus_size=$(find "$corpus" -type f | wc -l)
    echo "$target: nothing found; $runs executions, corpus $corpus_size inputs"
    return 0
  fi
  echo "$target: FOUND something; see $findings/log.txt and the input saved beside it" >&2
  tail -40 "$findings/log.txt" >&2
  return 1
}

failed=0
pids=()
for target in "${targets[@]}"; do
  if [ "${FUZZ_JOBS:-1}" -gt 1 ]; then
    run_one "$target" & pids+=($!)
    if [ ${#pids[@]} -ge "${FUZZ_JOBS}" ]; then
      wait "${pids[0]}" || failed=1
      pids=("${pids[@]:1}")
    fi
  else
    run_one "$target" || failed=1
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
exit $failed

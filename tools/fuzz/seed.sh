#!/usr/bin/env bash
# Fills each fuzz target's seed folder from the fixtures already in the tree: the assembler's
# test sources and the samples, the hex program, names and tape files they assemble to, and
# a few replies and requests the link and the reader service know. Seeds are only copied in,
# never edited, so the folders can be made afresh at any time.
# Usage: seed.sh SEED_FOLDER
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$1
rm -rf "$out"
mkdir -p "$out"/{fuzz_assembler,fuzz_program_file,fuzz_tape_image,fuzz_reader_service,fuzz_reader_replies,fuzz_case_file}

copy_named() { # folder, then files; each copy named after its path so nothing clashes
  local dest=$1; shift
  local f
  for f in "$@"; do
    [ -f "$f" ] || continue
    cp "$f" "$dest/$(echo "${f#"$top"/}" | tr '/' '_')"
  done
}

shopt -s nullglob
copy_named "$out/fuzz_assembler" "$top"/tests/asm/cases/*/input/*.vxs "$top"/programs/*.vxs
copy_named "$out/fuzz_program_file" "$top"/tests/asm/cases/*/expected/*.vxh "$top"/tests/asm/cases/*/expected/*.vxm
copy_named "$out/fuzz_tape_image" "$top"/tests/asm/cases/*/expected/*.vx8
copy_named "$out/fuzz_reader_service" "$top"/tests/asm/cases/*/expected/*.vx8
copy_named "$out/fuzz_reader_replies" "$top"/tests/asm/cases/*/expected/*.vxh
# The command words and the one-byte replies as they come over the link.
for word in status requestdata getdata burst die; do
  printf '%s' "$word" > "$out/fuzz_reader_service/word_$word"
done
printf '\x00\x10\x12\x34\x56\x78' > "$out/fuzz_reader_replies/burst_at_10"
printf '\x00\x00\x01' > "$out/fuzz_reader_replies/odd_burst"
printf '\x00\xf0' > "$out/fuzz_reader_replies/empty_burst_at_f0"
# The case files of the grading tests, one of them using every key.
copy_named "$out/fuzz_case_file" "$top"/tests/sim/batch/cases/*.toml
# Regression inputs of earlier findings are seeds too, so each run tries them first.
copy_named "$out/fuzz_assembler" "$top"/tools/fuzz/regressions/fuzz_assembler/*
copy_named "$out/fuzz_program_file" "$top"/tools/fuzz/regressions/fuzz_program_file/*
copy_named "$out/fuzz_tape_image" "$top"/tools/fuzz/regressions/fuzz_tape_image/*
copy_named "$out/fuzz_reader_service" "$top"/tools/fuzz/regressions/fuzz_reader_service/*
copy_named "$out/fuzz_reader_replies" "$top"/tools/fuzz/regressions/fuzz_reader_replies/*
copy_named "$out/fuzz_case_file" "$top"/tools/fuzz/regressions/fuzz_case_file/*

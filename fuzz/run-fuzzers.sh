#!/usr/bin/env bash
# Runs every fuzz target of a build for SECONDS each, from the committed seeds plus the corpus a
# previous run grew (kept in the build, not in the tree). Crashing inputs are written to
# BUILD/fuzz-artifacts/. Usage: fuzz/run-fuzzers.sh BUILD_DIR SECONDS
set -uo pipefail
build=$1 seconds=$2
seeds=$(cd "$(dirname "$0")" && pwd)/corpus
mkdir -p "$build/fuzz-artifacts"
failed=()
targets=0
printf '%-20s %12s %8s  %s\n' target executions seconds result
for fuzzer in "$build"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  grown="$build/fuzz-corpus/$name"
  mkdir -p "$grown"
  log="$build/fuzz-artifacts/$name.log"
  # A picture or list that claims a fortune must not get it: allocations are held to 256 MB.
  "$fuzzer" "$grown" "$seeds/$name" -max_total_time="$seconds" -timeout=10 -malloc_limit_mb=256 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$name-" \
    >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    result=ok
  else
    result="FOUND A FAULT (see $log)"
    failed+=("$name")
  fi
  printf '%-20s %12s %8s  %s\n' "$name" "${runs:-?}" "${time:-$seconds}" "$result"
  targets=$((targets + 1))
done
# The closing line CI and people read: every target that ran without a fault passed.
echo "fuzz: $((targets - ${#failed[@]})) passed, ${#failed[@]} failed"
if ((${#failed[@]})); then
  echo "fuzz: faults found by ${failed[*]}" >&2
  exit 1
fi

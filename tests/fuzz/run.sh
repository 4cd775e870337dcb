#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build (make fuzz) for a set time each,
# starting from the committed seeds in tests/fuzz/corpus/<name>/.  New
# inputs that libFuzzer keeps go to BUILD/fuzz-work/<name>/corpus (the
# committed seeds are never written); a finding leaves its input in
# BUILD/fuzz-work/<name>/ as crash-*, leak-*, timeout-* or oom-*.
#
# usage: tests/fuzz/run.sh BUILD_DIR SECONDS_PER_TARGET
# Exits non-zero when any target reports a finding.
set -uo pipefail
build=${1:?build directory}
seconds=${2:?seconds per target}
seeds=$(cd "$(dirname "$0")" && pwd)/corpus
passed=0
failed=0
for exe in "$build"/fuzz/*_fuzz; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe" _fuzz)
  work=$build/fuzz-work/$name
  mkdir -p "$work/corpus"
  log=$work/log
  # -timeout: no single input may take this long (seconds); the targets'
  # own size limits keep honest inputs far below it.
  if "$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$work/" "$work/corpus" "$seeds/$name" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
    echo "fuzz $name: ${runs:-?} inputs in ${seconds} s, ${cov:-cov: ?}, no finding"
    passed=$((passed + 1))
  else
    echo "fuzz $name: FINDING (log $log)"
    grep -v '^#[0-9]' "$log" | tail -n 60
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]

#!/usr/bin/env bash
# Instructions run inside one function over a benchmark's iterations, counted
# by callgrind: the same on a loaded machine as on an idle one. A minimum time
# this short makes Google Benchmark run one iteration (its line is shown).
#   bench/instructions.sh 'RedrawWholeGrid/40/30/0$' 'RedrawGrid()'
#   bench/instructions.sh 'ScreenshotPng' 'WriteScreenPng*'
set -euo pipefail
bench=${BENCH:-build/plinkart_bench}
[ $# -eq 2 ] || { echo "usage: $0 BENCHMARK-FILTER FUNCTION" >&2; exit 2; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$2" \
  "$bench" --benchmark_filter="$1" --benchmark_min_time=0.000001 2>/dev/null | grep -E '^[A-Za-z].* [0-9]+( |$)' || true
echo "instructions in $2: $(grep -m1 '^summary:' "$out" | awk '{print $2}')"

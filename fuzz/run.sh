#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 15) from
# its seed corpus in fuzz/corpus/NAME. New inputs go to a scratch folder, so the
# repository is left as it was; a crash leaves its input in the current folder
# (crash-*) and ends with a non-zero exit.
# Usage: fuzz/run.sh [SECONDS] [NAME...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-15}
shift || true
build="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLINKART_FUZZ=ON >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in "$root"/fuzz/*_fuzz.cpp; do names+=("$(basename "$source" .cpp)"); done
fi
cmake --build "$build" -j "$(nproc)" --target "${names[@]}"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plinkart-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
for name in "${names[@]}"; do
  corpus="$root/fuzz/corpus/${name%_fuzz}"
  mkdir -p "$scratch/$name"
  echo "== $name: $seconds s"
  log="$scratch/$name.log"
  if ! ASAN_OPTIONS=detect_leaks=1 "$build/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 "$scratch/$name" "$corpus" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $name failed; its input is in $(pwd)/crash-* (or leak-*, timeout-*)"
    exit 1
  fi
  grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "$log"
done
echo "fuzz: ${#names[@]} targets ran clean"

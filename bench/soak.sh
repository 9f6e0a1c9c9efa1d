#!/usr/bin/env bash
# A long headless run under AddressSanitizer: demo mode for half of MINUTES of
# simulated time, then the editor with three players for the other half. It must end with
# exit code 0 and no leak report; the peak memory of a run half as long is
# printed beside the full run's, so memory that grows with time shows.
# Usage: bench/soak.sh [MINUTES]   (default 120; builds build-asan if needed)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-120}
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLINKART_SANITIZE=ON >/dev/null
cmake --build "$root/build-asan" --target plinkart >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/plinkart-soak.XXXXXX")
trap 'rm -rf "$work"' EXIT

soak() {  # simulated milliseconds of each half
  local half_ms=$1
  # A small quarantine, so that the peak shows the program's memory rather than
  # the sanitizer's store of freed blocks.
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=4 /usr/bin/time -f "%M %e" -o "$work/time.txt" \
    "$root/build-asan/plinkart" --headless --seed 11 \
    --keys "wait:$half_ms m 5 Right 7 Right 9 F5 F5 F6 wait:$half_ms F6 Esc" >/dev/null 2>"$work/err.txt") ||
    { cat "$work/err.txt"; echo "soak: the run failed"; exit 1; }
  read -r peak_kb seconds <"$work/time.txt"
  echo "$peak_kb $seconds"
}
half_ms=$((minutes * 60 * 1000 / 2))
read -r short_kb short_s <<<"$(soak $((half_ms / 2)))"
read -r long_kb long_s <<<"$(soak "$half_ms")"
echo "soak: $((minutes / 2)) min simulated: peak $((short_kb / 1024)) MB in ${short_s} s"
echo "soak: $minutes min simulated: peak $((long_kb / 1024)) MB in ${long_s} s, no leak reported"

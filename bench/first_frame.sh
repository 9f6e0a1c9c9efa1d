#!/usr/bin/env bash
# Start to first frame: launches the window under Xvfb and waits for its first
# non-black pixel on the screen; RUNS times (default 20), then the median.
# Usage: bench/first_frame.sh [PATH-TO-PLINKART] [RUNS]
# Options passed on to the program go in PLINKART_ARGS (default: --seed 7).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$(realpath "${1:-$here/../build/plinkart}")
runs=${2:-20}
source "$here/xvfb_session.sh"

cc -O2 -o "$bench_work/first_frame" "$here/first_frame.c" -lX11 -lXext
start_xvfb 1920x1080
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
mkdir -p "$bench_work/run"
cd "$bench_work/run"
for ((i = 0; i < runs; ++i)); do
  # shellcheck disable=SC2086
  "$bench_work/first_frame" "$binary" ${PLINKART_ARGS:---seed 7} 2>/dev/null | tee -a "$bench_work/times"
  sleep 0.2  # the last window is gone and the screen black again
done
median() { sort -n | awk '{ t[NR] = $1 } END { printf "median %.1f ms, min %.1f, max %.1f", t[int((NR + 1) / 2)], t[1], t[NR] }'; }
echo "first frame: $(sed -n 's/.*first_frame_ms=\([0-9.]*\).*/\1/p' "$bench_work/times" | median)" \
  "over $(wc -l <"$bench_work/times") runs;" \
  "processor time until then: $(sed -n 's/.*cpu_ms=\([0-9.]*\).*/\1/p' "$bench_work/times" | median)"

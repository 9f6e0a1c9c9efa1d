#!/usr/bin/env bash
# Idle in the editor: the window under Xvfb, untouched, is watched through
# /proc for SECONDS (default 10) after it has settled; prints the share of one
# core it used and how often its threads woke (context switches a second).
# Usage: bench/idle.sh [PATH-TO-PLINKART] [SECONDS]
# Options passed on to the program go in PLINKART_ARGS (default: --seed 7); the
# keys typed before the watch in BENCH_KEYS (default Right; for three players
# running: BENCH_KEYS="5 Right 7 Right 9 F5 F5 F6").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$(realpath "${1:-$here/../build/plinkart}")
seconds=${2:-10}
source "$here/xvfb_session.sh"

start_xvfb 1920x1080 ${BENCH_WM:-}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
mkdir -p "$bench_work/run"
cd "$bench_work/run"
# shellcheck disable=SC2086
"$binary" ${PLINKART_ARGS:---seed 7} >/dev/null 2>&1 &
pid=$!
bench_pids+=("$pid")
window=""
for _ in $(seq 100); do window=$(xdotool search --name '^Plinkart$' 2>/dev/null | head -n1 || true); [ -n "$window" ] && break; sleep 0.1; done
[ -n "$window" ] || { echo "no window" >&2; exit 1; }
# A key ends the demonstration the program starts with (Right: the cursor moves one cell).
# shellcheck disable=SC2086
xdotool windowfocus --sync "$window" 2>/dev/null; xdotool key --delay 150 ${BENCH_KEYS:-Right}
sleep 3  # start-up is over, the last note has faded

# Processor time of all the process's threads in nanoseconds (schedstat, exact
# where the tick counts of /proc/PID/stat are 10 ms coarse), and how often they
# were switched in.
cpu_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{ n += $1 } END { printf "%.0f", n }'; }
switches() { cat /proc/"$pid"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }
threads() { ls /proc/"$pid"/task | wc -l; }

t0=$(cpu_ns); s0=$(switches); start=$(date +%s.%N)
sleep "$seconds"
t1=$(cpu_ns); s1=$(switches); end=$(date +%s.%N)
awk -v t0="$t0" -v t1="$t1" -v s="$((s1 - s0))" -v a="$start" -v b="$end" -v n="$(threads)" \
  'BEGIN { d = b - a; printf "idle: %.2f %% of one core, %.0f wake-ups a second (%d threads, %.1f s)\n", (t1 - t0) / 1e7 / d, s / d, n, d }'

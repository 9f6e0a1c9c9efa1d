#!/usr/bin/env bash
# Idle in the editor: the window under Xvfb, untouched, is watched through
# /proc for SECONDS (default 10) after it has settled; prints the share of one
# core it used and how often its threads woke (context switches a second).
# Usage: bench/idle.sh [PATH-TO-PLINKART] [SECONDS]
# Options passed on to the program go in PLINKART_ARGS (default: --seed 7).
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
for _ in $(seq 100); do xdotool search --name '^Plinkart$' >/dev/null 2>&1 && break; sleep 0.1; done
sleep 2  # start-up is over

ticks_per_second=$(getconf CLK_TCK)
# CPU ticks (user + system) of the process, and context switches of all its threads.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
switches() { cat /proc/"$pid"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }
threads() { ls /proc/"$pid"/task | wc -l; }

t0=$(cpu_ticks); s0=$(switches); start=$(date +%s.%N)
sleep "$seconds"
t1=$(cpu_ticks); s1=$(switches); end=$(date +%s.%N)
awk -v t="$((t1 - t0))" -v hz="$ticks_per_second" -v s="$((s1 - s0))" -v a="$start" -v b="$end" -v n="$(threads)" \
  'BEGIN { d = b - a; printf "idle: %.2f %% of one core, %.0f wake-ups a second (%d threads, %.1f s)\n", 100 * t / hz / d, s / d, n, d }'

# Sourced by the window benchmarks: a virtual X screen of their own, and a
# window manager on it when asked for.
#   start_xvfb WIDTHxHEIGHT [wm]   sets DISPLAY; everything started ends at exit
# Needs Xvfb (and openbox for "wm"), both installed by scripts/setup.sh.

bench_work=$(mktemp -d "${TMPDIR:-/tmp}/plinkart-bench.XXXXXX")
bench_pids=()
bench_cleanup() {
  for pid in "${bench_pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$bench_work"
}
trap bench_cleanup EXIT

start_xvfb() {
  local size=$1 wm=${2:-}
  Xvfb -displayfd 3 -noreset -screen 0 "${size}x24" -nolisten tcp 3>"$bench_work/display" 2>"$bench_work/xvfb.txt" &
  bench_pids+=($!)
  for _ in $(seq 100); do [ -s "$bench_work/display" ] && break; sleep 0.1; done
  [ -s "$bench_work/display" ] || { echo "Xvfb did not start: $(cat "$bench_work/xvfb.txt")" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$bench_work/display")"
  if [ "$wm" = wm ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    bench_pids+=($!)
    # openbox has taken the screen once it has set its check window on the root.
    for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
  fi
}

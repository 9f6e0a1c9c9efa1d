#!/usr/bin/env bash
# The real window on a virtual X server: it opens, takes keys typed into it,
# shows exactly the picture the headless run of the same keys ends with, and
# ends cleanly (exit code 0, closing page) on Esc and on a close request.
# Usage: window_test.sh PATH-TO-PLINKART
set -u
binary=$(realpath "$1")

name=window-test deadline_seconds=55  # the whole test stays within a minute
. "$(dirname "$0")/x_session.sh"
need_tools Xvfb xdotool cmp
on_fail() { echo "--- standard error of the window run:"; cat "$work"/window/err.txt 2>/dev/null; }
start_x_server 1024x768

# Starts the program in the window in a new empty folder $1 and waits for its window.
start_window() {
  mkdir -p "$work/$1"
  (cd "$work/$1" && exec "$binary" --no-mouse --seed 7 >out.txt 2>err.txt) &
  program_pid=$!
  wait_for_window 150 "$1" "$work/$1/err.txt"
}

# Waits up to $1 seconds for the program to end; checks exit code 0 and the closing page.
expect_clean_end() {
  local folder=$1 seconds=$2
  retry $((seconds * 10)) bash -c "! kill -0 $program_pid 2>/dev/null" || fail "$folder: the program did not end"
  wait "$program_pid"
  local code=$?
  program_pid=""
  [ "$code" -eq 0 ] || fail "$folder: exit code $code"
  grep -q "PLINKART 1.0" "$work/$folder/out.txt" || fail "$folder: no closing page on standard output"
}

# The same keys as a headless key script and as X key presses. The first key
# stops the title show; together they take the letter, digit, shifted, cursor
# and Ctrl key paths.
headless_keys="T Right Right Down d 5 Left 7 + Ctrl-Left m"
window_keys="T Right Right Down d 5 Left 7 plus ctrl+Left m"

mkdir -p "$work/headless"
(cd "$work/headless" &&
  timeout 20 "$binary" --headless --seed 7 --keys "$headless_keys Esc" --screenshot "$work/headless.png" >out.txt 2>err.txt) ||
  fail "headless run failed: $(cat "$work/headless/err.txt")"
[ -s "$work/headless.png" ] || fail "the headless run wrote no screenshot"

# Esc: keys typed into the window; Ctrl-F5 screenshots until the picture has
# settled on the headless one (the program may still be drawing).
start_window window
xdotool key --delay 30 $window_keys
matched=""
for attempt in $(seq 1 100); do
  shot=$(printf "%s/window/plinkart-%03d.png" "$work" "$attempt")
  xdotool key ctrl+F5
  # The file takes its name only once it is whole.
  retry 20 test -e "$shot" || fail "Ctrl-F5 wrote no $(basename "$shot")"
  if cmp -s "$shot" "$work/headless.png"; then matched=$shot; break; fi
done
[ -n "$matched" ] || fail "the window's screenshots differ from the headless one (headless.png, window/plinkart-*.png)"

# What the window shows is the same picture, pixel for pixel (at scale 1 on this screen).
if command -v import >/dev/null && command -v compare >/dev/null; then
  import -window "$window_id" "$work/window-shown.png" 2>/dev/null || fail "cannot grab the window"
  differing=$(compare -metric AE "$work/window-shown.png" "$work/headless.png" null: 2>&1)
  [ "$differing" = 0 ] || fail "the window shows $differing pixels other than the screenshot (window-shown.png)"
fi
xdotool key Escape
expect_clean_end window 20

# A close request (SDL turns SIGTERM into the same quit event as the window's
# close button) unwinds the program from whatever it is waiting in.
start_window closed
kill -TERM "$program_pid"
expect_clean_end closed 20

# No sound device: the program says so once and plays on in silence.
SDL_AUDIODRIVER=no-such-driver start_window silent
xdotool key --delay 100 Right 5 7 9 Escape
expect_clean_end silent 20
grep -qx "plinkart: no sound device (.*); running silent" "$work/silent/err.txt" ||
  fail "silent: no line saying the sound device is missing: $(cat "$work/silent/err.txt")"

# A note played in an idle editor dies away to silence, with no click where it
# ends, and the sound device closes again once all is quiet.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/tail/sound.raw" start_window tail
xdotool key Right 5
# The note, two seconds of silence, then the device closes: its thread ends.
threads() { ls "/proc/$program_pid/task" | wc -l; }
device_open() { [ "$(threads)" -gt 1 ]; }
device_closed() { [ "$(threads)" = 1 ]; }
retry 50 device_open || fail "tail: the sound device never opened"
retry 100 device_closed ||
  fail "tail: $(threads) threads ten seconds after the note; the sound device stayed open"
xdotool key Escape
expect_clean_end tail 20
# 16-bit samples: where the final silence starts, the sound has already died away.
python3 - "$work/tail/sound.raw" <<'PY' || fail "tail: the note ends in a click"
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
last = max((i for i, s in enumerate(samples) if s != 0), default=-1)
sys.exit(0 if last > 0 and max(abs(s) for s in samples[last - 48:last + 1]) <= 8 else 1)
PY

echo "PASS: the window matches the headless picture, ends cleanly on Esc and on a close request, runs without a sound device, and a note dies away without a click"

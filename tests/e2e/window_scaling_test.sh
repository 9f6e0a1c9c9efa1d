#!/usr/bin/env bash
# Sharp pixels at every window size: on a virtual 1920 x 1080 X screen, without
# and with a window manager (openbox), the window is resized to a few sizes
# (xdotool) and put in and out of fullscreen (Alt-Enter, --fullscreen). Each
# time the screen is grabbed, and the window must show the program's own
# screenshot (Ctrl-F5) repeated a whole number of times per pixel, centred on
# black, in the window's place on the screen.
# Usage: window_scaling_test.sh PATH-TO-PLINKART
set -u
binary=$(realpath "$1")

name=scaling-test deadline_seconds=400
. "$(dirname "$0")/x_session.sh"
need_tools Xvfb xdotool xwininfo xprop import identify compare openbox
# The real ImageMagick convert (a program of the same name may come first on the PATH).
magick=""
for candidate in convert-im6.q16 magick /usr/bin/convert; do
  command -v "$candidate" >/dev/null && { magick=$candidate; break; }
done
[ -n "$magick" ] || { echo "SKIP: ImageMagick's convert is not installed"; exit 0; }
screen_width=1920 screen_height=1080
start_x_server "${screen_width}x${screen_height}"

start_wm() {
  # Openbox announces itself on the root window before it is ready to place
  # windows; its --startup command runs once it is.
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && [ -e "$work/wm-ready" ]; }
  for attempt in 1 2; do
    rm -f "$work/wm-ready"
    openbox --sm-disable --startup "touch '$work/wm-ready'" >"$work/openbox.txt" 2>&1 &
    wm_pid=$!
    retry 300 bash -c "work='$work'; $(declare -f wm_ready); wm_ready || ! kill -0 $wm_pid 2>/dev/null"
    wm_ready && break
    [ "$attempt" = 2 ] && fail "openbox did not take the screen: $(cat "$work/openbox.txt")"
    echo "note: openbox ended at start ($(cat "$work/openbox.txt")); once more"
    wait "$wm_pid"
  done
}
stop_wm() {
  kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null; wm_pid=""
  retry 50 bash -c "! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'"
}

# Starts the program in folder $1 with the options after it and waits for its window.
start_window() {
  run=$1; shift
  mkdir -p "$work/$run"
  window_id=""
  for attempt in 1 2; do
    (cd "$work/$run" && exec "$binary" --no-mouse --seed 7 "$@" >out.txt 2>err.txt) &
    program_pid=$!
    retry 150 find_window && break
    # Seen once in a while when other tests start X servers at the same moment.
    if grep -q "no display" "$work/$run/err.txt" && [ "$attempt" = 1 ]; then
      echo "note: $run: the display could not be opened ($(cat "$work/$run/err.txt")); once more"
      wait "$program_pid"
      continue
    fi
    fail "$run: no window named Plinkart: $(cat "$work/$run/err.txt")"
  done
  retry 50 xdotool windowfocus --sync "$window_id" >/dev/null 2>&1 || fail "$run: cannot focus the window"
  shots=0
  # A key ends the demonstration the program starts with; the editor's screen
  # then stands still (expect_shown looks until it does).
  press Right
}

# Types keys into the window, as a person would, after giving it the focus.
press() {
  xdotool windowfocus --sync "$window_id" >/dev/null 2>&1
  xdotool key "$@" 2>/dev/null  # after Esc, the key-up may find the window gone
}

end_window() {
  press Escape
  retry 200 bash -c "! kill -0 $program_pid 2>/dev/null" || fail "$run: the program did not end on Esc"
  wait "$program_pid"
  local code=$?
  program_pid=""
  [ "$code" -eq 0 ] || fail "$run: exit code $code: $(cat "$work/$run/err.txt")"
}

# The window's place and size on the screen: x y width height.
geometry() {
  xwininfo -id "$window_id" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print x, y, w, h }'
}

# Checks that the screen shows, in the window's place, the program's own
# screenshot with each pixel repeated $1 x $2 times ("fit": the largest whole
# multiple of 640 x 480 that fits), centred on black. $3 names the check.
expect_shown() {
  local name=$3 tries=0
  while :; do
    press ctrl+F5
    shots=$((shots + 1))
    local shot
    shot=$(printf "%s/%s/plinkart-%03d.png" "$work" "$run" "$shots")
    # The file takes its name only once it is whole.
    retry 50 test -e "$shot" || fail "$run/$name: Ctrl-F5 wrote no $(basename "$shot")"
    read -r x y w h < <(geometry)
    local across=$1 down=$2
    if [ "$across" = fit ]; then
      across=$((w / 640 < h / 480 ? w / 640 : h / 480))
      down=$across
    fi
    local picture_width=$((640 * across)) picture_height
    picture_height=$(($(identify -format %h "$shot") * down))
    local left=$(((w - picture_width) / 2)) top=$(((h - picture_height) / 2))
    "$magick" "$shot" -scale "${picture_width}x${picture_height}!" -background black \
      -extent "${w}x${h}-${left}-${top}" "$work/$run/$name-expected.png"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/$run/$name-screen.png" 2>/dev/null
    local differing
    differing=$(compare -metric AE "$work/$run/$name-expected.png" "$work/$run/$name-screen.png" null: 2>&1)
    [ "$differing" = 0 ] && break
    # The window may still be settling into its new size.
    tries=$((tries + 1))
    ((tries < 10)) || fail "$run/$name: the ${w}x${h} window at $x,$y shows $differing pixels other than" \
      "the screenshot at ${across}x${down} centred ($name-screen.png, $name-expected.png)"
    sleep 0.3
  done
  echo "ok: $run/$name: ${w}x${h} at $x,$y, pixels ${across}x${down} at $left,$top"
}

expect_geometry() {  # name x y width height ("*" for any)
  local name=$1; shift
  local got=""
  for _ in $(seq 40); do
    got=$(geometry)
    # shellcheck disable=SC2053
    [[ $got == $* ]] && return 0
    sleep 0.1
  done
  fail "$run/$name: the window is at $got (x y width height), not $*"
}

check_window_sizes() {  # label, the window's place when centred ("*" where a window manager decides)
  local label=$1 centred_x=$2 centred_y=$3
  start_window "$label-sizes"
  expect_geometry start "$centred_x" "$centred_y" 1280 960
  expect_shown fit fit start
  for size in "700 500" "1500 1000" "1000 1000" "1590 600"; do
    read -r w h <<<"$size"
    xdotool windowsize --sync "$window_id" "$w" "$h" 2>/dev/null || xdotool windowsize "$window_id" "$w" "$h"
    expect_shown fit fit "size-${w}x${h}"
  done
  xdotool windowsize "$window_id" 1280 960
  expect_shown fit fit back-to-1280x960
  press alt+Return
  expect_geometry fullscreen 0 0 "$screen_width" "$screen_height"
  expect_shown fit fit fullscreen
  press alt+Return
  expect_geometry windowed-again "*" "*" 1280 960
  expect_shown fit fit windowed-again
  end_window

  # Starting in fullscreen, and leaving it.
  start_window "$label-fullscreen" --fullscreen
  expect_geometry fullscreen 0 0 "$screen_width" "$screen_height"
  expect_shown fit fit fullscreen
  press alt+Return
  expect_geometry windowed "$centred_x" "$centred_y" 1280 960
  expect_shown fit fit windowed
  end_window

  # 640 x 350: each row three times where the window has the room.
  start_window "$label-ega" --adapter ega
  expect_geometry start "*" "*" 1280 960
  xdotool windowmove "$window_id" 0 0
  xdotool windowsize "$window_id" 1280 1050
  expect_shown 2 3 rows-three-times
  end_window
}

check_window_sizes no-wm 320 60

# A scale larger than the desktop is brought down to the largest that fits, with a line saying so.
start_window too-large --scale 5
expect_geometry start 320 60 1280 960
grep -qx "plinkart: --scale 5 does not fit the 1920 x 1080 desktop; using scale 2" "$work/too-large/err.txt" ||
  fail "too-large: no line on standard error saying the scale was brought down: $(cat "$work/too-large/err.txt")"
end_window
echo "ok: too-large: --scale 5 opens at scale 2, and says so"
start_wm
check_window_sizes openbox "*" "*"
stop_wm

echo "PASS: whole-multiple pixels centred on black at every size and in fullscreen, with and without a window manager"

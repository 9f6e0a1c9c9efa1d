#!/usr/bin/env bash
# One session in the real window (keys and clicks from xdotool, scale 2) and
# the same session as a headless key script: painting with keys and with
# clicks in Draw mode, F3 save, F10 erase, F4 load, the options menu, help,
# players started and stopped, Esc. After each step the window's own pixels,
# brought back to 640 x 480, must equal the headless screenshot, and the two
# runs must save the same file and end with the same closing page, so the two
# platforms cannot drift apart.
# Usage: window_headless_test.sh PATH-TO-PLINKART
set -u
binary=$(realpath "$1")

name=window-headless deadline_seconds=300
. "$(dirname "$0")/x_session.sh"
need_tools Xvfb xdotool import compare
magick=""  # the real ImageMagick convert (a program of the same name may come first on the PATH)
for candidate in convert-im6.q16 magick /usr/bin/convert; do
  command -v "$candidate" >/dev/null && { magick=$candidate; break; }
done
[ -n "$magick" ] || { echo "SKIP: ImageMagick's convert is not installed"; exit 0; }
start_x_server 1600x1200

# Each step: its name, its headless tokens, then what xdotool does in the window
# (run with the window's id in $window_id). A step's headless waits let every
# note end before the next step.
steps=(
  start     "Right wait:500"
            "key Right"
  keys      "d Right Right Down Down wait:2000"
            "key --delay 100 d Right Right Down Down"
  clicks    "click:84,50 wait:1000 click:114,80 wait:1000"
            "click 84 50; await_red 80 50; click 114 80"
  saved     "F3 \"song\" Enter wait:1000"
            "key F3; text song; key Return"
  erased    "F10 y wait:1000"
            "key F10 y"
  loaded    "F4 \"song\" Enter wait:1000"
            "key F4; text song; key Return"
  options   "Shift-F7 wait:500"
            "key shift+F7"
  closed    "Esc wait:500"
            "key Escape"
  help      "F1 wait:500"
            "key F1"
  left-help "Esc wait:500"
            "key Escape"
  players   "F5 F5 F6 wait:3000 F6 wait:1000"
            "key --delay 100 F5 F5 F6; sleep 3; key F6"  # the players walk as long as in the headless run
)

script=""
for ((i = 0; i < ${#steps[@]}; i += 3)); do script+="${steps[i + 1]} shot:$work/${steps[i]}.png "; done
mkdir -p "$work/headless"
(cd "$work/headless" && timeout 60 "$binary" --headless --mouse --seed 7 --keys "$script Esc" >out.txt 2>err.txt) ||
  fail "headless run failed: $(cat "$work/headless/err.txt")"

# A click at picture pixel (X, Y), in the middle of the window's 2 x 2 pixel.
click() { xdotool mousemove --window "$window_id" $(($1 * 2 + 1)) $(($2 * 2 + 1)) click 1; }
key() { xdotool key "$@"; }
text() { xdotool type --delay 100 "$@"; }
# Waits until the window shows picture pixel (X, Y) red: a click's cell once
# painted (left of the cell's centre, where the driver's pointer never lies).
await_red() {
  red_at() {
    import -window "$window_id" "$work/window/now.png" 2>/dev/null &&
      [ "$("$magick" "$work/window/now.png" -format "%[pixel:p{$(($1 * 2)),$(($2 * 2))}]" info:)" = "srgb(170,0,0)" ]
  }
  retry 100 red_at "$1" "$2" || fail "the click at $1,$2 painted nothing"
}

# The window's pixels, one in each 2 x 2, equal the headless screenshot $1
# but under the mouse driver's pointer, which the window lays over the
# picture and a screenshot never holds: every pixel that differs lies in one
# box of the pointer's size (10 x 17), whose corner is kept in $pointer_at
# and, when $2 is given, must be there.
shows() {
  import -window "$window_id" "$work/window/shown.png" 2>/dev/null &&
    "$magick" "$work/window/shown.png" -sample 640x480 "$work/window/$1.png" || return 1
  pointer_at=""
  if [ "$(compare -metric AE "$work/window/$1.png" "$work/$1.png" null: 2>&1)" = 0 ]; then
    [ -z "${2:-}" ]  # no pointer to be seen
    return
  fi
  compare "$work/window/$1.png" "$work/$1.png" -compose src -highlight-color white -lowlight-color black \
    "$work/window/$1-differs.png" 2>/dev/null
  local box
  box=$("$magick" "$work/window/$1-differs.png" -trim -format "%w %h %X %Y" info:)
  read -r width height x y <<<"$box"
  pointer_at="${x#+},${y#+}"
  [ "$width" -le 10 ] && [ "$height" -le 17 ] && [ "${2:-$pointer_at}" = "$pointer_at" ]
}

mkdir -p "$work/window"
(cd "$work/window" && exec "$binary" --mouse --scale 2 --seed 7 >out.txt 2>err.txt) &
program_pid=$!
wait_for_window 400 window "$work/window/err.txt"
wait_until_listening "$work/window"
# The pointer rests outside the picture until a step moves it.
xdotool mousemove 1590 1190

for ((i = 0; i < ${#steps[@]}; i += 3)); do
  eval "${steps[i + 2]}"
  # After the clicks the driver's pointer rests with its tip on the centre of
  # the cell painted last, (114, 78), where the program puts it.
  pointer=""
  [ "${steps[i]}" = clicks ] && pointer=114,78
  # The window runs in real time: give it until the notes have sounded.
  retry 100 shows "${steps[i]}" $pointer || fail "${steps[i]}: the window shows other pixels than the headless run" \
    "(window/${steps[i]}.png against ${steps[i]}.png)${pointer:+, or without the pointer of the mouse driver at $pointer}"
  echo "ok: ${steps[i]} (the pointer at ${pointer_at:-none})"
done

xdotool key Escape
retry 200 bash -c "! kill -0 $program_pid 2>/dev/null" || fail "Esc did not end the program"
wait "$program_pid"
code=$?
program_pid=""
[ "$code" = 0 ] || fail "the window run ended with exit code $code: $(cat "$work/window/err.txt")"
cmp -s "$work/window/out.txt" "$work/headless/out.txt" || fail "the closing pages differ (window/out.txt, headless/out.txt)"
cmp -s "$work/window/drawing/song.pic" "$work/headless/drawing/song.pic" ||
  fail "F3 saved different files (window/drawing/song.pic, headless/drawing/song.pic)"
echo "PASS: the window and the headless run show the same pixels at every step, save the same file and end alike"

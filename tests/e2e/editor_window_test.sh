#!/usr/bin/env bash
# The editor in the real window on a virtual X server, used with the keyboard
# and the mouse as a person would: a held arrow key in Draw mode paints a line
# and plays every dot, a click paints the cell under the pointer at window
# scales 1 and 2, and with players running the window still takes keys and
# keeps redrawing, and Ctrl-F8 captures it as a clip.
# Usage: editor_window_test.sh PATH-TO-PLINKART
set -u
binary=$(realpath "$1")
here=$(dirname "$(realpath "$0")")

name=editor-window deadline_seconds=240
. "$here/x_session.sh"
need_tools Xvfb xdotool python3
start_x_server 1600x1200

start_window() {  # folder, options...
  local folder=$1; shift
  mkdir -p "$work/$folder"
  (cd "$work/$folder" && exec "$binary" --seed 7 "$@" >out.txt 2>err.txt) &
  program_pid=$!
  wait_for_window 400 "$folder" "$work/$folder/err.txt"
  wait_until_listening "$work/$folder"
}

end_window() {  # folder
  xdotool key Escape
  retry 200 bash -c "! kill -0 $program_pid 2>/dev/null" || fail "$1: the program did not end on Esc"
  wait "$program_pid"
  local code=$?
  program_pid=""
  [ "$code" -eq 0 ] || fail "$1: exit code $code; $(cat "$work/$1/err.txt")"
  grep -q "PLINKART 1.0" "$work/$1/out.txt" || fail "$1: no closing page"
}

# Ctrl-F5 writes the program's screen as plinkart-NNN.png; prints the file's path.
screenshot() {  # folder
  local before after
  before=$(ls "$work/$1"/plinkart-*.png 2>/dev/null | wc -l)
  xdotool key ctrl+F5
  # The file takes its name only once it is whole.
  retry 50 bash -c "[ \$(ls '$work/$1'/plinkart-*.png 2>/dev/null | wc -l) -gt $before ]" || fail "$1: Ctrl-F5 wrote nothing"
  ls "$work/$1"/plinkart-*.png | tail -n1
}

# How many of the first `count` cells of row 1 are painted red (the start colour).
red_cells_in_row1() {  # picture, count
  local points=""
  for ((column = 0; column < $2; ++column)); do points+=" $((9 + column * 15)),8"; done
  python3 "$here/png_pixels.py" "$1" $points | grep -c " 170 0 0$"
}

colour_at() {  # folder, x,y
  python3 "$here/png_pixels.py" "$(screenshot "$1")" "$2" | cut -d' ' -f2-
}
# Takes screenshots until pixel x,y shows the colour (with "!": until it no longer does).
await_colour() {  # folder, x,y, colour, [!]
  local shown i
  for ((i = 0; i < 100; ++i)); do
    shown=$(colour_at "$1" "$2")
    if [ "${4:-}" = "!" ]; then [ "$shown" != "$3" ] && return 0; else [ "$shown" = "$3" ] && return 0; fi
  done
  return 1
}

# 1. A held arrow key in Draw mode paints a line, and every dot sounds.
start_window held --no-mouse
xdotool key d ctrl+F6
# The time the key is held is what makes the line: a person's long press.
xdotool keydown Right; sleep 1.5; xdotool keyup Right
# The keys typed ahead drain at one dot per note (a quarter of a second each).
# They have all been taken once the time of two notes paints nothing more.
now_ms() { echo $(($(date +%s%N) / 1000000)); }
previous=-1 since=$(now_ms)
for attempt in $(seq 1 200); do
  painted=$(red_cells_in_row1 "$(screenshot held)" 40)
  [ "$painted" != "$previous" ] && since=$(now_ms)
  [ $(($(now_ms) - since)) -ge 600 ] && break
  previous=$painted
done
xdotool key ctrl+F6
[ "$painted" -ge 5 ] || fail "held Right painted only $painted dots"
# The capture takes its name only once it is whole.
retry 50 bash -c "ls '$work'/held/plinkart-*.wav >/dev/null 2>&1" || fail "Ctrl-F6 wrote no capture"
wav=$(ls "$work"/held/plinkart-*.wav | head -n1)
# Each dot sounds a note of 4 units (0.2535 s); the notes follow each other without a gap.
sounded=$(python3 "$here/sounded_notes.py" "$wav" 0.2535)
# The capture starts while the first dot ("d") sounds, so that one may be missed.
[ "$sounded" -ge $((painted - 1)) ] || fail "$painted dots painted but only about $sounded notes sounded"
end_window held
echo "held Right: $painted dots painted, about $sounded notes sounded"

# 2. A click paints the cell under the pointer, whatever the window's scale.
for scale in 1 2; do
  start_window "click$scale" --mouse --scale "$scale"
  xdotool key d  # Draw mode paints cell (1, 1)
  await_colour "click$scale" 9,8 "170 0 0" || fail "scale $scale: Draw mode did not paint cell (1, 1)"
  # Cell (6, 4) has its centre at picture pixel (84, 50).
  # A quick click: the press is kept for the program's next look at the buttons.
  xdotool mousemove --window "$window_id" $((84 * scale + scale / 2)) $((50 * scale + scale / 2)) click 1
  await_colour "click$scale" 84,50 "170 0 0" || fail "scale $scale: the clicked cell shows $(colour_at "click$scale" 84,50), not red"
  end_window "click$scale"
done
echo "clicks paint the cell under the pointer at scales 1 and 2"

# 2b. A click on the help page is dropped when the page closes: it paints no
#     dot in the editor. A click after it paints, so once that one shows, the
#     dropped one would have shown too.
start_window helpclick --mouse --scale 1
xdotool key d  # Draw mode paints cell (1, 1) red
await_colour helpclick 9,8 "170 0 0" || fail "Draw mode did not paint cell (1, 1)"
xdotool key F1
await_colour helpclick 9,8 "170 0 0" ! || fail "F1 did not show the help page"
xdotool mousemove --window "$window_id" 84 50 click 1  # cell (6, 4)
xdotool key Escape
# The editor is back once its red dot is: a click from then on is the editor's.
await_colour helpclick 9,8 "170 0 0" || fail "Esc did not leave the help page"
xdotool mousemove --window "$window_id" 114 50 click 1  # cell (8, 4)
await_colour helpclick 114,50 "170 0 0" || fail "the click after the help page painted nothing"
[ "$(colour_at helpclick 84,50)" = "0 0 0" ] || fail "the click made on the help page painted a dot"
end_window helpclick
echo "a click on the help page paints nothing; the next click paints"

# 3. Players running: keys are still taken and the window keeps redrawing.
start_window players --no-mouse
xdotool key --delay 100 5 Right 7 Right 9 Left F6
xdotool key --delay 100 Down d
# The "d" reaches the program between chords: Draw mode paints the cell below (2, 1)
# red. A player standing on it blanks it while its chord sounds, so look a few times.
await_colour players 24,22 "170 0 0" || fail "with players running, Down d did not paint cell (2, 2)"
if command -v import >/dev/null && command -v compare >/dev/null; then
  import -window "$window_id" "$work/shown-1.png" 2>/dev/null
  window_changed() {
    import -window "$window_id" "$work/shown-2.png" 2>/dev/null &&
      [ "$(compare -metric AE "$work/shown-1.png" "$work/shown-2.png" null: 2>&1)" != 0 ]
  }
  retry 50 window_changed || fail "the window did not change while the players walked"
fi
# Ctrl-F8 captures what is shown and heard, from one press to the next, into an MP4.
if command -v ffprobe >/dev/null; then
  xdotool key ctrl+F8
  sleep 2  # the clip's length, checked below: the time between the presses
  xdotool key ctrl+F8
  retry 50 bash -c "ls '$work/players'/plinkart-*.mp4 >/dev/null 2>&1" || fail "Ctrl-F8 wrote no clip"
  clip=$(ls "$work"/players/plinkart-*.mp4 | head -n1)
  probe=$(ffprobe -v error -show_entries stream=codec_name,width,height:format=duration -of csv=p=0 "$clip" | tr '\n' ' ')
  case "$probe" in
    "h264,1280,960 aac "[12].*|"h264,1280,960 aac "3.[0-4]*) echo "Ctrl-F8: $probe" ;;
    *) fail "the Ctrl-F8 clip is '$probe', not about 2 s of H.264 at 1280 x 960 with AAC" ;;
  esac
fi
xdotool key F6
end_window players
# 4. --midi-out records every chord; Ctrl-F7 records from one press to the next,
#    into the current folder, and never reaches the program.
if command -v midicsv >/dev/null; then
  start_window midi --no-mouse --midi-out song.mid
  xdotool key --delay 400 m 5 Right 7
  # A chord goes into the MIDI files whole, its length and all, as it starts;
  # a note key colours its cell and sounds at once, with no look at the keys
  # between, so Ctrl-F5 is answered after both. Once a screenshot shows 7's
  # colour in cell (2, 1), a capture started leaves its note out; once one
  # shows 9's, the capture holds its note whole.
  await_colour midi 24,8 "85 85 255" || fail "7 did not colour cell (2, 1)"
  xdotool key ctrl+F7 9
  await_colour midi 24,8 "85 255 255" || fail "9 did not colour cell (2, 1)"
  xdotool key ctrl+F7
  end_window midi
  # Each painted note as "MIDI-note:length-in-ticks"; a tick is one loop iteration.
  notes() {
    midicsv "$1" | awk -F', ' '$3 == "Note_on_c" && $6 > 0 { start[$4] = $2; note[$4] = $5 }
                               $3 == "Note_off_c" { printf "%s:%d ", note[$4], $2 - start[$4] }'
  }
  whole=$(notes "$work/midi/song.mid")
  [ "$whole" = "49:10180 51:10180 53:10180 " ] || fail "--midi-out holds '$whole'"
  captured=$(notes "$work/midi/plinkart-001.mid")
  [ "$captured" = "53:10180 " ] || fail "the Ctrl-F7 capture holds '$captured'"
  echo "MIDI: --midi-out and Ctrl-F7 hold the notes that sounded"
fi
echo "PASS: held keys, clicks at two scales and keys while players run all work in the window"

#!/usr/bin/env bash
# Closing the window wherever the program stands ends it cleanly: exit code 0,
# the closing page, and no half-written file left in the drawing folder.
# Usage: window_close_test.sh PATH-TO-PLINKART
set -u
binary=$(realpath "$1")

name=window-close
. "$(dirname "$0")/x_session.sh"
need_tools Xvfb xdotool
start_x_server 1024x768

# Where the program stands when the window is closed: the keys that bring it
# there (none: the title show; "wait" alone: demo mode), then how long to let it run.
cases=(
  "title-show||0.5"
  "demo-mode||10"
  "prompt|F3|0.5"
  "chooser|F4 Return|0.5"
  "players|5 Right 7 Right 9 F6|1.5"
  "flash-playback|F9 Right Right Down F9 ctrl+F9|1"
  "help|F1|0.5"
  "options-menu|shift+F7|0.5"
)
for entry in "${cases[@]}"; do
  IFS="|" read -r name keys settle <<<"$entry"
  mkdir -p "$work/$name"
  (cd "$work/$name" && exec "$binary" --no-mouse --seed 7 >out.txt 2>err.txt) &
  program_pid=$!
  wait_for_window 400 "$name" "$work/$name/err.txt"
  if [ -n "$keys" ]; then
    wait_until_listening "$work/$name"
    xdotool key --delay 150 $keys
  fi
  # The program runs on there for a while (the close may come at any point of it).
  sleep "$settle"
  # SDL turns SIGTERM into the same quit event as the window's close button.
  kill -TERM "$program_pid"
  retry 200 bash -c "! kill -0 $program_pid 2>/dev/null" || fail "$name: the program did not end within 20 s"
  wait "$program_pid"
  code=$?
  program_pid=""
  [ "$code" -eq 0 ] || fail "$name: exit code $code; $(cat "$work/$name/err.txt")"
  grep -q "PLINKART 1.0" "$work/$name/out.txt" || fail "$name: no closing page"
  leftovers=$(find "$work/$name" -name '.?*.??????' -o -name '*.tmp' | head -n1)
  [ -z "$leftovers" ] || fail "$name: a half-written file was left: $leftovers"
  echo "closed in $name: exit 0 with the closing page"
done
echo "PASS: closing the window ends the program cleanly wherever it stands"

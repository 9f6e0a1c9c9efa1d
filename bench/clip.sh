#!/usr/bin/env bash
# A 30 s clip of CHORDS.pic with three players, made headless: the CPU it
# took (user + system, best of RUNS, default 3) and the file's size, for MP4
# and WebM, and the sound alone as .m4a and .opus.
# Usage: bench/clip.sh [PATH-TO-PLINKART]
set -euo pipefail
binary=$(realpath "${1:-$(dirname "$0")/../build/plinkart}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
keys='F5 F5 F5 F6 wait:30000 F6'
for out in "--video-out clip.mp4" "--video-out clip.webm" "--audio-out sound.m4a" "--audio-out sound.opus" \
           "--audio-out sound.wav"; do
  best=""
  for _ in $(seq "${RUNS:-3}"); do
    # shellcheck disable=SC2086
    cpu=$( { /usr/bin/time -f "%U %S" "$binary" --headless --seed 5 --keys "$keys" $out CHORDS >/dev/null; } 2>&1 |
          awk '{printf "%.2f", $1 + $2}')
    best=$(printf '%s\n' $best "$cpu" | sort -n | head -n1)
  done
  file=${out#* }
  seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$file")
  size=$(ffprobe -v error -select_streams v -show_entries stream=width,height -of csv=s=x:p=0 "$file")
  printf '%-12s %5s s CPU  %9s bytes  %6.2f s  %s\n' "$file" "$best" "$(stat -c %s "$file")" "$seconds" "$size"
done

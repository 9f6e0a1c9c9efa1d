#!/usr/bin/env bash
# Live MIDI out of the window, to a JACK server of its own (dummy backend,
# JACK_PERIOD frames at 48 kHz, default 64: 1.33 ms cycles) and tools/midi_peer receiving, with five
# players running and no sound device (the speaker's time line is then kept
# on the clock, sample for sample):
#   - each chord's note-on as received, against the chord's first sample on
#     the speaker's time line (the run's --midi-out file), both counted from
#     the first chord: median and worst over CHORDS chords (default 200);
#   - the share of one core the program uses with the MIDI out and without any
#     live MIDI (bench/idle.sh, five players, SECONDS each, default 20; 0: not
#     measured).
# Usage: bench/live_midi.sh [PATH-TO-PLINKART] [CHORDS] [SECONDS]
# LIVE_MIDI_KEEP=FOLDER keeps what was received and the run's MIDI file there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$(realpath "${1:-$here/../build/plinkart}")
chords=${2:-200}
seconds=${3:-20}
source "$here/xvfb_session.sh"

export JACK_DEFAULT_SERVER="plinkart-bench-$$"
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p "${JACK_PERIOD:-64}" >"$bench_work/jackd.txt" 2>&1 &
bench_pids+=($!)
jack_wait -w -t 20 >/dev/null
start_xvfb 1024x768
export SDL_AUDIODRIVER=none
"$(dirname "$binary")/midi_peer" receive peer >"$bench_work/peer.txt" 2>/dev/null &
peer=$!
bench_pids+=("$peer")
for _ in $(seq 100); do grep -qs ready "$bench_work/peer.txt" && break; sleep 0.1; done

players="5 Right 7 Right 9 Down a Right 3 F5 F5 F5 F5 F5 F6"
mkdir -p "$bench_work/run"
(cd "$bench_work/run" && exec "$binary" --no-mouse --seed 7 --midi-port peer --midi-channels players \
  --midi-out run.mid >/dev/null 2>&1) &
pid=$!
bench_pids+=("$pid")
window=""
for _ in $(seq 100); do window=$(xdotool search --name '^Plinkart$' 2>/dev/null | head -n1 || true); [ -n "$window" ] && break; sleep 0.1; done
[ -n "$window" ] || { echo "no window" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null
# shellcheck disable=SC2086
xdotool key --delay 100 $players
chords_in() { grep ': 9' "$bench_work/peer.txt" | cut -d: -f1 | uniq | wc -l; }
while [ "$(chords_in)" -lt "$((chords + 1))" ]; do sleep 0.5; done
xdotool key Escape
wait "$pid" || true
[ -n "${LIVE_MIDI_KEEP:-}" ] && cp "$bench_work/peer.txt" "$bench_work/run/run.mid" "$LIVE_MIDI_KEEP"/
python3 - "$bench_work/peer.txt" "$bench_work/run/run.mid" "$chords" <<'PY'
import statistics, subprocess, sys
received, midi, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
# Every note-on as received (microseconds, channel, note) and as the file has it
# (tick, channel, note), in order: the n-th of one is the n-th of the other, so
# that notes received in one cycle are still told apart.
got = []
for line in open(received):
    words = line.split()
    if len(words) == 4 and words[1].startswith("9") and int(words[3], 16) > 0:
        got.append((int(words[0][:-1]), words[1], words[2]))
notes = []
for row in subprocess.run(["midicsv", midi], capture_output=True, text=True).stdout.splitlines():
    cells = [c.strip() for c in row.split(",")]
    if cells[2] == "Note_on_c" and int(cells[5]) > 0:
        notes.append((int(cells[1]), "9%x" % int(cells[3]), "%02x" % int(cells[4])))
for i, (g, n) in enumerate(zip(got, notes)):
    if g[1:] != n[1:]:
        sys.exit(f"note {i}: received {g[1:]}, the file has {n[1:]}")
# Each chord's first note-on, from the second chord on: how much later it came
# than the file's time line says, counted from the first chord.
firsts = [i for i in range(1, min(len(got), len(notes))) if notes[i][0] != notes[i - 1][0]][:count]
offsets = [(got[i][0] - got[0][0]) / 1000 - (notes[i][0] - notes[0][0]) / 40.160 for i in firsts]
# The file's time line has no gaps; the speaker's has one wherever the program
# queued a chord after the one before had run out (a loaded machine), and that
# moves every later chord, its sound and its MIDI alike. The speaker's offset
# at a chord is the least of its own and every later chord's; a chord's MIDI
# error is what it has beyond that.
floor = offsets[:]
for i in range(len(floor) - 2, -1, -1):
    floor[i] = min(floor[i], floor[i + 1])
gaps = [b - a for a, b in zip([0] + floor, floor) if b - a > 0.5]
errors = [o - f for o, f in zip(offsets, floor)]
raw = [abs(o) for o in offsets]
print(f"MIDI against the file's time line over {len(errors)} chords: median {statistics.median(raw):.2f} ms, "
      f"worst {max(raw):.2f} ms; the speaker's own gaps: {len(gaps)}, {sum(gaps):.0f} ms in all")
print(f"MIDI against the speaker's time line, its gaps taken out: median {statistics.median(errors):.2f} ms, "
      f"worst {max(errors):.2f} ms, {sum(e > 5 for e in errors)} chords beyond 5 ms")
PY

[ "$seconds" -gt 0 ] || exit 0
keys="$players"
# The receiving client's share over the same time, for what any JACK client
# costs: its cycle does next to nothing, its printer wakes every 5 ms.
peer_ns() { awk '{ n += $1 } END { printf "%.0f", n }' /proc/"$peer"/task/*/schedstat; }
peer0=$(peer_ns); start=$(date +%s.%N)
with=$(PLINKART_ARGS="--no-mouse --seed 7 --midi-port peer --midi-channels players" BENCH_KEYS="$keys" \
  "$here/idle.sh" "$binary" "$seconds")
peer1=$(peer_ns); end=$(date +%s.%N)
without=$(JACK_DEFAULT_SERVER=none-$$ PLINKART_ARGS="--no-mouse --seed 7" BENCH_KEYS="$keys" \
  "$here/idle.sh" "$binary" "$seconds")
echo "five players, MIDI out to a port: ${with#idle: }"
echo "five players, no live MIDI:       ${without#idle: }"
awk -v a="$peer0" -v b="$peer1" -v s="$start" -v e="$end" \
  'BEGIN { printf "the receiving client meanwhile:   %.2f %% of one core\n", (b - a) / 1e7 / (e - s) }'

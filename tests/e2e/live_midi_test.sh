#!/usr/bin/env bash
# Live MIDI out of the window, to a JACK server of the test's own (its dummy
# backend: no sound device) and a receiving client: what arrives is what
# --midi-out writes for the same run, and no note is left on after Esc,
# SIGTERM, or the port taken away mid-song. Notes sent in paint as the note
# keys do. The ALSA sequencer is tested only where the kernel offers it.
# Usage: live_midi_test.sh PATH-TO-PLINKART
set -u
binary=$(realpath "$1")
peer=$(dirname "$binary")/midi_peer
here=$(dirname "$(realpath "$0")")

name=live-midi
. "$here/x_session.sh"
need_tools Xvfb xdotool jackd jack_wait jack_lsp midicsv python3
# No sound device: SDL's dummy one takes its buffers a little faster than
# they last, and the chords would come early against the file's time line.
export SDL_AUDIODRIVER=none
[ -x "$peer" ] || fail "no $peer beside the program"

if [ -e /dev/snd/seq ]; then
  echo "note: /dev/snd/seq exists, but the ALSA sequencer is reached here only when no JACK server runs"
else
  echo "SKIP (ALSA): this kernel offers no ALSA sequencer (/dev/snd/seq); the JACK tests run"
fi

# A server name of this run's own, so that parallel runs never meet.
export JACK_DEFAULT_SERVER="plinkart-test-$$-$RANDOM"
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 64 >"$work/jackd.txt" 2>&1 &
jackd_pid=$!
peer_pid=""
on_exit() {
  [ -n "$peer_pid" ] && kill "$peer_pid" 2>/dev/null
  kill "$jackd_pid" 2>/dev/null
  cleanup
}
trap on_exit EXIT
jack_wait -w -t 20 >/dev/null 2>&1 || fail "the JACK server did not start: $(cat "$work/jackd.txt")"
start_x_server 1024x768

# The receiving client.
start_peer() {  # folder
  "$peer" receive peer >"$1/peer.txt" 2>"$1/peer.err" &
  peer_pid=$!
  retry 100 grep -q ready "$1/peer.txt" || fail "the test's MIDI client did not start: $(cat "$1/peer.err")"
}
stop_peer() {
  [ -n "$peer_pid" ] && kill "$peer_pid" 2>/dev/null && wait "$peer_pid" 2>/dev/null
  peer_pid=""
}

# Notes received so far.
notes_in() { grep -c ': 9[0-4] .. [1-9a-f]' "$1/peer.txt"; }
at_least() { [ "$(notes_in "$1")" -ge "$2" ]; }

# The program playing the players to the client, until it is stopped as $1 says.
play_and_stop() {  # case channels stop
  local dir="$work/$1"
  mkdir -p "$dir"
  start_peer "$dir"
  (cd "$dir" && exec "$binary" --no-mouse --seed 7 --midi-port peer --midi-channels "$2" --midi-out run.mid \
    >out.txt 2>err.txt) &
  program_pid=$!
  wait_for_window 400 "$1" "$dir/err.txt"
  wait_until_listening "$dir"
  # The program's own client, as a synth's user sees it.
  jack_lsp -c >"$dir/ports.txt"
  for port in Plinkart:Plinkart "Plinkart:Plinkart in"; do
    grep -qx "$port" "$dir/ports.txt" || fail "$1: no JACK port '$port': $(cat "$dir/ports.txt")"
  done
  grep -A1 -x Plinkart:Plinkart "$dir/ports.txt" | grep -qx '   peer:input' ||
    fail "$1: the output is not connected to the test's client: $(cat "$dir/ports.txt")"
  xdotool key --delay 100 5 Right 7 Right 9 Down a F5 F5 F6
  retry 300 at_least "$dir" 40 || fail "$1: the notes did not arrive: $(cat "$dir/err.txt")"
  case "$3" in
    esc) xdotool key Escape ;;
    term) kill -TERM "$program_pid" ;;
    vanish)
      stop_peer
      retry 100 grep -q "went away" "$dir/err.txt" || fail "$1: the port's going was not told"
      # The music plays on: the program still writes chords into its file.
      kill -TERM "$program_pid" ;;
  esac
  retry 200 bash -c "! kill -0 $program_pid 2>/dev/null" || fail "$1: the program did not end"
  wait "$program_pid" || fail "$1: exit code $?: $(cat "$dir/err.txt")"
  program_pid=""
  stop_peer
  # A port taken away hears nothing more; what it heard before was whole.
  [ "$3" = vanish ] || python3 "$here/live_midi_check.py" "$dir/peer.txt" "$dir/run.mid" "$2" || fail "$1"
  echo "$1: ok"
}

play_and_stop esc-players players esc
play_and_stop term-one one term
play_and_stop vanish players vanish

# MIDI in: notes from a keyboard paint what the note keys paint. Among them
# what must be skipped: a bare data byte (running status), a message cut
# short, a whole SysEx message, the sustain pedal, a note-off. 60 is pitch class 4 (C)
# of octave 3; 100, above the grid's octaves, pitch class 8 (E) of octave 4.
need_tools compare
dir="$work/midi-in"
mkdir -p "$dir/headless"
(cd "$dir/headless" && "$binary" --headless --no-mouse --seed 7 --keys \
  'Right Left o "3" Enter 4 wait:500 shot:one.png Right o "4" Enter 8 wait:500 shot:two.png Esc' >out.txt 2>err.txt) ||
  fail "midi-in: the headless run failed: $(cat "$dir/headless/err.txt")"
mkfifo "$dir/keys.in"
"$peer" send keys <"$dir/keys.in" >"$dir/keys.txt" 2>"$dir/keys.err" &
peer_pid=$!
exec 7>"$dir/keys.in"
retry 100 grep -q ready "$dir/keys.txt" || fail "midi-in: the test's MIDI client did not start: $(cat "$dir/keys.err")"
(cd "$dir" && exec "$binary" --no-mouse --seed 7 --midi-in keys >out.txt 2>err.txt) &
program_pid=$!
wait_for_window 400 midi-in "$dir/err.txt"
wait_until_listening "$dir"
# Whether a screenshot of the window (Ctrl-F5) equals the headless one $1.
shots=$(ls "$dir"/*.png | wc -l)
shows() {
  xdotool key ctrl+F5
  shots=$((shots + 1))
  retry 100 bash -c "[ \$(ls '$dir'/*.png 2>/dev/null | wc -l) -ge $shots ]" || fail "midi-in: no screenshot"
  [ "$(compare -metric AE "$(ls -t "$dir"/*.png | head -n1)" "$dir/headless/$1" null: 2>&1)" = 0 ]
}
xdotool key --delay 100 Right Left
printf 'b0 40 7f\n3c 60\nf0 7e f7\n90 3c\n90 3c 60\n80 3c 00\n' >&7
retry 50 shows one.png || fail "midi-in: the first note did not paint what the note keys paint"
xdotool key Right
printf '90 64 60\n80 64 00\nb0 40 00\n' >&7
retry 50 shows two.png || fail "midi-in: the second note did not paint what the note keys paint"
exec 7>&-
stop_peer
kill -TERM "$program_pid"
wait "$program_pid"
program_pid=""
echo "midi-in: ok"

# A name that matches no port: one line, exit 2.
"$binary" --midi-port "no such port" >"$work/none.txt" 2>&1
code=$?
[ "$code" -eq 2 ] || fail "an unknown port: exit $code, not 2"
[ "$(wc -l <"$work/none.txt")" -eq 1 ] || fail "an unknown port: not one line: $(cat "$work/none.txt")"
"$binary" --midi-port list | grep -q '^peer' && fail "--midi-port list lists a client that is gone"

echo "PASS: live MIDI"

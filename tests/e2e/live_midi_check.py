#!/usr/bin/env python3
"""Checks the notes a MIDI port received live against the MIDI file of the same run.
Usage: live_midi_check.py RECEIVED.txt RUN.mid one|players
RECEIVED.txt: what tools/midi_peer received ("US: HEX HEX HEX", JACK's microseconds). Every note received is the
file's next one: same note, same channel (all on channel 1 for 'one'), the same
time after the note before it and the same length, within 2 ms for most (the
median: a wrong length or place on the time line moves them all) and within a
short chord's length for every one (on a loaded machine the sender, the
program or the dummy JACK server is now and then late); every note
received is let go; the received notes are the file's from its start, less at
most the last few the stop cut off. Prints the count and the worst errors."""
import os
import subprocess
import sys

TICKS_PER_MS = 40.160
TOLERANCE_MS = 2.0
# The sanitizers' build runs several times slower: on a loaded machine its
# speaker runs dry now and then for 400 ms, and the notes after wait with it.
LATE_MS = 1000.0 if os.environ.get("PLINKART_SANITIZE") == "ON" else 250.0


def file_notes(path, one_channel):
    """(start ms, length ms, channel, note) of each note in the file, in order."""
    rows = subprocess.run(["midicsv", path], capture_output=True, text=True, check=True).stdout.splitlines()
    open_notes, notes = {}, []
    for row in rows:
        cells = [c.strip() for c in row.split(",")]
        if cells[2] not in ("Note_on_c", "Note_off_c"):
            continue
        tick, channel, note, velocity = int(cells[1]), int(cells[3]), int(cells[4]), int(cells[5])
        if cells[2] == "Note_on_c" and velocity > 0:
            open_notes[(channel, note)] = len(notes)
            notes.append([tick / TICKS_PER_MS, None, 0 if one_channel else channel, note])
        else:
            started = notes[open_notes.pop((channel, note))]
            started[1] = tick / TICKS_PER_MS - started[0]
    return notes


def received_notes(path):
    """The same for what arrived, and the notes never let go."""
    open_notes, notes = {}, []
    for line in open(path):
        words = line.split()
        if len(words) < 4 or not words[0].endswith(":"):
            continue
        ms, status, note, velocity = int(words[0][:-1]) / 1000, *(int(w, 16) for w in words[1:4])
        kind, channel = status & 0xF0, status & 0x0F
        if kind == 0x90 and velocity > 0:
            if (channel, note) in open_notes:
                sys.exit(f"FAIL: note {note} on channel {channel + 1} started again while it sounded")
            open_notes[(channel, note)] = len(notes)
            notes.append([ms, None, channel, note])
        elif kind in (0x80, 0x90) and (channel, note) in open_notes:
            started = notes[open_notes.pop((channel, note))]
            started[1] = ms - started[0]
    return notes, open_notes


def main():
    received_path, file_path, channels = sys.argv[1:4]
    expected = file_notes(file_path, channels == "one")
    got, hanging = received_notes(received_path)
    if hanging:
        sys.exit(f"FAIL: {len(hanging)} notes left on: {sorted(hanging)}")
    if not got:
        sys.exit("FAIL: nothing arrived")
    if channels == "one":
        # Voices on one note of one chord are sent once on the one channel.
        seen, kept = set(), []
        for note in expected:
            key = (round(note[0], 3), note[3])
            if key not in seen:
                seen.add(key)
                kept.append(note)
        expected = kept
    if len(got) > len(expected) or len(expected) - len(got) > 10:
        sys.exit(f"FAIL: {len(got)} notes arrived, the file has {len(expected)}")
    gaps, lengths = [], []
    for i, (g, e) in enumerate(zip(got, expected)):
        if g[2:] != e[2:]:
            sys.exit(f"FAIL: note {i}: channel {g[2] + 1} note {g[3]} arrived, the file has channel {e[2] + 1} note {e[3]}")
        if i > 0:
            gaps.append(abs((g[0] - got[i - 1][0]) - (e[0] - expected[i - 1][0])))
        # The last notes may be cut short by the stop.
        if i < len(got) - 10:
            lengths.append(abs(g[1] - e[1]))
    errors = sorted(gaps + lengths)
    beyond = sum(error > TOLERANCE_MS for error in errors)
    print(f"{len(got)} notes of {len(expected)}; time and length errors: median {errors[len(errors) // 2]:.2f} ms, "
          f"worst {errors[-1]:.2f} ms, {beyond} of {len(errors)} beyond {TOLERANCE_MS} ms")
    if errors[len(errors) // 2] > TOLERANCE_MS or errors[-1] > LATE_MS:
        sys.exit(f"FAIL: the median beyond {TOLERANCE_MS} ms, or a note beyond {LATE_MS} ms")


main()

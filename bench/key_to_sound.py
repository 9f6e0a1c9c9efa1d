#!/usr/bin/env python3
"""Time from a note key typed into the window to its first sample reaching the
sound device, under Xvfb with SDL's disk audio driver, which writes what the
device plays to a file in real time: the file's length when the key is sent
and the place of the note's first loud sample give the delay.
Usage: key_to_sound.py PATH-TO-PLINKART [KEYS]   (needs DISPLAY set, xdotool)"""
import array
import os
import statistics
import subprocess
import sys
import tempfile
import time

binary, presses = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 20
rate, loud = 48000, 1500
work = tempfile.mkdtemp(prefix="plinkart-latency-")
raw = os.path.join(work, "sound.raw")
env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw)
program = subprocess.Popen([binary, "--no-mouse", "--seed", "1"], cwd=work, env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    window = ""
    for _ in range(150):
        window = subprocess.run(["xdotool", "search", "--name", "^Plinkart$"], capture_output=True,
                                text=True).stdout.split()
        if window:
            break
        time.sleep(0.1)
    subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)
    # "m" ends the title show; the first note opens the sound device.
    subprocess.run(["xdotool", "key", "m", "5"], check=True)
    time.sleep(2)
    delays = []
    for _ in range(presses):
        start = os.path.getsize(raw) // 2
        subprocess.run(["xdotool", "key", "5"], check=True)
        time.sleep(0.6)  # the note lasts a quarter of a second
        with open(raw, "rb") as f:
            f.seek(start * 2)
            pcm = array.array("h", f.read())
        first = next((i for i, v in enumerate(pcm) if abs(v) > loud), None)
        if first is not None:
            delays.append(first / rate * 1000)
    subprocess.run(["xdotool", "key", "Escape"])
    program.wait(timeout=20)
finally:
    if program.poll() is None:
        program.kill()
if not delays:
    sys.exit("no note was heard")
print(f"key to first sample at the device: median {statistics.median(delays):.1f} ms, "
      f"max {max(delays):.1f} ms over {len(delays)} keys")

#!/usr/bin/env python3
"""Time from a note key reaching the X server to the first sample of its note
reaching the sound device, in the window under Xvfb with SDL's disk audio driver.

The key is sent through the XTEST extension from this process (no program to
start per key); the clock starts just before it is sent. The disk driver
writes each buffer the device takes to a file, unbuffered when the program
runs with unbuffered_audio_file.so preloaded; this process watches the file's
length about every half millisecond, so the moment the buffer holding the
note's first loud sample reaches the file is known to that. Three kinds of
key: one long after the last note (the sound device closed), one a second
after it, and one while the last note's sound is still dying away.
Usage: key_to_sound.py PATH-TO-PLINKART PRELOAD.so [ROUNDS]   (needs DISPLAY set;
options for the program in PLINKART_ARGS, default --seed 1)"""
import array
import ctypes
import os
import statistics
import subprocess
import sys
import tempfile
import time

binary, preload = sys.argv[1], sys.argv[2]
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 10
rate, loud = 48000, 1500
# (what the key follows, seconds since the last key); the note lasts 0.25 s.
kinds = [("after 3 s of silence", 3.0), ("1 s after a note", 1.0), ("0.35 s after a note", 0.35)]

x11, xtest = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype, x11.XOpenDisplay.argtypes = ctypes.c_void_p, [ctypes.c_char_p]
x11.XStringToKeysym.restype, x11.XStringToKeysym.argtypes = ctypes.c_ulong, [ctypes.c_char_p]
x11.XKeysymToKeycode.restype, x11.XKeysymToKeycode.argtypes = ctypes.c_ubyte, [ctypes.c_void_p, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the X display")


def press(key):
    """Presses and releases key; the time just before the press was sent."""
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(key.encode()))
    sent = time.perf_counter()
    xtest.XTestFakeKeyEvent(display, code, 1, 0)
    x11.XSync(display, 0)
    xtest.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XSync(display, 0)
    return sent


def size(path):
    try:
        return os.stat(path).st_size
    except FileNotFoundError:
        return 0


work = tempfile.mkdtemp(prefix="plinkart-latency-")
raw = os.path.join(work, "sound.raw")
env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw, LD_PRELOAD=preload)
arguments = os.environ.get("PLINKART_ARGS", "--seed 1").split()
program = subprocess.Popen([binary] + arguments, cwd=work, env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def delay_of(key):
    """Presses key and returns the milliseconds until its note's first loud
    sample reached the file, or None when none came within 0.3 s."""
    length = size(raw)
    sent = press(key)
    # (time, length) at each change; the device opened again starts the file anew.
    seen = [(sent, length)]
    while time.perf_counter() < sent + 0.3:
        now_length = size(raw)
        if now_length != seen[-1][1]:
            seen.append((time.perf_counter(), now_length))
        time.sleep(0.0003)
    restart = max((i for i in range(1, len(seen)) if seen[i][1] < seen[i - 1][1]), default=0)
    base = 0 if restart > 0 else length
    with open(raw, "rb") as f:
        f.seek(base - base % 2)
        pcm = array.array("h", f.read(seen[-1][1] - base + base % 2))
    first = next((i for i, v in enumerate(pcm) if abs(v) > loud), None)
    if first is None:
        return None
    end_of_sample = base - base % 2 + 2 * (first + 1)
    arrived = next(t for t, n in seen[restart:] if n >= end_of_sample)
    return (arrived - sent) * 1000


try:
    window = []
    for _ in range(150):
        window = subprocess.run(["xdotool", "search", "--name", "^Plinkart$"], capture_output=True,
                                text=True).stdout.split()
        if window:
            break
        time.sleep(0.1)
    if not window:
        sys.exit("the window did not open")
    subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)
    press("m")  # ends the title show
    time.sleep(1)
    delays = {name: [] for name, _ in kinds}
    missed = 0
    last = time.perf_counter()
    for _ in range(rounds):
        for name, gap in kinds:
            time.sleep(max(0.0, last + gap - time.perf_counter()))
            last = time.perf_counter()
            delay = delay_of("5")
            if delay is None:
                missed += 1
            else:
                delays[name].append(delay)
    press("Escape")
    program.wait(timeout=20)
finally:
    if program.poll() is None:
        program.kill()
for name, values in delays.items():
    if values:
        print(f"key {name}: median {statistics.median(values):.1f} ms, min {min(values):.1f}, "
              f"max {max(values):.1f} over {len(values)} keys")
if missed:
    print(f"{missed} keys sounded no note within 0.3 s")

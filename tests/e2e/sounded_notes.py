#!/usr/bin/env python3
"""Prints about how many notes of a given length (seconds) a mono 16-bit WAV holds.
Usage: sounded_notes.py FILE NOTE-SECONDS"""
import array
import sys
import wave

w = wave.open(sys.argv[1])
pcm = array.array("h", w.readframes(w.getnframes()))
window = w.getframerate() // 100
loud = "".join("#" if max(abs(v) for v in pcm[i:i + window]) > 2000 else "."
               for i in range(0, len(pcm) - window, window)).strip(".")
# A square wave's filtered edges dip now and then inside a note; only a pause of
# 50 ms or more is silence.
sounding = len(loud) - sum(len(run) for run in loud.split("#") if len(run) >= 5)
print(round(sounding / 100 / float(sys.argv[2])))

#!/usr/bin/env bash
# Note key to its first sample at the sound device: runs key_to_sound.py
# against the program on a virtual X screen of its own.
# Usage: bench/key_to_sound.sh [PATH-TO-PLINKART] [ROUNDS]   (3 keys a round, default 10 rounds)
# Options passed on to the program go in PLINKART_ARGS (default: --seed 1).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$(realpath "${1:-$here/../build/plinkart}")
source "$here/xvfb_session.sh"

cc -O2 -shared -fPIC -o "$bench_work/unbuffered_audio_file.so" "$here/unbuffered_audio_file.c" -ldl
start_xvfb 1024x768
python3 "$here/key_to_sound.py" "$binary" "$bench_work/unbuffered_audio_file.so" "${2:-10}"

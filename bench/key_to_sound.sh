#!/usr/bin/env bash
# Runs key_to_sound.py against build/plinkart on a virtual X server of its own.
# Usage: bench/key_to_sound.sh [KEYS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/plinkart-xvfb.XXXXXX")
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$work/display")" python3 "$root/bench/key_to_sound.py" "$root/build/plinkart" "${1:-20}"

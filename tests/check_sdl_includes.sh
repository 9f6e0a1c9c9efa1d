#!/usr/bin/env bash
# The program core must stay free of SDL: only the window platform may include its headers.
root=${1:-.}
hits=$(grep -rlE '#[[:space:]]*include[[:space:]]*[<"]SDL' "$root/src" "$root/tests" "$root/bench" 2>/dev/null \
       | grep -v "^$root/src/platform/window/")
if [ -n "$hits" ]; then
  echo "SDL headers included outside src/platform/window/:"
  echo "$hits"
  exit 1
fi

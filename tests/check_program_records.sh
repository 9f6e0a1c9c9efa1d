#!/usr/bin/env bash
# The program's global records are defined with PROGRAM_RECORD, which registers
# their reset; one defined as a plain global would keep its values from one
# start (or test) to the next.
root=${1:-.}
hits=$(grep -rnE '^[A-Z][A-Za-z0-9]*(State|Record) [A-Z][A-Za-z0-9]*;' "$root/src" --include='*.cpp')
if [ -n "$hits" ]; then
  echo "global records defined without PROGRAM_RECORD (toolkit/program_records.h):"
  echo "$hits"
  exit 1
fi

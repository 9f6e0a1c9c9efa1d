#!/usr/bin/env bash
# Long fuzz runs: each target (all by default) for SECONDS, default half an hour.
# A crash stops the run and leaves its input in the current folder (crash-*);
# make it a test before mending the fault.
# Usage: bench/fuzz_long.sh [SECONDS] [NAME_fuzz...]
exec "$(dirname "$0")/../fuzz/run.sh" "${1:-1800}" "${@:2}"

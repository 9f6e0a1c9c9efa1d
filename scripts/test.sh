#!/usr/bin/env bash
# Builds and runs every test: once in a normal build, once under AddressSanitizer
# and UndefinedBehaviorSanitizer; the page built with emscripten, in Chromium,
# Firefox and WebKit; then a short run of every fuzz target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)

run() {  # build folder, extra cmake arguments...
  local dir=$1; shift
  echo "== $dir"
  cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
  cmake --build "$root/$dir" -j "$jobs"
  (cd "$root/$dir" && ctest --output-on-failure -j "$jobs")
}

echo "== clang-format (.clang-format: the style the code is written in)"
(cd "$root" && git ls-files -z '*.cpp' '*.h' | grep -zv node_modules | xargs -0 clang-format --dry-run -Werror)

run build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
echo "== clang-tidy (.clang-tidy: bug-prone and performance checks)"
run-clang-tidy -p "$root/build" -j "$jobs" -quiet "$root/src/" >"$root/build/clang-tidy.txt" 2>&1 ||
  { grep -E "(warning|error):" "$root/build/clang-tidy.txt"; echo "clang-tidy: findings above" >&2; exit 1; }
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run build-asan -DCMAKE_BUILD_TYPE=Debug -DPLINKART_SANITIZE=ON

echo "== web"
JOBS=$jobs "$root/scripts/web.sh" --build
# The wasm core under node runs once; the page's tests once in each engine
# named (PLINKART_ENGINES), all three unless told.
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error &&
  export PLINKART_BINARY="$root/build/plinkart" &&
  node --test --test-concurrency=1 node.test.mjs &&
  pages=$(ls *.test.mjs | grep -v '^node\.test\.mjs$') &&
  failed="" &&
  for engine in ${PLINKART_ENGINES:-chromium firefox webkit}; do
    echo "-- $engine"
    PLINKART_ENGINE=$engine node --test --test-concurrency=1 $pages || failed="$failed $engine"
  done &&
  if [ -n "$failed" ]; then echo "web: tests failed in$failed" >&2; exit 1; fi)

echo "== fuzz"
"$root/fuzz/run.sh" "${PLINKART_FUZZ_SECONDS:-10}"

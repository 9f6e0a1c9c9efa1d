#!/usr/bin/env bash
# Builds Plinkart for a web browser into build-web/site/ (static files any web
# host can serve) with Debian's emscripten, then serves it on
# http://127.0.0.1:${PORT:-8080}/ as scripts/serve_site.py does.  --build: only build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_only=false
case "${1:-}" in
  --build) build_only=true ;;
  "") ;;
  *) echo "usage: scripts/web.sh [--build]" >&2; exit 2 ;;
esac
command -v emcmake >/dev/null || { echo "web.sh: emscripten is missing: run scripts/setup.sh" >&2; exit 1; }

# Debian's emscripten runs its JavaScript tools with the packaged node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# emcmake would run the build's tools under node with a flag node 20 refuses.
emcmake cmake -S "$root" -B "$root/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node)" >/dev/null
cmake --build "$root/build-web" -j "${JOBS:-2}"
echo "web.sh: built $root/build-web/site"
$build_only && exit 0

# Served as a host should serve it: compressed, typed, revalidated (README, "In a browser").
exec python3 "$root/scripts/serve_site.py" "$root/build-web/site" "${PORT:-8080}"

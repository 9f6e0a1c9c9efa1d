#!/usr/bin/env bash
# Installs what building, running and testing Plinkart need, from Debian's packages.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libsndfile1-dev libpng-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librtmidi-dev libjack-jackd2-dev libasound2-dev  # live MIDI: JACK and the ALSA sequencer
  jackd2  # its dummy backend is a MIDI server for the live MIDI tests, no sound device needed
  hershey-fonts-data console-setup-linux
  xvfb xauth xdotool
  midicsv help2man desktop-file-utils
  clang libclang-rt-14-dev clang-tidy
  openbox x11-utils imagemagick  # window tests: a window manager, xwininfo and xprop, screen grabs
  emscripten chromium  # the page's build (scripts/web.sh) and its tests (tests/web)
  node-terser  # minifies the page's scripts and the runtime's (cmake/minify.mjs)
  rollup  # bundles the page's modules and the runtime into the files a visit fetches (cmake/bundle.mjs)
  firefox-esr webkit2gtk-driver  # the page's tests in Firefox and in WebKitGTK's MiniBrowser
  pulseaudio pulseaudio-utils gstreamer1.0-plugins-good  # a sound server for the browsers to play to; WebKit's way to it
  libavformat-dev libavcodec-dev libavutil-dev  # clips and small sound files
  ffmpeg  # the clip tests: ffprobe reads what was written, ffmpeg decodes it
)
# The page's tests run under node with npm; a node already on the machine is used as it is.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

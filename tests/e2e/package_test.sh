#!/usr/bin/env bash
# The Debian package: made by CPack from this build, unpacked into a scratch
# root, and the program run from there headless in another folder, where it
# finds the example drawings that came with it. Checks the package's files:
# program, drawings, desktop entry, icons, manual page.
# Usage: package_test.sh PATH-TO-PLINKART (in its build folder)
set -u
binary=$(realpath "$1")
build=$(dirname "$binary")

for tool in cpack dpkg-deb; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
    exit 0
  fi
done
[ "${PLINKART_SANITIZE:-OFF}" = ON ] && export ASAN_OPTIONS=detect_leaks=0

work=$(mktemp -d "${TMPDIR:-/tmp}/plinkart-package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.txt" 2>&1) || fail "cpack: $(tail -n 20 "$work/cpack.txt")"
deb=$(ls "$work"/package/plinkart_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "cpack made no package: $(tail -n 20 "$work/cpack.txt")"
info=$(dpkg-deb --info "$deb")
for field in "Package: plinkart" "Section: sound" "Depends:.*libsdl2" "Depends:.*libsndfile1" "Depends:.*libpng16"; do
  grep -q "^ $field" <<<"$info" || fail "the package's control has no '$field':"$'\n'"$info"
done

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
for file in usr/bin/plinkart usr/share/plinkart/drawing/PLINKA.pic usr/share/applications/plinkart.desktop \
            usr/share/icons/hicolor/48x48/apps/plinkart.png usr/share/icons/hicolor/64x64/apps/plinkart.png \
            usr/share/icons/hicolor/128x128/apps/plinkart.png usr/share/man/man1/plinkart.1.gz; do
  [ -s "$root/$file" ] || fail "the package holds no $file"
done
stray=$(cd "$root" && find . -type f | grep -v -E '^\./usr/(bin/plinkart|share/(plinkart|applications|icons|man|doc)/)')
[ -z "$stray" ] || fail "the package holds files no user expects:"$'\n'"$stray"

# The icon is a square PNG of the size its folder says.
size=$(od -An -tu1 -j16 -N8 "$root/usr/share/icons/hicolor/64x64/apps/plinkart.png" | tr -s ' ')
[ "$size" = " 0 0 0 64 0 0 0 64" ] || fail "the 64x64 icon is not 64 x 64: $size"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/plinkart.desktop" || fail "the desktop entry is not valid"
fi
zcat "$root/usr/share/man/man1/plinkart.1.gz" | grep -q -e 'midi\\-out' || fail "the manual page lacks the options"

# A drawing only this unpacked copy has: finding it proves the program looks
# beside itself, not in the build's folders.
cp "$root/usr/share/plinkart/drawing/CHORDS.pic" "$root/usr/share/plinkart/drawing/UNPACKED.pic"
mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || fail "no scratch folder"
"$root/usr/bin/plinkart" --headless --keys 'F4 "UNPACKED" Enter Esc' --screenshot shot.png >out.txt 2>err.txt ||
  fail "the installed program failed: $(cat err.txt)"
cmp -s drawing/UNPACKED.pic "$root/usr/share/plinkart/drawing/UNPACKED.pic" ||
  fail "the installed program did not copy in its own example drawings: $(ls drawing)"
grep -q "PLINKART 1.0" out.txt || fail "no closing page"
[ -s shot.png ] || fail "no screenshot"
echo "PASS: $(basename "$deb") installs and runs from a scratch root"

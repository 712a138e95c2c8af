#!/usr/bin/env bash
# `cpack -G DEB` makes vantorra_VERSION_ARCH.deb: the game under /usr with its
# desktop entry, metainfo and icons, and dependencies on the libraries it
# links, each with a lowest version, as dpkg-shlibdeps found them.
# Usage: debian_package_test.sh BUILD_DIR APP_ID
build=$1 id=$2
set -uo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs dpkg-dev)"
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || fail "cpack failed: $(cat "$out/cpack.log")"
debs=("$out"/vantorra_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "no single vantorra_*.deb: $(ls "$out")"
deb=${debs[0]}
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

[ "$(dpkg-deb -f "$deb" Package)" = vantorra ] || fail "the package is not named vantorra"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "wrong architecture"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "not in the games section"
description=$(dpkg-deb -f "$deb" Description)
echo "$description" | grep -q '^two-player martial-arts fighting game' || fail "description: $description"
echo "$description" | grep -q 'special and super moves\. License: MIT\.$' || fail "the long description is cut: $description"
echo "$description" | grep -q '^ *;' && fail "a line of the description starts with ';' (a CMake list): $description"
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
# The libraries the game links, each with the lowest version it needs.
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  echo "$depends" | grep -Eq "(^|, )${library//+/\\+} \(>= [^)]+\)" || fail "no versioned dependency on $library"
done
echo "$depends" | grep -q 'libx11-6' || fail "no dependency on libx11-6 (the window's key repeat)"
echo "$depends" | grep -Eq 'dev|gtest|benchmark' && fail "a build-only dependency: $depends"

listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/vantorra ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
  ./usr/share/doc/vantorra/README.md ./usr/share/doc/vantorra/LICENSE ./usr/share/doc/vantorra/copyright; do
  echo "$listing" | grep -qxF "$path" || fail "$path is not in the package"
done
for size in 16 22 24 32 48 64 128 256; do
  echo "$listing" | grep -qxF "./usr/share/icons/hicolor/${size}x${size}/apps/$id.png" || fail "no ${size}px icon"
done
echo "$listing" | grep -Ev '^\./usr/(bin/vantorra|share/(applications|metainfo|icons|doc)/.*|[a-z]*/?)$' \
  | grep -v '/$' && fail "files outside the game's places"
echo "ok: game, desktop entry, metainfo, icons and README under /usr"

# What is in the package runs and validates as installed.
dpkg-deb -x "$deb" "$out/root" || fail "cannot unpack the package"
file "$out/root/usr/bin/vantorra" | grep -q 'stripped' && ! file "$out/root/usr/bin/vantorra" | grep -q 'not stripped' \
  || fail "the game is not stripped"
"$out/root/usr/bin/vantorra" --version | grep -q '^vantorra ' || fail "the packaged game does not run"
desktop-file-validate "$out/root/usr/share/applications/$id.desktop" || fail "the packaged entry is invalid"
# Debian's machine-readable copyright names the licence by its SPDX identifier, with its text.
copyright=$out/root/usr/share/doc/vantorra/copyright
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
  || fail "the copyright file is not in the machine-readable format"
[ "$(grep -c '^License: MIT$' "$copyright")" = 2 ] || fail "the copyright file does not name MIT for the files and its text"
grep -q '^ Permission is hereby granted' "$copyright" || fail "the copyright file lacks the licence's text"
echo "ok: the packaged game runs (--version), its entry validates, its copyright names MIT"

#!/usr/bin/env bash
# `cmake --install` into a scratch prefix puts the game, its desktop entry, an
# icon at every usual size and the AppStream metainfo there; the entry and the
# metainfo pass their validators and name each other, the icon and the game.
# Usage: install_test.sh BUILD_DIR APP_ID
build=$1 id=$2
set -uo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in desktop-file-validate appstreamcli identify; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || fail "install failed: $(cat "$prefix.log")"
rm -f "$prefix.log"

game=$prefix/bin/vantorra
entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -x "$game" ] || fail "no executable bin/vantorra"
[ -f "$entry" ] || fail "no desktop entry share/applications/$id.desktop"
[ -f "$metainfo" ] || fail "no metainfo share/metainfo/$id.metainfo.xml"

desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
echo "ok: desktop-file-validate accepts $id.desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
echo "ok: appstreamcli validate accepts $id.metainfo.xml"

# The entry starts the installed game and shows the installed icon.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = vantorra ] || fail "Exec is '$exec_line', not the installed vantorra"
[ "$(sed -n 's/^Icon=//p' "$entry")" = "$id" ] || fail "the entry's icon is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo does not launch $id.desktop"
grep -q "<binary>vantorra</binary>" "$metainfo" || fail "metainfo does not provide the binary"
version=$("$game" --version) || fail "the installed game does not run"
grep -q "<release version=\"${version#vantorra }\"" "$metainfo" || fail "metainfo has no release $version"
echo "ok: the entry runs $exec_line ($version) with icon $id"

# One icon per usual size, each exactly that many pixels square.
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  got=$(identify -format '%wx%h' "$icon") || fail "unreadable icon $icon"
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
echo "ok: icons at 16 22 24 32 48 64 128 256 pixels"

# The metainfo declares the licence, both ways of playing, and no address of
# the web that was not configured; each screenshot it names is a file of docs/,
# installed beside the README.
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "metainfo declares no MIT licence"
for control in keyboard gamepad; do
  grep -q "<control>$control</control>" "$metainfo" || fail "metainfo does not declare $control control"
done
homepage=$(sed -n 's#.*<url type="homepage">\(.*\)</url>.*#\1#p' "$metainfo")
configured=$(sed -n 's/^VANTORRA_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")
[ "$homepage" = "$configured" ] || fail "metainfo homepage '$homepage', configured '$configured'"
shots=$(sed -n 's#.*<image>.*/\([^/<]*\.png\)</image>.*#\1#p' "$metainfo")
for shot in $shots; do
  [ -f "$prefix/share/doc/vantorra/docs/$shot" ] || fail "screenshot $shot is not among the installed docs"
done
echo "ok: MIT, keyboard and gamepad, homepage '${homepage}', screenshots '$(echo $shots)'"
cmp -s "$prefix/share/doc/vantorra/LICENSE" "$(dirname "$0")/../../LICENSE" || fail "the LICENSE is not installed"
echo "ok: LICENSE installed beside the README"

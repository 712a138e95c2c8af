#!/usr/bin/env bash
# The game zoomed in a real X server: --scale 2 opens a window twice the size
# whose bars, ground and fighters' boxes are the scale-1 screen's drawn twice
# as large; Ctrl+Minus and Ctrl+Plus resize it, and the zoom chosen with the
# keys is what the next start opens with. Starts its own Xvfb, and keeps the
# settings in a scratch folder. Usage: zoom_in_x_server.sh VANTORRA RENDER_SCREEN
game=$1 render=$2
source "$(dirname "$0")/x_server.sh"
start_x_server
export XDG_CONFIG_HOME=$work/config
settings=$XDG_CONFIG_HOME/Vantorra/Vantorra.conf

"$render" "$work/scale1.png" || fail "cannot render the fight screen"

# Starts the game with the given arguments; sets `window`.
launch() {
  "$game" "$@" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=$(find_window 20 '^Vantorra!$')
  [ -n "$window" ] || fail "no window titled Vantorra! appeared: $(cat "$work/game.log")"
}
size_of() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
# Waits up to 3 s for the window to take the size.
expect_size() {
  for _ in $(seq 30); do
    [ "$(size_of)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the window is $(size_of), not $1 ($2)"
}
stop_game() {
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=''
}

launch --scale 2
expect_size 1184x878 "--scale 2"
import -window "$window" "$work/scale2.png" || fail "no screenshot"
# Known areas at scale 1 (WxH+X+Y): bar frames and insides, the ground's edge,
# the fighters' boxes' corners; the zoomed shot is sampled back to scale 1.
convert "$work/scale2.png" -sample 50% "$work/sampled.png" || fail "cannot sample the screenshot"
for area in 233x33+32+24 233x33+320+24 233x9+32+64 233x9+320+64 592x10+0+323 250x100+0+334 \
  4x4+199+255 4x4+260+255 4x4+199+323 4x4+260+323 4x4+332+255 4x4+393+255 4x4+332+323 4x4+393+323; do
  n=$(differing "$work/sampled.png" "$work/scale1.png" "$area")
  [ "$n" = 0 ] || fail "at scale 2 the area $area differs from scale 1 in $n pixels"
done
echo "scale 2: 1184x878, bars, ground and fighter box corners as at scale 1, twice as large"
[ -e "$settings" ] && fail "--scale alone changed the remembered zoom"

xdotool key --window "$window" ctrl+minus
expect_size 592x439 "after Ctrl+Minus"
xdotool key --window "$window" ctrl+plus
expect_size 1184x878 "after Ctrl+Plus"
grep -qx 'scale=2' "$settings" || fail "Ctrl+Plus did not remember zoom 2: $(cat "$settings" 2>&1)"
echo "Ctrl+Minus: 592x439, Ctrl+Plus: 1184x878, remembered in $(basename "$settings")"
stop_game

launch
expect_size 1184x878 "a start without --scale"
echo "the next start opens at the remembered zoom 2"
stop_game
echo "1 passed, 0 failed"

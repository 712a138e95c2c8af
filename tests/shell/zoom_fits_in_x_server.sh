#!/usr/bin/env bash
# The zoom on a 1920 x 1080 display under a window manager (Openbox): --scale 4
# and Ctrl+Plus from 2 stop at zoom 2, the largest whose window and title bar
# fit, each saying so in one line, and the framed window lies wholly on the
# screen; zoom 2 and back to 1 returns the window to where it opened.
# Usage: zoom_fits_in_x_server.sh VANTORRA [ZOOM4_SHOT.png]
game=$1 keep_shot=${2:-}
screen_size=1920x1080
source "$(dirname "$0")/x_server.sh"
start_x_server
start_window_manager
# A settings folder of its own: no remembered zoom, and nothing remembered elsewhere.
# Without sound (--mute): what the game says here is about the zoom alone.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

size_of() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
# Waits up to 3 s for the window to take the size.
expect_size() {
  for _ in $(seq 30); do
    [ "$(size_of)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the window is $(size_of), not $1 ($2)"
}
# The framed window, title bar included, lies wholly on the 1920 x 1080 screen.
expect_on_screen() {
  local x y w h
  framed "$window"
  sleep 0.3
  IFS=, read -r x y <<<"$(position "$window")"
  IFS=x read -r w h <<<"$(size_of)"
  [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] && [ $((x + w + right)) -le 1920 ] &&
    [ $((y + h + bottom)) -le 1080 ] ||
    fail "$1: the frame from ($((x - left)),$((y - top))) to ($((x + w + right)),$((y + h + bottom))) leaves the screen"
  echo "$1: ${w}x${h} at $x,$y, frame from ($((x - left)),$((y - top))) to ($((x + w + right)),$((y + h + bottom)))"
}
# The game's standard error has a line with the words.
expect_said() {
  for _ in $(seq 30); do
    grep -q "$1" "$work/game.log" && return 0
    sleep 0.1
  done
  fail "the game did not say '$1': $(cat "$work/game.log")"
}

start_game "$game" --mute --scale 4
expect_size 1184x878 "--scale 4 on 1920 x 1080"
expect_on_screen "--scale 4"
expect_said '^vantorra: zoom 4 does not fit this display; zoom 2 instead$'
[ -n "$keep_shot" ] && import -window root "$keep_shot"
xdotool key --window "$window" ctrl+plus
expect_said '^vantorra: zoom 3 does not fit this display; it stays at 2$'
expect_size 1184x878 "Ctrl+Plus at zoom 2"
expect_on_screen "Ctrl+Plus at 2"
[ "$(grep -c '^vantorra:' "$work/game.log")" = 2 ] || fail "more than one line a refusal: $(cat "$work/game.log")"
stop_game

start_game "$game" --mute
expect_size 592x439 "a start without --scale"
framed "$window"
sleep 0.3
first=$(position "$window")
xdotool key --window "$window" ctrl+plus
expect_size 1184x878 "Ctrl+Plus at zoom 1"
expect_on_screen "Ctrl+Plus at 1"
xdotool key --window "$window" ctrl+minus
expect_size 592x439 "Ctrl+Minus at zoom 2"
sleep 0.3
[ "$(position "$window")" = "$first" ] || fail "zoom 2 and back to 1 moved the window from $first to $(position "$window")"
echo "zoom 2 and back to 1: the window is back at $first"
grep -q '^vantorra:' "$work/game.log" && fail "zooming that fits said something: $(cat "$work/game.log")"
stop_game
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# The game in a real X server: it opens its fight screen with the right title
# and size, its clock reads 97 about three seconds later, a held key keeps a
# fighter ducking until it is let go, and the close box ends it with status 0.
# Starts its own Xvfb on a free display and leaves nothing behind.
# Usage: window_in_x_server.sh VANTORRA RENDER_SCREEN X11_CLOSE
set -uo pipefail

game=$1 render=$2 close_window=$3
work=$(mktemp -d)
xvfb_pid='' game_pid=''

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
ms_now() { echo $(($(date +%s%N) / 1000000)); }
# Waits until the given many milliseconds have passed since the game started.
sleep_until() {
  local left=$(($1 - ($(ms_now) - started)))
  [ "$left" -gt 0 ] && sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"
  return 0
}
# The number of differing pixels of a WxH+X+Y region in two images.
differing() {
  local a b
  a="$work/a.png" b="$work/b.png"
  convert "$1" -crop "$3" +repage "$a" && convert "$2" -crop "$3" +repage "$b" || fail "cannot crop $1 or $2"
  compare -metric AE "$a" "$b" null: 2>&1 | cut -d' ' -f1
}

for tool in Xvfb xdotool import compare convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done

# Xvfb chooses a free display number and writes it to descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
export QT_QPA_PLATFORM=xcb
echo "X server on $DISPLAY"

# The shell's own rendering of the model, for comparison with screenshots.
"$render" "$work/clock99.png" || fail "cannot render the fight screen"
for n in 96 97 98; do "$render" "$work/clock$n.png" "TimeLimitLabel=$n" || fail "cannot render clock $n"; done
"$render" "$work/duck.png" "Player2=@RightDuck" || fail "cannot render a ducking fighter"

started=$(ms_now)
"$game" >"$work/game.log" 2>&1 &
game_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vantorra!$' | head -1)
[ -n "$window" ] || fail "no window titled Vantorra! appeared"
title=$(xdotool getwindowname "$window")
[ "$title" = "Vantorra!" ] || fail "window title is '$title'"
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$size" = "592x439" ] || fail "window is $size, not 592x439"
echo "window $window: '$title' $size"

import -window "$window" "$work/start.png" || fail "no screenshot"
# The whole fight screen as rendered, but for the text cursor.
# A slow start may have let the clock step once already.
start_diff=$(differing "$work/start.png" "$work/clock99.png" 592x439+0+0)
[ "$start_diff" -le 40 ] || start_diff=$(differing "$work/start.png" "$work/clock98.png" 592x439+0+0)
[ "$start_diff" -le 40 ] || fail "the screenshot differs from the fight screen in $start_diff pixels"
echo "screenshot at launch: fight screen ($start_diff pixels differ: the text cursor)"

# The clock steps every 1.4 s: it reads 97 from 2.8 s to 4.2 s.
sleep_until 3500
import -window "$window" "$work/later.png" || fail "no screenshot"
reading=''
for n in 96 97 98 99; do
  [ "$(differing "$work/later.png" "$work/clock$n.png" 41x41+272+16)" = 0 ] && reading=$n
done
echo "clock after $(($(ms_now) - started)) ms reads '${reading:-unknown}'"
[ "$reading" = 97 ] || fail "the clock does not read 97 about three seconds after launch"

# Holding S keeps Player 2 ducking through the auto-repeat; letting go stands it up.
fighter=63x70+333+256
xdotool keydown s
sleep 0.8  # past the keyboard's repeat delay
for i in 1 2 3 4 5; do
  import -window "$window" "$work/held$i.png"
  [ "$(differing "$work/held$i.png" "$work/duck.png" "$fighter")" = 0 ] || {
    xdotool keyup s
    fail "Player 2 is not ducking in screenshot $i while S is held"
  }
  sleep 0.15
done
xdotool keyup s
sleep 0.3
import -window "$window" "$work/released.png"
[ "$(differing "$work/released.png" "$work/clock99.png" "$fighter")" = 0 ] || fail "Player 2 does not stand up after S is let go"
echo "held S: ducking in 5 screenshots, standing after the release"

"$close_window" "$window" || fail "cannot send the close request"
for _ in $(seq 50); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game still runs 5 s after its window was closed"
wait "$game_pid"
status=$?
game_pid=''
[ "$status" = 0 ] || fail "the game ended with status $status: $(cat "$work/game.log")"
echo "closed: exit status 0"
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# The game in a real X server: it opens its fight screen with the right title
# and size, its clock reads 97 about three seconds later, a held key keeps a
# fighter ducking until it is let go, and the close box ends it with status 0.
# Starts its own Xvfb on a free display and leaves nothing behind.
# Usage: window_in_x_server.sh VANTORRA RENDER_SCREEN X11_CLOSE
game=$1 render=$2 close_window=$3
source "$(dirname "$0")/x_server.sh"
start_x_server

# The shell's own rendering of the model, for comparison with screenshots.
"$render" "$work/clock99.png" || fail "cannot render the fight screen"
for n in 96 97 98; do "$render" "$work/clock$n.png" "TimeLimitLabel=$n" || fail "cannot render clock $n"; done
"$render" "$work/duck.png" "Player2=@RightDuck" || fail "cannot render a ducking fighter"

start_game "$game"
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
sleep_until 3300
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
wait_for_game_end "its window was closed"
[ "$game_status" = 0 ] || fail "the game ended with status $game_status: $(cat "$work/game.log")"
echo "closed: exit status 0"
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# Real key events in a real X server: holding the Right arrow walks Player 1
# up to 600 twips from Player 2 and no further, also after the CPU button has
# been clicked (a click must not take the keys away from the text box).
# Usage: walk_in_x_server.sh VANTORRA RENDER_SCREEN
game=$1 render=$2
source "$(dirname "$0")/x_server.sh"
start_x_server

# Player 1 at 4400 twips: fourteen steps of 100 from 3000, 600 short of Player 2.
"$render" "$work/walked.png" "Player1.Left=4400" || fail "cannot render the walked fight screen"
"$render" "$work/start.png" || fail "cannot render the fight screen"
fighters=160x72+230+256  # both fighters' boxes, below the bars and buttons

start_game "$game"
sleep 0.5
import -window "$window" "$work/shot0.png" || fail "no screenshot"
[ "$(differing "$work/shot0.png" "$work/start.png" "$fighters")" = 0 ] || fail "the fighters do not start at 3000 and 5000"

# Player 1's CPU button at (480, 1200) twips, 735 x 495: click it on and off
# again within 200 ms, before the computer takes its first decision.
xdotool mousemove --window "$window" 56 96 click --repeat 2 --delay 40 1
sleep 0.3

hold_right() {
  xdotool keydown Right
  sleep "$1"
  xdotool keyup Right
  sleep 0.2
}
hold_right 2.5  # the repeat delay, then far more than fourteen repeats
import -window "$window" "$work/shot1.png" || fail "no screenshot"
[ "$(differing "$work/shot1.png" "$work/walked.png" "$fighters")" = 0 ] ||
  fail "after holding Right, Player 1 is not 600 twips from Player 2 (see the fighters' boxes)"
echo "held Right after two clicks on the CPU button: Player 1 walked to 4400"

hold_right 1.0
import -window "$window" "$work/shot2.png" || fail "no screenshot"
[ "$(differing "$work/shot2.png" "$work/walked.png" "$fighters")" = 0 ] || fail "Player 1 walked past 4400"
echo "held Right again: Player 1 stays at 4400"
echo "1 passed, 0 failed"

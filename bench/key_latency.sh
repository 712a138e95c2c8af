#!/usr/bin/env bash
# The time from a key event to the changed picture of Player 1, in a real X
# server: Right and Left pressed in turn at random phases of the frame, the
# fighter's box watched until its pixels change. Prints each press's latency,
# then the median, the 90th percentile and the largest.
# Usage: bench/key_latency.sh VANTORRA KEYLAT [PRESSES]
#   KEYLAT: a program that takes WINDOW X Y W H KEYSYM_A KEYSYM_B TRIALS, presses
#   the keys through XTEST and polls the region (built from keylat.c with -lX11 -lXtst).
set -uo pipefail
game=$1 keylat=$2 presses=${3:-60}
work=$(mktemp -d)
xvfb_pid='' game_pid=''
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")" QT_QPA_PLATFORM=xcb

# A settings folder of its own: the zoom is 1 whatever the player chose.
XDG_CONFIG_HOME=$work XDG_DATA_HOME=$work "$game" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vantorra!$' | head -1)
[ -n "$window" ] || { echo "no window titled Vantorra! appeared" >&2; exit 1; }
sleep 0.5
# Player 1 stands at 3000 twips (200 px) and steps 100 twips either way; the
# box below the bars holds it and nothing else that moves.
"$keylat" "$window" 160 256 110 72 Right Left "$presses"

#!/usr/bin/env bash
# A result in a real X server blocks nothing. Three knock-outs, each in a
# fresh game: when the box shows, the round's recording is already in the
# replays folder; the clock stands still while the window goes on painting
# (its clock label and bars come back at once when the box is moved over them
# and away); Return closes the box and the title screen follows. Closing the
# fight window with xdotool, or SIGTERM, while the box shows ends the game
# with status 0, and the recording kept plays to the same result in the runner.
# Usage: result_in_x_server.sh VANTORRA VANTORRA_SIM [SHOT.png]
game=$1 sim=$2 keep_shot=${3:-}
source "$(dirname "$0")/x_server.sh"
command -v xprop >/dev/null || fail "xprop is missing (tools/setup.sh installs it)"
start_x_server
export XDG_DATA_HOME="$work/data"
replays="$XDG_DATA_HOME/Vantorra/Vantorra/replays"

# The visible result box (a dialog titled Vantorra; the title screen has the same title), or nothing.
result_box() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Vantorra$' 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG && echo "$id" && return
  done
}
# Sets `box` to the result box; true when it shows.
box_shows() {
  box=$(result_box)
  [ -n "$box" ]
}
knock_out() { knock_out_until box_shows; }
# The recordings in the replays folder; fails unless there are exactly $1.
recordings() {
  local found=("$replays"/round-*.sim)
  [ -e "${found[0]}" ] || found=()
  [ ${#found[@]} = "$1" ] || fail "$1 recording(s) expected, found ${#found[@]}: ${found[*]}"
  [ "$1" = 0 ] || recording=${found[-1]}
}
# The recording plays to Player 1's knock-out in the runner.
plays_to_the_result() {
  "$sim" "$recording" >"$work/sim.out" 2>&1 || fail "the runner refused $recording: $(cat "$work/sim.out")"
  grep -qx 'msgbox: Player 1 WINS!' "$work/sim.out" || fail "$recording does not reach the result: $(cat "$work/sim.out")"
}
# Waits up to 5 s for the game to end and checks its status.
ends_with_status_0() {
  wait_for_game_end "$1"
  [ "$game_status" = 0 ] || fail "$1: exit status $game_status: $(cat "$work/game.log")"
  echo "$1 while the result shows: status 0"
}

# 1. The result shows; the window paints and the keyboard closes the box.
recordings 0
start_game "$game"
knock_out
recordings 1
echo "the box shows; the recording is already saved: $(wc -c <"$recording") bytes"
plays_to_the_result
read -r x y width height < <(xwininfo -id "$window" |
  sed -n 's/.*Absolute upper-left X: *//p; s/.*Absolute upper-left Y: *//p; s/.*Width: *//p; s/.*Height: *//p' | paste -sd' ')
top="${width}x80+$x+$y"  # the bars and the clock label
import -window root "$work/before.png" || fail "no screenshot"
sleep 1.6  # longer than a step of the round's clock
# The box is moved over the bars and the clock, then away: the window repaints what it uncovers.
xdotool windowmove "$box" "$x" "$y"
sleep 0.3
import -window root "$work/covered.png"
xdotool windowmove "$box" 0 0
sleep 0.5
import -window root "$work/after.png" || fail "no screenshot"
[ -n "$keep_shot" ] && cp "$work/after.png" "$keep_shot"
covered=$(differing "$work/before.png" "$work/covered.png" "$top")
[ "$covered" -gt 500 ] || fail "the box did not cover the bars and the clock ($covered pixels changed)"
repainted=$(differing "$work/before.png" "$work/after.png" "$top")
[ "$repainted" = 0 ] || fail "the bars and the clock label are not drawn again after the box moved away: $repainted pixels differ"
echo "the box covered $covered pixels of the bars and the clock; once it moved away they are drawn again, the clock as it stood"
[ "$(result_box)" = "$box" ] || fail "the box went away by itself"
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key Return
for _ in $(seq 50); do
  [ -z "$(result_box)" ] && break
  sleep 0.1
done
[ -z "$(result_box)" ] || fail "Return did not close the box"
title=$(find_window 5 '^Vantorra$')
[ -n "$title" ] || fail "no title screen after the box closed"
xdotool search --onlyvisible --name '^Vantorra!$' >/dev/null && fail "the fight window still shows after the round's reset"
echo "Return closed the box; the title screen shows"
stop_game

# 2. xdotool closes the fight window while the result shows.
rm -f "$replays"/*
start_game "$game"
knock_out
recordings 1
xdotool windowclose "$window"
ends_with_status_0 "xdotool closed the fight window"
recordings 1
plays_to_the_result
echo "the recording is kept and plays to the result"

# 3. SIGTERM while the result shows.
rm -f "$replays"/*
start_game "$game"
knock_out
recordings 1
kill -TERM "$game_pid"
ends_with_status_0 "SIGTERM"
recordings 1
plays_to_the_result
echo "the recording is kept and plays to the result"
echo "3 passed, 0 failed"

#!/usr/bin/env bash
# The share of a core the game takes while nobody touches it, on each screen:
# the fight screen at the start, the result box after a knock-out, the title
# screen after it. Counted from /proc/PID/stat (user and system time) over
# SECONDS of each, in a real X server.
# Usage: bench/idle_cpu.sh VANTORRA [SECONDS]
game=$1 seconds=${2:-30}
source "$(dirname "$0")/../tests/shell/x_server.sh"
start_x_server
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
ticks_per_second=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
# Prints the share of a core the game took over the next SECONDS.
idle() {
  local before after start end
  sleep 2  # the screen settles
  before=$(cpu_ticks) start=$(ms_now)
  sleep "$seconds"
  after=$(cpu_ticks) end=$(ms_now)
  awk -v t=$((after - before)) -v hz="$ticks_per_second" -v ms=$((end - start)) -v what="$1" \
    'BEGIN { printf "%-7s %.2f%% of a core (%d ticks in %.1f s)\n", what, 100 * t / hz / (ms / 1000), t, ms / 1000 }'
}
box_shows() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Vantorra$' 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG && box=$id && return 0
  done
  return 1
}

start_game "$game"
idle fight
knock_out_until box_shows
idle result
# OK with the mouse: a key that closes the box could reach the title screen after it.
IFS=' ' read -r bx by bw bh < <(xdotool getwindowgeometry "$box" |
  sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p; s/.*Geometry: \([0-9]*\)x\([0-9]*\)/\1 \2/p' | paste -sd' ')
xdotool mousemove $((bx + bw - 45)) $((by + bh - 20)) click 1
sleep 1
xdotool search --onlyvisible --name '^Vantorra!$' >/dev/null && fail "the fight screen still shows after OK"
xdotool search --onlyvisible --name '^Vantorra$' >/dev/null || fail "no title screen after the result"
idle title

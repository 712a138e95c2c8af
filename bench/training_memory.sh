#!/usr/bin/env bash
# The window's memory through a session of training: the game opens the
# training room (--training), F2 four times hands the dummy to the computer,
# and the resident memory is sampled every INTERVAL seconds for SECONDS
# (600 unless given). Prints each sample and the growth from the first
# sample after the first minute to the last. Runs its own Xvfb.
# Usage: bench/training_memory.sh VANTORRA [SECONDS] [INTERVAL]
game=$1 seconds=${2:-600} interval=${3:-30}
source "$(dirname "$0")/../tests/shell/x_server.sh"
start_x_server
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
"$game" --training --mute >"$work/game.log" 2>&1 &
game_pid=$!
fight=$(find_window 20 '^Vantorra! - training$')
[ -n "$fight" ] || fail "--training opened no window titled as training"
xdotool windowfocus --sync "$fight" 2>/dev/null
xdotool key --delay 100 F2 F2 F2 F2
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status"; }
first='' last=''
for ((t = 0; t <= seconds; t += interval)); do
  [ "$t" -gt 0 ] && sleep "$interval"
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended after $t s: $(cat "$work/game.log")"
  last=$(rss)
  echo "${t}s: ${last} kB"
  [ -z "$first" ] && [ "$t" -ge 60 ] && first=$last
done
echo "from the first minute to the end: ${first} kB -> ${last} kB ($((last - first)) kB)"

#!/usr/bin/env bash
# Two players at one keyboard, with real key events in a real X server whose
# keyboard repeats after 600 ms, five times a second: every held key repeats on
# its own, whatever the other player presses or lets go.
# Usage: two_players_in_x_server.sh VANTORRA FIND_FIGHTERS
game=$1 find=$2
source "$(dirname "$0")/x_server.sh"
start_x_server -ardelay 600 -arinterval 200

# Sets p1 and p2 to where the fighters stand in a screenshot, in twips.
fighters_in() {
  import -window "$window" "$work/$1.png" || fail "no screenshot"
  read -r p1 p2 < <("$find" "$work/$1.png") || fail "screenshot $1 does not show both fighters standing"
  echo "$1: Player 1 at $p1, Player 2 at $p2"
}

start_game "$game"
fighters_in start
[ "$p1 $p2" = "3000 5000" ] || fail "the fighters do not start at 3000 and 5000"

# Player 2 taps B every 300 ms while Player 1 holds Right: fourteen steps of
# 100 take Player 1 from 3000 to 600 twips short of Player 2 (0.6 + 12 x 0.2 s).
xdotool keydown Right
for _ in $(seq 14); do
  sleep 0.25
  xdotool key b
done
xdotool keyup Right
sleep 1  # Player 2's power-up ends
fighters_in tapping
[ "$p1 $p2" = "4400 5000" ] || fail "while Player 2 tapped B, Player 1 did not walk to 600 twips from Player 2"

stop_game
start_game "$game"
# Both hold their forward keys: each walks, a step at the press and one at every repeat.
xdotool keydown Right keydown a
sleep 0.9  # the steps at 0, 600 and 800 ms
xdotool keyup a
fighters_in both_held
[ "$p1" -ge 3200 ] || fail "Player 1 took fewer than two steps while both held their forward keys"
[ "$p2" -le 4800 ] || fail "Player 2 took fewer than two steps while both held their forward keys"
# At this keyboard's rate, not a faster one: the repeats follow the X server's settings.
[ "$p2" -ge 4400 ] || fail "Player 2 took more steps than the keyboard's delay and rate allow"
[ $((p2 - p1)) -gt 600 ] || fail "the fighters met before Player 2 let go"
held_p1=$p1 held_p2=$p2

# Player 2 has let go; Player 1 still holds Right and walks on up to Player 2.
sleep 2.5
xdotool keyup Right
sleep 0.3
fighters_in one_let_go
[ "$p2" = "$held_p2" ] || fail "Player 2 walked after letting go"
[ "$p1" -gt "$held_p1" ] || fail "Player 1 stopped walking when Player 2 let go"
[ "$p1" = $((p2 - 600)) ] || fail "Player 1 did not walk on to 600 twips from Player 2"
echo "1 passed, 0 failed"

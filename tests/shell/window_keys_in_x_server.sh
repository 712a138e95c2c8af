#!/usr/bin/env bash
# The window's own keys in a real X server. Pause holds the round: the clock
# label stays as it was for 3 s and goes on after the same key; the round is
# then played to a knock-out, and the runner plays its recording to the state
# the window had at the result, so the pause left nothing in the recording.
# On the title screen Return starts the next round and, in a second game,
# Escape ends the program with status 0. F1 shows the move list beside the game.
# Usage: window_keys_in_x_server.sh VANTORRA VANTORRA_SIM [SHOTS_DIR]
game=$1 sim=$2 shots=${3:-}
screen_size=1920x1080  # room for the move list beside the game
source "$(dirname "$0")/x_server.sh"
start_x_server
export XDG_DATA_HOME="$work/data"
replays="$XDG_DATA_HOME/Vantorra/Vantorra/replays"
dump="$work/window.dump"

window_at() {
  xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p; s/.*Absolute upper-left Y: *//p' | paste -sd' '
}
# The clock label, 41 x 41 pixels at (272, 16) of the fight window.
clock_shot() {
  import -window root -crop "41x41+$((x + 272))+$((y + 16))" +repage "$1" || fail "no screenshot"
}
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)" = 0 ]; }
# Waits up to 5 s for the screen given by its window title to show.
shows() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# 1. Pause: the clock label holds for 3 s; Pause again and it goes on.
start_game "$game" --dump-at-result "$dump"
read -r x y < <(window_at "$window")
sleep 0.5
xdotool key Right
xdotool key Pause
paused_at=$(ms_now)
sleep 0.3
clock_shot "$work/paused0.png"
[ -n "$shots" ] && import -window root "$shots/paused.png"
sleep 3
clock_shot "$work/paused3.png"
same "$work/paused0.png" "$work/paused3.png" || fail "the clock label changed during the pause"
echo "paused: the clock label stayed the same for 3 s"
xdotool key Pause
sleep 1.6  # longer than a step of the round's clock
clock_shot "$work/resumed.png"
same "$work/paused3.png" "$work/resumed.png" && fail "the clock label did not go on after the pause"
echo "resumed: the clock label went on"
# Escape pauses too, and a click on the fight resumes it.
xdotool key Escape
sleep 1.6
clock_shot "$work/escaped.png"
xdotool mousemove $((x + 300)) $((y + 200)) click 1
sleep 1.6
clock_shot "$work/clicked.png"
same "$work/escaped.png" "$work/clicked.png" && fail "a click did not resume the pause of Escape"
echo "Escape paused and a click resumed"

# F1 shows the move list beside the game, which goes on hearing the keys; F1 again hides it.
xdotool key F1
shows '^Vantorra - moves$' || fail "F1 showed no move list"
list=$(xdotool search --onlyvisible --name '^Vantorra - moves$' | head -1)
read -r list_x list_y < <(window_at "$list")
[ "$list_x" -ge $((x + 592)) ] || fail "the move list at $list_x,$list_y lies over the fight window at $x,$y"
[ -n "$shots" ] && import -window root "$shots/move-list.png"
fighters() { import -window root -crop "592x80+$x+$((y + 250))" +repage "$1" || fail "no screenshot"; }
fighters "$work/before-walk.png"
xdotool key --delay 80 Right Right Right Right Right
sleep 0.3
fighters "$work/after-walk.png"
same "$work/before-walk.png" "$work/after-walk.png" && fail "the keys did not reach the game beside the move list"
xdotool key F1
sleep 0.5
xdotool search --onlyvisible --name '^Vantorra - moves$' >/dev/null && fail "F1 did not hide the move list"
echo "F1 showed the move list beside the game, the keys went on reaching the game, F1 hid it"

# 2. The round to a knock-out; its recording leaves the pauses out.
knock_out_until test -s "$dump"
played_ms=$(($(ms_now) - started))
sleep 0.3
xdotool key Return  # closes the result box
recording=$(ls "$replays"/round-*.sim 2>/dev/null | head -1)
[ -n "$recording" ] || fail "no recording was kept"
frames=$(awk '$1 == "frames" { n += $2 } END { print n }' "$recording")
# The pauses held the clock about 3.3 s and 1.6 s; none of that is in the recording.
[ $((frames * 1000 / 60)) -lt $((played_ms - 4000)) ] ||
  fail "the recording holds $frames frames for $played_ms ms played with 4.9 s paused"
{
  cat "$recording"
  sed 's/=.*//; s/^/print AtMessageBox./' "$dump"
} | "$sim" >"$work/sim.out" 2>"$work/sim.err" || fail "the runner refused the recording: $(cat "$work/sim.err")"
grep -v '^msgbox: ' "$work/sim.out" | sed 's/^AtMessageBox\.//' >"$work/sim.dump"
diff "$dump" "$work/sim.dump" >"$work/diff" || fail "the recording plays elsewhere: $(head -20 "$work/diff")"
echo "the recording ($frames frames for $played_ms ms) plays to the window's state at the result"

# 3. Return on the title screen starts the next round.
shows '^Vantorra$' || fail "no title screen after the result"
[ -n "$shots" ] && import -window root "$shots/title.png"
sleep 0.3
xdotool key Return
shows '^Vantorra!$' || fail "Return on the title screen started no round"
echo "Return on the title screen started the next round"
stop_game

# 4. Escape on the title screen ends the program with status 0.
rm -f "$dump"
start_game "$game" --dump-at-result "$dump"
knock_out_until test -s "$dump"
sleep 0.3
xdotool key Return
shows '^Vantorra$' || fail "no title screen after the result"
sleep 0.3
xdotool key Escape
wait_for_game_end "Escape on the title screen"
[ "$game_status" = 0 ] || fail "Escape on the title screen: exit status $game_status: $(cat "$work/game.log")"
echo "Escape on the title screen ended the game with status 0"
echo "5 passed, 0 failed"

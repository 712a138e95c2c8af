#!/usr/bin/env bash
# A round played in a real X server by both players, to a knock-out, is kept
# as a recording; the headless runner and the window's replay both play it
# and reach the state the window had at the result; the window says it shows a
# replay, and when it has ended FIGHT plays on and Exit quits. A malformed recording is
# refused before any window opens.
# Usage: replay_in_x_server.sh VANTORRA VANTORRA_SIM
game=$1 sim=$2
source "$(dirname "$0")/x_server.sh"
start_x_server
export XDG_DATA_HOME="$work/data"
dump="$work/window.dump"

printf 'frames 3\nkeydown 39\njump 5\n' >"$work/bad.sim"
"$game" --replay "$work/bad.sim" >"$work/bad.out" 2>&1
status=$?
[ "$status" = 2 ] || fail "a malformed replay exits with $status, not 2"
grep -q "bad.sim: line 3: unknown command: jump" "$work/bad.out" || fail "no line 3 message: $(cat "$work/bad.out")"
! xdotool search --onlyvisible --name '^Vantorra!$' >/dev/null || fail "a window opened for a malformed replay"
echo "a malformed replay is refused: $(cat "$work/bad.out")"

start_game "$game" --dump-at-result "$dump"
# The knock-out writes the dump.
knock_out_until test -s "$dump"
grep -qx 'MessageBox.Last=Player 1 WINS!' "$dump" || fail "the result is not Player 1's knock-out: $(grep MessageBox "$dump")"
# The round's recording is written before the box opens; closing the box lets the game go on.
sleep 0.3
xdotool key Return
for _ in $(seq 50); do
  compgen -G "$XDG_DATA_HOME/Vantorra/Vantorra/replays/round-*.sim" >/dev/null && break
  sleep 0.1
done
recordings=("$XDG_DATA_HOME"/Vantorra/Vantorra/replays/round-*.sim)
[ ${#recordings[@]} = 1 ] && [ -s "${recordings[0]}" ] || fail "not one recording: ${recordings[*]}"
recording=${recordings[0]}
echo "recording: $(wc -c <"$recording") bytes, $(grep -c '^key' "$recording") key events"

# The runner reads every name as it stood when the box opened.
{
  cat "$recording"
  sed 's/=.*//; s/^/print AtMessageBox./' "$dump"
} | "$sim" >"$work/sim.out" 2>"$work/sim.err" || fail "the runner refused the recording: $(cat "$work/sim.err")"
grep -v '^msgbox: ' "$work/sim.out" | sed 's/^AtMessageBox\.//' >"$work/sim.dump"
diff "$dump" "$work/sim.dump" >"$work/diff" || fail "the replay ends elsewhere: $(head -20 "$work/diff")"
echo "the runner's replay ends in the window's state at the result ($(wc -l <"$dump") names)"

# The window shows the recording at real speed, says so in its title, and reaches the same state.
kill "$game_pid" && wait "$game_pid" 2>/dev/null
"$game" --replay "$recording" --dump-at-result "$work/replay.dump" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(find_window 20 '^Vantorra! - replay of round 1$')
[ -n "$window" ] || fail "no window titled 'Vantorra! - replay of round 1' appeared"
xdotool key --delay 100 a a a Delete End  # the keyboard is ignored
for _ in $(seq 600); do
  [ -s "$work/replay.dump" ] && break
  sleep 0.1
done
[ -s "$work/replay.dump" ] || fail "the window's replay reached no result in 60 s"
sleep 0.2
diff "$dump" "$work/replay.dump" >"$work/diff" || fail "the window's replay ends elsewhere: $(head -20 "$work/diff")"
echo "the window's replay ends in the same state"

# When it has ended the window says so; after the result FIGHT starts an
# ordinary game, played to a result of its own, and Exit (Escape) quits.
[ "$(xdotool getwindowname "$window")" = "Vantorra! - Replay ended" ] ||
  fail "the ended replay's window is titled '$(xdotool getwindowname "$window")'"
xdotool key Return  # closes the result box
title=$(find_window 10 '^Vantorra - Replay ended$')
[ -n "$title" ] || fail "no title screen titled 'Vantorra - Replay ended'"
echo "the windows say 'Replay ended'"
sleep 0.3
rm -f "$work/replay.dump"
xdotool key Return  # FIGHT
[ -n "$(find_window 10 '^Vantorra!$')" ] ||
  fail "FIGHT after the replay opened no window titled Vantorra!"
knock_out_until test -s "$work/replay.dump"
grep -qx 'MessageBox.Count=2' "$work/replay.dump" || fail "the round after the replay: $(grep MessageBox "$work/replay.dump")"
echo "FIGHT after the replay started a game the keys play: $(grep MessageBox.Last "$work/replay.dump")"
sleep 0.3
xdotool key Return  # closes the result box
sleep 0.5
xdotool key Escape  # Exit on the title screen
wait_for_game_end "Escape on the title screen after a replay"
[ "$game_status" = 0 ] || fail "Exit after a replay: status $game_status"
echo "Exit after the replay ended the game with status 0"
echo "4 passed, 0 failed"

#!/usr/bin/env bash
# A replay studied in a real X server: paused, stepped forward and back a
# frame at a time, a click on the timeline under the fight seeks, and Player 1
# taken over walks where the recording never went. Every fighter's place read
# off a screenshot is the one the headless runner reaches at the same frame.
# The round taken over is recorded, and the runner plays that recording to the
# state the window reached at the result.
# Usage: viewer_in_x_server.sh VANTORRA VANTORRA_SIM FIND_FIGHTERS [SHOTS_DIR]
game=$1 sim=$2 find=$3 shots=${4:-}
source "$(dirname "$0")/x_server.sh"
start_x_server
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
[ -n "$shots" ] && mkdir -p "$shots"

# Player 1 walks six steps right, a step every 10 frames from frame 30, then
# both stand until 135 s: the clock's last seconds are left for the round taken over.
recording="$work/walk.sim"
{
  printf 'frames 30\n'
  for _ in 1 2 3 4 5 6; do printf 'key 39\nframes 10\n'; done
  printf 'frames 8010\n'
} >"$recording"
end_frame=8100

# Sets p1 and p2 to where the fighters stand in a screenshot of the fight window.
shot=0
fighters_in() {
  shot=$((shot + 1))
  local file
  file="$work/$(printf '%02d' "$shot")-$1.png"
  sleep 0.2
  import -window "$window" "$file" || fail "no screenshot"
  [ -n "$shots" ] && cp "$file" "$shots/"
  read -r p1 p2 < <("$find" "$file") || fail "screenshot $1 does not show both fighters standing"
}
# Where the runner has Player 1 at a frame, having received what the
# recording gives at that frame, as the window's game has.
runner_p1_at() {
  awk -v n="$1" '
    /^frames/ { if (done + $2 > n) { if (n > done) print "frames " (n - done); exit } done += $2 }
    { print }' "$recording" >"$work/cut.sim"
  printf 'print Player1.Left\n' >>"$work/cut.sim"
  "$sim" "$work/cut.sim" | sed -n 's/^Player1.Left=//p'
}

"$game" --replay "$recording" --dump-at-result "$work/window.dump" --scale 1 >"$work/game.log" 2>&1 &
game_pid=$!
window=$(find_window 20 '^Vantorra! - replay of round 1$')
[ -n "$window" ] || fail "no window titled 'Vantorra! - replay of round 1' appeared"

# Paused at the start: Space pauses, Home goes to the round's first frame.
xdotool key space Home
fighters_in start
[ "$p1 $p2" = "3000 5000" ] || fail "at the start the fighters stand at $p1 $p2, not 3000 5000"
echo "paused at the start: Player 1 at $p1"

# Right steps a frame on: the walk shows step by step, as the runner has it.
xdotool key --delay 50 $(printf 'Right %.0s' $(seq 47))
stepped=()
for frame in 48 49 50 51 52; do
  xdotool key Right
  fighters_in "frame$frame"
  expected=$(runner_p1_at "$frame")
  [ "$p1" = "$expected" ] || fail "at frame $frame Player 1 stands at $p1; the runner has $expected"
  stepped+=("$p1")
done
echo "stepped on frame by frame: Player 1 at ${stepped[*]}"
# Left steps back through the same places.
for frame in 51 50 49 48; do
  xdotool key Left
  fighters_in "back$frame"
  expected=$(runner_p1_at "$frame")
  [ "$p1" = "$expected" ] || fail "stepped back to frame $frame Player 1 stands at $p1; the runner has $expected"
done
echo "stepped back frame by frame to frame 48: Player 1 at $p1"
[ "${stepped[0]}" != "${stepped[4]}" ] || fail "Player 1 took no step between frames 48 and 52"

# A click on the timeline's right end seeks to the end: the walk is over.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH - 5)) $((HEIGHT - 9)) click 1
fighters_in clicked_end
walked=$(runner_p1_at "$end_frame")
[ "$p1" = "$walked" ] || fail "after a click at the timeline's end Player 1 stands at $p1, not $walked"
# And on its left end back to the start.
xdotool mousemove --window "$window" 53 $((HEIGHT - 9)) click 1
fighters_in clicked_start
[ "$p1" = 3000 ] || fail "after a click at the timeline's start Player 1 stands at $p1, not 3000"
echo "clicks on the timeline seek to the end ($walked) and back to the start"

# From the end, 1 hands Player 1 to the keyboard: Left walks it back, which the recording never did.
xdotool key End 1
sleep 0.3
xdotool keydown Left
sleep 1
xdotool keyup Left
fighters_in taken_over
[ "$p1" -lt "$walked" ] || fail "Player 1 taken over did not walk back from $walked (stands at $p1)"
[ "$(xdotool getwindowname "$window")" = "Vantorra!" ] || fail "the window still says it shows a replay"
echo "Player 1 taken over walked back from $walked to $p1"

# The round runs out of time; its recording starts with the recording's frames.
for _ in $(seq 150); do
  [ -s "$work/window.dump" ] && break
  sleep 0.1
done
[ -s "$work/window.dump" ] || fail "the round taken over reached no result"
sleep 0.3
recordings=("$XDG_DATA_HOME"/Vantorra/Vantorra/replays/round-*.sim)
[ ${#recordings[@]} = 1 ] && [ -s "${recordings[0]}" ] || fail "not one recording of the round taken over: ${recordings[*]}"
{
  cat "${recordings[0]}"
  sed 's/=.*//; s/^/print AtMessageBox./' "$work/window.dump"
} | "$sim" >"$work/sim.out" 2>"$work/sim.err" || fail "the runner refused the new recording: $(cat "$work/sim.err")"
grep -v '^msgbox: ' "$work/sim.out" | sed 's/^AtMessageBox\.//' >"$work/sim.dump"
diff "$work/window.dump" "$work/sim.dump" >"$work/diff" || fail "the new recording ends elsewhere: $(head -20 "$work/diff")"
echo "the round taken over is recorded and replays to the state it reached ($(grep Player1.Left= "$work/window.dump"))"
xdotool key Return
stop_game
echo "1 passed, 0 failed"

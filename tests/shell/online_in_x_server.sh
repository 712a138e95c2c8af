#!/usr/bin/env bash
# An online match in two real windows on two X displays, joined over the
# loopback. Player 1 on the host's display walks up and strikes, Player 2 on
# the guest's display holds block; both windows were started with --hold-at
# FRAME, so each match stands still at that frame once both machines have
# confirmed it, and screenshots of the two fight windows must then be the same
# picture, pixel for pixel. Then the guest's program is stopped: the host's
# window says the connection is interrupted, and 5 s after the last packet the
# match ends with a message box, after which a game on the host's machine
# plays (Right walks Player 1).
# Usage: online_in_x_server.sh VANTORRA FIND_FIGHTERS [SHOTS_DIR]
game=$1 find=$2 shots=${3:-}
source "$(dirname "$0")/x_server.sh"
command -v xprop >/dev/null || fail "xprop is missing (tools/setup.sh installs it)"
hold_at=300 # frames after the handshake: 5 s, well after the strikes

# The guest's display: a second Xvfb, and the guest's program on it.
guest_x_pid='' guest_pid=''
stop_guest_side() {
  [ -n "$guest_pid" ] && kill -CONT "$guest_pid" 2>/dev/null && kill "$guest_pid" 2>/dev/null
  [ -n "$guest_x_pid" ] && kill "$guest_x_pid" 2>/dev/null
  cleanup
}
trap stop_guest_side EXIT

start_x_server
host_display=$DISPLAY
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp -noreset 4>"$work/guest_display" >"$work/guest_xvfb.log" 2>&1 &
guest_x_pid=$!
for _ in $(seq 100); do
  [ -s "$work/guest_display" ] && break
  sleep 0.1
done
[ -s "$work/guest_display" ] || fail "the second Xvfb did not start: $(cat "$work/guest_xvfb.log")"
guest_display=":$(head -1 "$work/guest_display")"
wait_for_display "$guest_display" "$guest_x_pid" "$work/guest_xvfb.log"
echo "host on $host_display, guest on $guest_display"

# Each side keeps its data (recordings, the remembered zoom) in a folder of the test's own.
port=$((20000 + $$ % 20000))
XDG_DATA_HOME="$work/host-data" XDG_CONFIG_HOME="$work/host-config" \
  "$game" --host "$port" --no-port-mapping --hold-at "$hold_at" >"$work/host.log" 2>&1 &
game_pid=$!
sleep 0.5
# Both displays still answer: a failure to start the game then is the game's.
wait_for_display "$host_display" "$xvfb_pid" "$work/xvfb.log"
wait_for_display "$guest_display" "$guest_x_pid" "$work/guest_xvfb.log"
DISPLAY=$guest_display XDG_DATA_HOME="$work/guest-data" XDG_CONFIG_HOME="$work/guest-config" \
  "$game" --join "127.0.0.1:$port" --hold-at "$hold_at" >"$work/guest.log" 2>&1 &
guest_pid=$!

fight_window() { find_window 15 '^Vantorra!$'; }
host_window=$(fight_window)
guest_window=$(DISPLAY=$guest_display fight_window)
[ -n "$host_window" ] || fail "no fight window on the host's display: $(cat "$work/host.log")"
[ -n "$guest_window" ] || fail "no fight window on the guest's display: $(cat "$work/guest.log")"
echo "the match started in both windows"

# Player 2 (the guest, with Player 1's keys: either set plays its fighter) holds block, Page Up;
# Player 1 walks up with Right and strikes with Insert and Delete until the match stands still.
DISPLAY=$guest_display xdotool keydown Prior
xdotool key --delay 60 $(printf 'Right %.0s' $(seq 14))
for _ in $(seq 6); do
  xdotool key Insert
  sleep 0.25
  xdotool key Delete
  sleep 0.25
done

# Both stand still at the frame once both machines have confirmed it.
for _ in $(seq 100); do
  grep -q "stands still at frame $hold_at" "$work/host.log" && grep -q "stands still at frame $hold_at" "$work/guest.log" && break
  sleep 0.1
done
grep -q "stands still at frame $hold_at" "$work/host.log" || fail "the host did not stand still at frame $hold_at: $(cat "$work/host.log")"
grep -q "stands still at frame $hold_at" "$work/guest.log" || fail "the guest did not stand still at frame $hold_at: $(cat "$work/guest.log")"
sleep 0.3 # a frame's painting
import -window "$host_window" "$work/host.png" || fail "no screenshot of the host's window"
DISPLAY=$guest_display import -window "$guest_window" "$work/guest.png" || fail "no screenshot of the guest's window"
DISPLAY=$guest_display xdotool keyup Prior
if [ -n "$shots" ]; then
  mkdir -p "$shots"
  cp "$work/host.png" "$shots/host-frame-$hold_at.png"
  cp "$work/guest.png" "$shots/guest-frame-$hold_at.png"
fi
# The stage, the bars, the clock and the buttons: all of the window above the text box under the stage
# (335 pixels at scale 1), whose caret blinks on each machine in its own time.
read -r width height < <(identify -format '%w %h' "$work/host.png")
[ "$(identify -format '%w %h' "$work/guest.png")" = "$width $height" ] || fail "the two windows differ in size"
differ=$(differing "$work/host.png" "$work/guest.png" "${width}x335+0+0")
[ "$differ" = 0 ] || fail "the two windows at frame $hold_at differ in $differ pixels"
# And it is a picture of the fight, not of its start: Player 1 is no longer where it started.
"$find" "$work/host.png" >"$work/fighters" 2>&1 && [ "$(cat "$work/fighters")" = "3000 5000" ] &&
  fail "Player 1 never left its place"
echo "at frame $hold_at both windows show the same picture (${width}x335 pixels above the text box, 0 differ)"

# The guest's program stops: no more packets. After 1 s the host says the connection is interrupted.
kill -STOP "$guest_pid"
stopped=$(ms_now)
for _ in $(seq 30); do
  grep -q "The connection is interrupted" "$work/host.log" && break
  sleep 0.1
done
grep -q "The connection is interrupted" "$work/host.log" || fail "the host never said the connection is interrupted"
[ -n "$shots" ] && import -window "$host_window" "$shots/host-interrupted.png"
# After 5 s the match ends on the host with a message in a box.
box=''
for _ in $(seq 100); do
  box=$(xdotool search --onlyvisible --name '^Vantorra$' 2>/dev/null | head -1)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "no message box on the host 8 s after the guest stopped"
waited=$(($(ms_now) - stopped))
# A guest that stands still sends a keep-alive every 200 ms: its last packet came up to then before it stopped.
[ "$waited" -ge 4750 ] || fail "the match ended $waited ms after the guest stopped, before 5 s"
grep -q "The other player is gone" "$work/host.log" || fail "the host did not say the other player is gone: $(cat "$work/host.log")"
echo "the host said the connection is interrupted, then after $waited ms that the other player is gone"
[ -n "$shots" ] && import -window root "$shots/host-gone.png"
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return

# Back to a game on this machine: a fight window from its launch, and Right walks Player 1.
window=''
for _ in $(seq 50); do
  window=$(xdotool search --onlyvisible --name '^Vantorra!$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no game on the host after the match ended"
sleep 0.5
import -window "$window" "$work/local0.png"
read -r p1 _ < <("$find" "$work/local0.png") || fail "the local game does not show both fighters standing"
xdotool key Right
sleep 0.5
import -window "$window" "$work/local1.png"
read -r walked _ < <("$find" "$work/local1.png") || fail "the local game does not show both fighters standing"
[ "$walked" = $((p1 + 100)) ] || fail "Right did not walk Player 1 in the local game ($p1 -> $walked)"
[ -n "$shots" ] && cp "$work/local1.png" "$shots/host-local-game.png"
kill -0 "$game_pid" 2>/dev/null || fail "the host's program ended"
echo "a local game plays on the host: Player 1 walked from $p1 to $walked"
echo "1 passed, 0 failed"

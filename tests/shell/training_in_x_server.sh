#!/usr/bin/env bash
# The training room in a real X server. After a knock-out and its box, T on
# the title screen opens it: the fight comes back titled as training, with the
# training window under it. A punch that lands fills the frame meter with the
# startup (green), active (red) and stun (yellow) cells. F3 records Player 2
# while Insert punches with it, F3 again keeps the slot in the data folder,
# and F4 plays it back: the dummy's input display shows the punch again.
# Paused, 6 plays one frame.
# Usage: training_in_x_server.sh VANTORRA [SHOTS_DIR]
game=$1 shots=${2:-}
source "$(dirname "$0")/x_server.sh"
start_x_server
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
slot="$XDG_DATA_HOME/Vantorra/Vantorra/training/slot1.sim"

# The visible result box (a dialog titled Vantorra; the title screen has the same title), or nothing.
result_box() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Vantorra$' 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG && echo "$id" && return
  done
}
box_shows() {
  box=$(result_box)
  [ -n "$box" ]
}
# How many pixels of the colour (#RRGGBB) an image holds.
pixels_of() { convert "$1" -format %c histogram:info:- | grep -i "$2" | sed -n 's/^ *\([0-9]*\):.*/\1/p' | head -1; }
shot() { [ -n "$shots" ] && import -window root "$shots/$1"; }

start_game "$game" --mute
knock_out_until box_shows
xdotool key Return
title=$(find_window 5 '^Vantorra$')
[ -n "$title" ] || fail "no title screen after the box closed"
sleep 0.5
shot training-title.png
xdotool key t
fight=$(find_window 5 '^Vantorra! - training$')
[ -n "$fight" ] || fail "T on the title screen opened no fight titled as training"
panel=$(find_window 5 '^Vantorra - training$')
[ -n "$panel" ] || fail "no training window came with it"
echo "T on the title screen opened the training room"

# Player 1 walks up to the dummy and punches it.
xdotool windowfocus --sync "$fight" 2>/dev/null
xdotool key --delay 60 $(printf 'Right %.0s' $(seq 14))
sleep 0.5
xdotool key Insert
sleep 0.5
import -window "$panel" "$work/meter.png"
[ -n "$shots" ] && cp "$work/meter.png" "$shots/training-meter-window.png"
shot training-meter.png
for colour in '#00FF00' '#FF0000' '#FFFF00'; do
  [ -n "$(pixels_of "$work/meter.png" "$colour")" ] || fail "the frame meter shows no $colour cell after a punch"
done
echo "the frame meter shows the punch's startup, active and stun frames"

# Player 2 recorded: Insert plays its punch while F3 records into slot 1.
xdotool key F3
sleep 0.3
xdotool key Insert
sleep 0.7
xdotool key F3
sleep 0.3
[ -f "$slot" ] || fail "no slot file was kept in the data folder"
grep -qx 'keydown 82' "$slot" || fail "the slot holds no press of R, Player 2's punch: $(cat "$slot")"
echo "F3 recorded Player 2's punch into $slot"
sleep 1.5
import -window "$panel" "$work/before.png"
xdotool key F4
sleep 0.6
import -window "$panel" "$work/after.png"
shot training-playback.png
# Player 2's input display lies in the right quarter of the training window.
read -r width height < <(identify -format '%w %h\n' "$work/after.png")
changed=$(differing "$work/before.png" "$work/after.png" "$((width / 4))x$((height / 2))+$((width * 3 / 4))+0")
[ "${changed:-0}" -gt 0 ] || fail "F4 played nothing back: Player 2's input display did not change"
echo "F4 played the slot back: Player 2's input display shows it ($changed pixels changed)"
# Paused (Escape), the game stands still; 6 plays one frame: the input displays count it.
xdotool key Escape
sleep 0.5
import -window "$panel" "$work/paused1.png"
sleep 0.5
import -window "$panel" "$work/paused2.png"
[ "$(differing "$work/paused1.png" "$work/paused2.png" "${width}x${height}+0+0")" = 0 ] ||
  fail "the training window changed while the fight was paused"
xdotool key 6
sleep 0.5
import -window "$panel" "$work/stepped.png"
[ "$(differing "$work/paused2.png" "$work/stepped.png" "${width}x${height}+0+0")" -gt 0 ] ||
  fail "6 played no frame while the fight was paused"
echo "paused, the game stood still, and 6 played one frame"
stop_game
echo "training: entered from the title, meter drawn, a slot recorded and played back"

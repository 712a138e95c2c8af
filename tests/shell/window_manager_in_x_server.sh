#!/usr/bin/env bash
# The game under a window manager (Openbox) in a real X server: dragging the
# fight window's title bar leaves the window where it was, the window manager
# offers no moving, resizing, minimising or maximising but keeps the close box, and the
# result box is wide enough for its title.
# Usage: window_manager_in_x_server.sh VANTORRA SHOW_RESULT [RESULT_BOX_SHOT.png]
game=$1 show_result=$2 keep_shot=${3:-}
source "$(dirname "$0")/x_server.sh"
start_x_server
start_window_manager

start_game "$game"
framed "$window"
sleep 0.5
at=$(position "$window")
read -r width height < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\)/\1 \2/p')
echo "fight window at $at, $width x $height, frame edges $left $right $top $bottom"
IFS=, read -r x y <<<"$at"

# Drag the middle of the title bar 150 pixels right and 100 down, in steps as a hand would.
xdotool mousemove $((x + width / 2)) $((y - top / 2)) mousedown 1
for _ in $(seq 10); do
  xdotool mousemove_relative 15 10
  sleep 0.03
done
xdotool mouseup 1
sleep 0.5
[ "$(position "$window")" = "$at" ] || fail "dragging the title bar moved the window from $at to $(position "$window")"
echo "dragged the title bar: the window stays at $at"

# Openbox moves a window dragged anywhere with Alt held, too.
xdotool mousemove $((x + width / 2)) $((y + height / 2)) keydown alt mousedown 1
for _ in $(seq 10); do
  xdotool mousemove_relative 15 10
  sleep 0.03
done
xdotool mouseup 1 keyup alt
sleep 0.5
[ "$(position "$window")" = "$at" ] || fail "an Alt-drag moved the window from $at to $(position "$window")"
echo "Alt-dragged the window: it stays at $at"

actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
for action in MOVE RESIZE MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
  grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" && fail "the window manager still offers $action: $actions"
done
grep -q '_NET_WM_ACTION_CLOSE\b' <<<"$actions" || fail "the close box is gone: $actions"
echo "allowed: $actions"
stop_game

# The result box over the fight window.
"$show_result" "Player 1 Wins!" >"$work/result.log" 2>&1 &
game_pid=$!
box=$(find_window 20 '^Vantorra$')
[ -n "$box" ] || fail "no result box titled Vantorra appeared"
framed "$box"
sleep 0.5
IFS=, read -r bx by <<<"$(position "$box")"
read -r bw bh < <(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\)/\1 \2/p')
import -window root -crop "$((bw + left + right))x$((bh + top + bottom))+$((bx - left))+$((by - top))" +repage \
  "$work/box.png" || fail "no screenshot of the result box"
[ -n "$keep_shot" ] && cp "$work/box.png" "$keep_shot"
# Openbox writes the title in white, centred between the window icon and the
# buttons, and cuts a title too long for the room to "V..." (some 15 pixels).
title=$(convert "$work/box.png" -crop "$((bw + left + right - 90))x$((top - 4))+20+2" +repage -threshold 90% -trim \
  info:- | cut -d' ' -f3)
echo "result box: $bw x $bh, its title $title pixels"
[ "${title%x*}" -ge 45 ] || fail "the result box's title is cut: $title pixels of white letters (see $keep_shot)"
echo "1 passed, 0 failed"

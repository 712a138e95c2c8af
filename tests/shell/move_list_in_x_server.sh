#!/usr/bin/env bash
# The move list on a 1280-pixel display under a window manager, where the
# centred game leaves room for it on neither side: F1 moves the game aside so
# that the two lie side by side on the screen without covering each other, and
# F1 again hides the list and puts the game back where it stood.
# Usage: move_list_in_x_server.sh VANTORRA [SHOTS_DIR]
game=$1 shots=${2:-}
screen_size=1280x1024
source "$(dirname "$0")/x_server.sh"
start_x_server
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
start_window_manager

# A window's outer box on the screen, frame included: X Y WIDTH HEIGHT.
outer_box() {
  local x y w h
  framed "$1"
  IFS=',' read -r x y <<<"$(position "$1")"
  read -r w h < <(xwininfo -id "$1" | sed -n 's/.*Width: *//p; s/.*Height: *//p' | paste -sd' ')
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}
on_screen() { [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le 1280 ] && [ $(($2 + $4)) -le 1024 ]; }

start_game "$game"
sleep 1
read -r gx gy gw gh < <(outer_box "$window")
echo "the game at $gx,$gy, ${gw}x$gh"
xdotool key F1
list=$(find_window 5 '^Vantorra - moves$')
[ -n "$list" ] || fail "F1 showed no move list"
sleep 1
read -r lx ly lw lh < <(outer_box "$list")
read -r nx ny nw nh < <(outer_box "$window")
[ -n "$shots" ] && import -window root "$shots/move-list-1280.png"
echo "the list at $lx,$ly, ${lw}x$lh; the game at $nx,$ny"
[ $((gw + lw)) -le 1280 ] || fail "the game and the list are wider than the display together: no test"
on_screen "$lx" "$ly" "$lw" "$lh" || fail "the move list lies partly off the screen"
on_screen "$nx" "$ny" "$nw" "$nh" || fail "the game lies partly off the screen beside the list"
[ $((lx + lw)) -le "$nx" ] || [ $((nx + nw)) -le "$lx" ] || fail "the move list covers the game"
xdotool key F1
sleep 1
xdotool search --onlyvisible --name '^Vantorra - moves$' >/dev/null && fail "F1 did not hide the move list"
read -r bx by _ < <(outer_box "$window")
[ "$bx,$by" = "$gx,$gy" ] || fail "the game did not go back: at $bx,$by, first at $gx,$gy"
echo "F1 put the list beside the game on a 1280-pixel display, and F1 put the game back"

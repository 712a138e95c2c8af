#!/usr/bin/env bash
# The game where there is no display, and when its window or its display goes
# away: one line and status 1 instead of an abort, and never a game left
# running with no window.
# Usage: display_loss_in_x_server.sh VANTORRA X11_DESTROY
game=$1 destroy_window=$2
source "$(dirname "$0")/x_server.sh"

# No display at all, and a display that does not answer.
check_no_display() {
  local what=$1 reason=$2 status
  shift 2
  env "$@" "$game" >"$work/out.log" 2>"$work/err.log"
  status=$?
  [ "$status" = 1 ] || fail "$what: exit status $status, not 1: $(cat "$work/err.log")"
  [ "$(wc -l <"$work/err.log")" = 1 ] || fail "$what: not one line: $(cat "$work/err.log")"
  grep -q "^vantorra: no display to open the window on ($reason); to play without a window, run scripts with the headless runner: vantorra-sim SCRIPT$" "$work/err.log" ||
    fail "$what: unexpected message: $(cat "$work/err.log")"
  [ -s "$work/out.log" ] && fail "$what: printed on standard output: $(cat "$work/out.log")"
  echo "$what: status 1, $(cat "$work/err.log")"
}
check_no_display "DISPLAY unset" "DISPLAY is not set" -u DISPLAY QT_QPA_PLATFORM=
check_no_display "DISPLAY :65000 with no server" "cannot connect to DISPLAY :65000" DISPLAY=:65000 QT_QPA_PLATFORM=xcb

expect_end() {
  wait_for_game_end "$1"
  echo "$1: the game ended with status $game_status"
}

start_x_server
start_game "$game"
"$destroy_window" "$window" || fail "cannot destroy the window"
expect_end "its window was destroyed by another client"

start_game "$game"
xdotool windowkill "$window"
expect_end "the X server dropped its connection"

start_game "$game"
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=''
expect_end "the X server went away"
echo "1 passed, 0 failed"

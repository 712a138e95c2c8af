# Shared by the tests that run the game in a real X server: sourced, not run.
# Starts its own Xvfb on a free display and leaves nothing behind.
set -uo pipefail

work=$(mktemp -d)
xvfb_pid='' game_pid='' wm_pid=''

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
ms_now() { echo $(($(date +%s%N) / 1000000)); }
# Prints the first visible window whose name matches the pattern, waiting up
# to the given seconds for one (nothing when none came). Each look is a run of
# its own: xdotool ends at an X error when a window goes away while it looks,
# as a closing result box or a hidden screen's window does.
find_window() {
  local deadline=$(($(ms_now) + $1 * 1000)) found=''
  while :; do
    found=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -1)
    [ -n "$found" ] || [ "$(ms_now)" -ge "$deadline" ] && break
    sleep 0.1
  done
  echo "$found"
}
# Waits until the given many milliseconds have passed since the game started.
sleep_until() {
  local left=$(($1 - ($(ms_now) - started)))
  [ "$left" -gt 0 ] && sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"
  return 0
}
# The number of differing pixels of a WxH+X+Y region in two images.
differing() {
  local a b
  a="$work/a.png" b="$work/b.png"
  convert "$1" -crop "$3" +repage "$a" && convert "$2" -crop "$3" +repage "$b" || fail "cannot crop $1 or $2"
  compare -metric AE "$a" "$b" null: 2>&1 | cut -d' ' -f1
}

for tool in Xvfb xdotool import compare convert xprop xwininfo; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done

# Xvfb chooses a free display number and writes it to descriptor 3. Arguments
# go to Xvfb (the keyboard's repeat: -ardelay MS -arinterval MS); the screen is
# screen_size pixels (WxH, 1280x1024 unless set).
# -noreset: an X server that resets when its last client leaves refuses the
# clients that come during the reset (a game starting just after xdotool or xprop left).
start_x_server() {
  Xvfb -displayfd 3 -screen 0 "${screen_size:-1280x1024}x24" -nolisten tcp -noreset "$@" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -1 "$work/display")"
  export QT_QPA_PLATFORM=xcb
  wait_for_display "$DISPLAY" "$xvfb_pid" "$work/xvfb.log"
  echo "X server on $DISPLAY"
}

# Waits up to 5 s until DISPLAY answers a client, failing with the server's
# log if its process PID has ended meanwhile.
wait_for_display() {
  for _ in $(seq 50); do
    DISPLAY=$1 xprop -root _NET_SUPPORTED >/dev/null 2>&1 && return 0
    kill -0 "$2" 2>/dev/null || fail "the X server of $1 ended: $(cat "$3")"
    sleep 0.1
  done
  fail "the X server of $1 answers no client: $(cat "$3")"
}

# Starts the game and sets `window` to its fight screen's window. Time is
# counted from the window's appearance: the round starts just before it, and a
# slow start on a busy machine does not eat into the waits.
start_game() {
  "$@" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=$(find_window 20 '^Vantorra!$')
  [ -n "$window" ] || fail "no window titled Vantorra! appeared"
  started=$(ms_now)
}

# Waits up to 5 s for the game started last to end, failing if it still runs
# after what the argument names; sets `game_status` to its exit status.
wait_for_game_end() {
  for _ in $(seq 50); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the game still runs 5 s after $1"
  wait "$game_pid"
  game_status=$?
  game_pid=''
}

# Player 1 walks up to Player 2 and, with the full energy bar every round
# starts with, slashes (forward, down, back and Insert); then Player 2 walks
# back in and Player 1 cuts, until the command given comes true.
knock_out_until() {
  sleep 0.5
  xdotool key --delay 60 $(printf 'Right %.0s' $(seq 14))
  xdotool key --delay 60 Right Down Left Insert
  sleep 4
  for _ in $(seq 40); do
    xdotool key --delay 60 a a
    xdotool key Delete
    sleep 1
    "$@" && return 0
  done
  fail "no knock-out within 40 cuts"
}

# Ends the game started last.
stop_game() {
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=''
}

# Starts Openbox and waits until it manages the screen.
start_window_manager() {
  command -v openbox >/dev/null || fail "openbox is missing (tools/setup.sh installs it)"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "openbox did not start: $(cat "$work/openbox.log")"
}

# Waits until the window manager has framed the window; sets left, right, top, bottom to the frame's edges.
framed() {
  local extents=''
  for _ in $(seq 100); do
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p')
    [ -n "$extents" ] && break
    sleep 0.1
  done
  [ -n "$extents" ] || fail "the window manager did not frame window $1"
  IFS=', ' read -r left right top bottom <<<"$extents"
}
# The window's top left corner on the screen, as X,Y.
position() { xwininfo -id "$1" | sed -n 's/.*Absolute upper-left [XY]: *//p' | paste -sd,; }

#!/usr/bin/env bash
# The computer against itself in the real window, round after round, under a
# window manager in a real X server. Each round both fighters are handed to
# the computer with clicks on "Player 1 CPU" and "Player 2 CPU" (their
# captions must change), the result box is closed with Return, and FIGHT on
# the title screen starts the next round.
#
# It fails when a round does not reach its result within the clock's 99 steps
# of 1.4 s (with 30 s to spare for a busy machine), when a fighter is stuck
# (its picture and place stay the same for 30 s while the round runs: the
# computer picks a step or move for a standing fighter every 200 ms, and a
# fighter that nothing stands up again never changes), when the game writes
# anything on standard error or ends, and when its resident memory at the end
# is more than 5 MB above the start: in a longer run, once the first result
# has been closed (the result box and the title screen are made once, then);
# in one round, from the handover to the last moment before its result.
#
# Usage: soak_in_x_server.sh VANTORRA [--minutes M] [--shots DIR]
#   Without --minutes it plays one round. With it, it starts rounds until M
#   minutes have passed and plays the last one out. It samples the game's
#   resident memory and processor time every minute, and keeps a screenshot
#   of every tenth result (and the log, soak.log) in DIR.
game=${1:?usage: soak_in_x_server.sh VANTORRA [--minutes M] [--shots DIR]}
shift
minutes=0 shots=''
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || {
    echo "soak_in_x_server: $1 needs a value" >&2
    exit 2
  }
  case $1 in
    --minutes) minutes=$2 ;;
    --shots) shots=$2 ;;
    *)
      echo "soak_in_x_server: unknown option $1" >&2
      exit 2
      ;;
  esac
  shift 2
done
[[ $minutes =~ ^[0-9]+$ ]] || {
  echo "soak_in_x_server: --minutes takes a whole number of minutes: $minutes" >&2
  exit 2
}
source "$(dirname "$0")/x_server.sh"
command -v xprop >/dev/null || fail "xprop is missing (tools/setup.sh installs it)"
if [ -n "$shots" ]; then
  mkdir -p "$shots" || fail "cannot make $shots"
  log="$shots/soak.log"
else
  log="$work/soak.log"
fi
: >"$log"
say() { echo "$(date +%T) $*" | tee -a "$log"; }

# The game's files (recordings, the remembered zoom) stay in the scratch folder.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The sounds play to SDL's silent device: they are mixed all the same, and a machine without a sound
# card is no warning.
export SDL_AUDIODRIVER=dummy

# The longest a round may take: the clock's 99 steps of 1.4 s, and 30 s to spare.
longest_round_s=$((99 * 14 / 10 + 30))
# A fighter whose picture and place have not changed for this long is stuck.
stuck_s=30
# Buttons' centres in the windows, in pixels at scale 1 (the layouts are in twips, 15 to the pixel).
p1_cpu_x=56 p1_cpu_y=96 p2_cpu_x=528 p2_cpu_y=96 fight_x=204 fight_y=304
cpu_button_size=49x33 p1_cpu_at=+32+80 p2_cpu_at=+504+80
# The stage between the bars and the floor.
stage_band=592x208+0+114

# The visible result box (a dialog titled Vantorra; the title screen has the same title), or nothing.
result_box() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Vantorra$' 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG && echo "$id" && return
  done
}
title_window() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Vantorra$' 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG || {
      echo "$id"
      return
    }
  done
}
game_alive() { kill -0 "$game_pid" 2>/dev/null || fail "the game ended: $(cat "$work/game.err")"; }

# Resident memory in kB and processor time in clock ticks of the game.
rss_kb() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$game_pid/status"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
ticks_per_s=$(getconf CLK_TCK)
sample_memory() {
  local now ticks rss
  now=$(ms_now) ticks=$(cpu_ticks) rss=$(rss_kb)
  [ -n "$rss" ] || fail "cannot read the game's resident memory"
  local busy=$(((ticks - last_ticks) * 1000 * 100 / ticks_per_s / (now - last_sample_ms + 1)))
  say "sample: round $round, resident $rss kB, processor $busy% over the last $(((now - last_sample_ms) / 1000)) s"
  last_ticks=$ticks last_sample_ms=$now
  [ "${1:-}" = start ] && first_rss=$rss
  last_rss=$rss
}

# The fighters' pictures: the stage band's dark columns fall into groups; the
# first group is Player 1's, the last Player 2's (one group when they touch).
# Prints a fingerprint of each: its place and the checksum of its pixels.
fighter_prints() {
  import -window "$window" "$work/now.png" 2>/dev/null || return 1
  convert "$work/now.png" -crop "$stage_band" +repage -colorspace gray -threshold 50% "$work/band.png" || return 1
  local runs
  runs=$(convert "$work/band.png" -negate -scale 592x1! -depth 8 txt:- |
    awk -F'[,:]' 'NR > 1 { dark = ($0 !~ /gray\(0\)|#000000/); x = $1 + 0
      if (dark && start < 0) start = x
      if (!dark && start >= 0) { print start, x - start; start = -1 } }
      BEGIN { start = -1 } END { if (start >= 0) print start, 592 - start }')
  [ -n "$runs" ] || return 1
  local first last
  first=$(head -1 <<<"$runs") last=$(tail -1 <<<"$runs")
  for run in "$first" "$last"; do
    read -r x w <<<"$run"
    echo "$x:$(convert "$work/band.png" -crop "${w}x208+$x+0" +repage -format '%#' info:)"
  done | paste -sd' '
}

# Clicks a CPU button and checks that its caption changed.
hand_to_computer() {
  local x=$1 y=$2 at=$3 name=$4
  # The pointer rests on the button first: its look under the pointer is no change of caption.
  xdotool mousemove --window "$window" "$x" "$y"
  sleep 0.2
  import -window "$window" "$work/before.png" || fail "no screenshot"
  xdotool click 1
  for _ in $(seq 20); do
    sleep 0.1
    import -window "$window" "$work/after.png" || fail "no screenshot"
    [ "$(differing "$work/before.png" "$work/after.png" "$cpu_button_size$at")" -gt 0 ] && return 0
  done
  fail "round $round: the click on $name did not change its caption"
}

# Plays one round from a fight window showing: hands both fighters over,
# watches until the result box shows, keeps every tenth as a screenshot.
play_round() {
  round=$((round + 1))
  hand_to_computer $p1_cpu_x $p1_cpu_y $p1_cpu_at "Player 1 CPU"
  hand_to_computer $p2_cpu_x $p2_cpu_y $p2_cpu_at "Player 2 CPU"
  [ "$round" = 1 ] && sample_memory start
  local p1_print='' p2_print='' p1_since p2_since now prints
  p1_since=$(ms_now) p2_since=$p1_since
  while :; do
    game_alive
    box=$(result_box)
    [ -n "$box" ] && break
    playing_rss=$(rss_kb)
    now=$(ms_now)
    [ $((now - round_start)) -le $((longest_round_s * 1000)) ] ||
      fail "round $round has no result $longest_round_s s after it started"
    [ $((now - last_sample_ms)) -ge 60000 ] && sample_memory
    if prints=$(fighter_prints); then
      read -r a b <<<"$prints"
      [ "$a" = "$p1_print" ] || p1_since=$now p1_print=$a
      [ "$b" = "$p2_print" ] || p2_since=$now p2_print=$b
      for side in 1 2; do
        local since_var=p${side}_since
        [ $((now - ${!since_var})) -le $((stuck_s * 1000)) ] ||
          fail "round $round: Player $side is stuck, the same picture at the same place for $stuck_s s"
      done
    fi
    sleep 1
  done
  local took=$((($(ms_now) - round_start) / 1000))
  [ "$took" -gt "$longest_s" ] && longest_s=$took
  if [ -n "$shots" ] && [ $((round % 10)) = 0 ]; then
    import -window root "$shots/round-$(printf %03d "$round").png" || fail "no screenshot"
  fi
  # The state the game wrote at this result: its count of results, and what the box says.
  local count='' said=''
  for _ in $(seq 20); do
    count=$(sed -n 's/^MessageBox.Count=//p' "$work/result.txt" 2>/dev/null)
    [ "$count" = "$round" ] && break
    sleep 0.1
  done
  [ "$count" = "$round" ] || fail "round $round: the game counts ${count:-no} results"
  said=$(sed -n 's/^MessageBox.Last=//p' "$work/result.txt")
  echo "$said" >>"$work/outcomes"
  say "round $round: \"$said\" after $took s"
}

# Closes the result box with Return, presses FIGHT and waits for the fight window.
next_round() {
  xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
  xdotool key Return
  for _ in $(seq 50); do
    [ -z "$(result_box)" ] && break
    sleep 0.1
  done
  [ -z "$(result_box)" ] || fail "round $round: Return did not close the result box"
  round_start=$(ms_now)
  local title=''
  for _ in $(seq 50); do
    title=$(title_window)
    [ -n "$title" ] && break
    sleep 0.1
  done
  [ -n "$title" ] || fail "round $round: no title screen after the result"
  xdotool mousemove --window "$title" $fight_x $fight_y click 1
  window=$(find_window 10 '^Vantorra!$')
  [ -n "$window" ] || fail "round $round: FIGHT did not bring the fight window back"
}

start_x_server
start_window_manager
"$game" --dump-at-result "$work/result.txt" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
window=$(find_window 20 '^Vantorra!$')
[ -n "$window" ] || fail "no window titled Vantorra! appeared"
sleep 0.5
started=$(ms_now) round_start=$started round=0 longest_s=0 first_rss='' last_rss='' playing_rss=''
last_sample_ms=$started last_ticks=$(cpu_ticks)
deadline=$((started + minutes * 60000))

while :; do
  play_round
  next_round
  # A longer run counts from once the result box and the title screen have been made.
  [ "$round" = 1 ] && [ "$minutes" -gt 0 ] && sample_memory start
  [ "$(ms_now)" -lt "$deadline" ] || break
done
sample_memory
[ -n "$shots" ] && import -window root "$shots/last.png"
game_alive
stop_game

say "rounds played: $round in $((($(ms_now) - started) / 1000)) s; the longest took $longest_s s"
sort "$work/outcomes" | uniq -c | tee -a "$log"
[ -s "$work/game.err" ] && fail "the game wrote on standard error: $(head -5 "$work/game.err")"
# One round ends where the result box is made: what it can show is the round's own play.
if [ "$minutes" = 0 ]; then
  [ -n "$playing_rss" ] || fail "the game's memory was not sampled during the round"
  last_rss=$playing_rss
fi
say "resident memory: $first_rss kB at the start, $last_rss kB at the end"
[ $((last_rss - first_rss)) -le 5120 ] ||
  fail "resident memory grew from $first_rss kB to $last_rss kB, more than 5 MB"
say "no stuck fighter, nothing on standard error, memory within 5 MB"

#!/usr/bin/env bash
# A match in the window has the comforts of a local game. The host's window,
# its sound going to a file through SDL's disk audio driver, plays against a
# runner guest whose Player 2 walks in and strikes. During the match F1 shows
# the move list, Escape does not pause and says why over the fight, and the
# fight sounds where the blows land: the frames in which a health fell (the
# guest's recording of the match, played frame by frame in the runner) meet
# the starts of the file's sounding spans, in order and about as far apart.
# Usage: match_comforts_in_x_server.sh VANTORRA VANTORRA_SIM VANTORRA_SOUND_SPANS
game=$1 sim=$2 spans=$3
source "$(dirname "$0")/x_server.sh"
start_x_server
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
port=$((20000 + ($$ + 7) % 20000))

# Player 2 (the guest, either key set playing its fighter: Left is its forward) walks up to Player 1
# and strikes again and again with Insert and Delete, a blow every half second.
{
  echo "frames 30"
  for _ in $(seq 14); do echo "key 37"; echo "frames 4"; done
  for _ in $(seq 24); do echo "key 45"; echo "frames 15"; echo "key 46"; echo "frames 15"; done
  echo "frames 60"
} >"$work/guest.sim"

host_started=$(ms_now)
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/host.raw" \
  "$game" --host "$port" --no-port-mapping >"$work/game.log" 2>&1 &
game_pid=$!
sleep 1
"$sim" --join "127.0.0.1:$port" "$work/guest.sim" --record "$work/match.sim" >"$work/guest.out" 2>"$work/guest.err" &
guest_pid=$!
window=$(find_window 20 '^Vantorra!$')
[ -n "$window" ] || fail "no fight window: $(cat "$work/game.log")"
match_started=$(ms_now)
echo "the match started $((match_started - host_started)) ms after the host's window was made"

# F1: the move list shows beside the fight while the match plays.
sleep 2
xdotool key F1
[ -n "$(find_window 5 '^Vantorra - moves$')" ] || fail "F1 showed no move list during the match: $(cat "$work/game.log")"
echo "F1 shows the move list during the match"
xdotool key F1

# Escape: no pause, one line over the fight saying why, and the match plays on.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 30); do
  grep -q 'A match cannot pause' "$work/game.log" && break
  sleep 0.1
done
grep -q 'vantorra: A match cannot pause: the other player plays on' "$work/game.log" ||
  fail "Escape did not say why the match does not pause: $(cat "$work/game.log")"
echo "Escape: $(grep -m1 'cannot pause' "$work/game.log" | sed 's/^vantorra: //')"

wait "$guest_pid"
guest_status=$?
[ "$guest_status" = 0 ] || echo "the guest ended with status $guest_status: $(cat "$work/guest.err")"
sleep 0.5
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
game_pid=''
[ -s "$work/match.sim" ] || fail "the guest wrote no recording: $(cat "$work/guest.err")"
[ -s "$work/host.raw" ] || fail "no sound was written: $(cat "$work/game.log")"

# The frames in which a health fell, in ms of the match.
awk '$1 == "frames" { for (i = 0; i < $2; i++) { print "frames 1"; print "print Player1healthInt Player2healthInt" } next }
     { print }' "$work/match.sim" | "$sim" 2>/dev/null |
  awk -F= '/^Player1/ { p1 = $2; frame++ } /^Player2/ { if (frame > 1 && (p1 < o1 || $2 < o2)) print int(frame * 1000 / 60); o1 = p1; o2 = $2 }' \
    >"$work/falls"
"$spans" "$work/host.raw" >"$work/spans" || fail "cannot read the sound written"
[ -s "$work/falls" ] || fail "no health fell in the match"
echo "health fell at (ms of the match): $(paste -sd' ' "$work/falls")"
echo "sound starts at (ms of the file): $(cut -d' ' -f1 "$work/spans" | paste -sd' ')"
# The file keeps its own pace: the disk driver writes a buffer, then sleeps, and on a busy machine
# falls behind the match's clock, and not steadily; nor does it start with the match. So the first
# fall takes the first sound, and each later fall, in order, the first sound not taken yet that
# starts from 0.3 to 2.5 times the time since the fall before after that fall's sound, give or take 150 ms.
awk 'NR == FNR { fall[++n] = $1; next } { start[++m] = $1 }
     END {
       if (m == 0) { print "  no sound at all"; exit 1 }
       j = 1; at = start[1]; met = 1
       printf "  fall at %d ms of the match: sound starts at %d ms of the file\n", fall[1], at
       for (i = 2; i <= n; i++) {
         gap = fall[i] - fall[i - 1]; low = at + gap * 0.3 - 150; high = at + gap * 2.5 + 150
         j++
         while (j <= m && start[j] < low) j++
         if (j > m || start[j] > high) { printf "  fall at %d ms: no sound starts from %d to %d ms of the file\n", fall[i], low, high; exit 1 }
         printf "  fall at %d ms of the match (%d after the one before): sound starts at %d ms of the file (%d after)\n", fall[i], gap, start[j], start[j] - at
         at = start[j]; met++
       }
       printf "%d of %d falls meet a sound\n", met, n
     }' "$work/falls" "$work/spans" || fail "a blow landed without a sound"
echo "3 passed, 0 failed"

#!/usr/bin/env bash
# The fight's sounds in a real X server, written to a file by SDL's disk audio
# driver. A round played by keys to a knock-out sounds where the blows land:
# the frames in which a health fell (the runner plays the round's recording
# frame by frame) meet the starts of the file's sounding spans, once the
# file's own pace is allowed for (the disk driver writes a buffer, then
# sleeps, and falls behind real time on a busy machine). M mutes, and is
# remembered: a round played muted, and the next game, write only silence.
# Usage: sound_in_x_server.sh VANTORRA VANTORRA_SIM VANTORRA_SOUND_SPANS
game=$1 sim=$2 spans=$3
source "$(dirname "$0")/x_server.sh"
start_x_server
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export SDL_AUDIODRIVER=disk VANTORRA_SOUND_REPORT=1
replays="$XDG_DATA_HOME/Vantorra/Vantorra/replays"

# Plays a round to a knock-out with the sound going to $1, then ends the game.
play_round() {
  export SDL_DISKAUDIOFILE=$1
  rm -f "$work/dump" "$replays"/*.sim
  start_game "$game" --dump-at-result "$work/dump"
  [ "${2:-}" = mute ] && xdotool key m
  knock_out_until test -s "$work/dump"
  sleep 0.5
  stop_game
  grep -h 'sound:' "$work/game.log"
  [ -s "$1" ] || fail "no sound was written to $1: $(cat "$work/game.log")"
}

# 1. Sound where the blows land.
play_round "$work/sound.raw"
recording=$(ls "$replays"/round-*.sim | head -1)
# The frames in which a health fell, in ms of the game's clock.
awk '$1 == "frames" { for (i = 0; i < $2; i++) { print "frames 1"; print "print Player1healthInt Player2healthInt" } next }
     { print }' "$recording" | "$sim" 2>/dev/null |
  awk -F= '/^Player1/ { p1 = $2; frame++ } /^Player2/ { if (frame > 1 && (p1 < o1 || $2 < o2)) print int(frame * 1000 / 60); o1 = p1; o2 = $2 }' \
    >"$work/falls"
"$spans" "$work/sound.raw" >"$work/spans" || fail "cannot read the sound written"
[ -s "$work/falls" ] || fail "no health fell in the round"
echo "health fell at (ms of the round): $(paste -sd' ' "$work/falls")"
echo "sound starts at (ms of the file): $(cut -d' ' -f1 "$work/spans" | paste -sd' ')"
# The file keeps its own pace, slower than the game's clock and not steady, so
# each fall is looked for after the one before: its sound must start where the
# time since the last fall, at the file's pace so far, puts it, give or take
# 40 ms and an eighth of that time. The first is looked for at 75 to 102% of its time.
awk 'NR == FNR { fall[++n] = $1; next } { start[++m] = $1 }
     function nearest(p, slack,   j, best, d) {
       best = ""
       for (j = 1; j <= m; j++) {
         d = start[j] - p; if (d < 0) d = -d
         if (d <= slack && (best == "" || d < bestd)) { best = start[j]; bestd = d }
       }
       return best
     }
     END {
       pace = 0.9; met = 0
       for (i = 1; i <= n; i++) {
         if (i == 1) { p = fall[1] * 0.885; slack = fall[1] * 0.135 + 100 }
         else { p = at[i - 1] + (fall[i] - fall[i - 1]) * pace; slack = 40 + (fall[i] - fall[i - 1]) / 8 }
         found = nearest(p, slack)
         if (found == "") { printf "  fall at %d ms: no sound starts within %d ms of %d ms of the file\n", fall[i], slack, p; exit 1 }
         at[i] = found; met++
         if (i > 1) pace = (at[i] - at[1]) / (fall[i] - fall[1])
         printf "  fall at %d ms: sound starts at %d ms of the file (%+d ms from where the pace put it)\n", fall[i], found, found - p
       }
       printf "%d of %d falls meet a sound; the file ran at %.3f of the game clock\n", met, n, pace
     }' "$work/falls" "$work/spans" || fail "a blow landed without a sound"

# 2. M mutes: silence, and the next game remembers it.
play_round "$work/muted.raw" mute
[ "$("$spans" "$work/muted.raw" | wc -l)" = 0 ] || fail "sound was written while muted: $("$spans" "$work/muted.raw")"
echo "muted: $(($(stat -c %s "$work/muted.raw") / 64)) ms of silence"
grep -q '^muted=true' "$XDG_CONFIG_HOME/Vantorra/Vantorra.conf" || fail "the mute is not remembered"
play_round "$work/remembered.raw"
[ "$("$spans" "$work/remembered.raw" | wc -l)" = 0 ] || fail "the next game forgot the mute"
echo "the next game stays muted: $(($(stat -c %s "$work/remembered.raw") / 64)) ms of silence"
echo "3 passed, 0 failed"

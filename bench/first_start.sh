#!/usr/bin/env bash
# The first start of a fresh clone: the time from `./run.sh` to the game's
# window, on a machine that already has the packages (run.sh's own check of
# them is counted). Clones COMMIT (default HEAD) of this repository into a
# scratch folder, runs ./run.sh there without ccache in a private Xvfb, and
# waits for the fight window; prints the wall time and the CPU time spent.
# Usage: bench/first_start.sh [COMMIT]
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-HEAD}
work=$(mktemp -d)
xvfb_pid='' run_pid=''
cleanup() {
  [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "first_start: $*" >&2
  exit 1
}
ms_now() { echo $(($(date +%s%N) / 1000000)); }

git clone -q "$repo" "$work/clone" && git -C "$work/clone" checkout -q "$commit" || fail "cannot clone $commit"
echo "clone of $(git -C "$work/clone" log --oneline -1 | cut -c1-60)"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")" QT_QPA_PLATFORM=xcb
# No cache of earlier builds, and settings and replays of its own.
export CCACHE_DISABLE=1 XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

started=$(ms_now)
(cd "$work/clone" && exec ./run.sh) >"$work/run.log" 2>&1 &
run_pid=$!
window=''
while kill -0 "$run_pid" 2>/dev/null; do
  window=$(xdotool search --onlyvisible --name '^Vantorra!$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.2
done
shown=$(ms_now)
[ -n "$window" ] || fail "./run.sh ended without a window: $(tail -5 "$work/run.log")"
# The CPU time of run.sh and everything it ran (the build), gathered when the game ends.
kill "$run_pid"
wait "$run_pid" 2>/dev/null
awk -v ms=$((shown - started)) 'BEGIN { printf "./run.sh to the window: %.1f s\n", ms / 1000 }'
awk -v t="$(awk '{print $16 + $17}' /proc/$$/stat)" -v hz="$(getconf CLK_TCK)" \
  'BEGIN { printf "CPU time of the build and the game: %.1f s\n", t / hz }'
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

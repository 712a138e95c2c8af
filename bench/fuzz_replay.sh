#!/usr/bin/env bash
# Replays the game fuzzer's benchmark corpus (bench/fuzz_corpus, grown for 40
# minutes with the README's command) with -runs=0, a number of times, and
# prints the events played and the best CPU time: the fuzzer's speed on the
# same inputs from one build to another. One core; run it on a quiet machine.
#   bench/fuzz_replay.sh [FUZZER] [TIMES]
# FUZZER defaults to build-fuzz/tests/vantorra_fuzz_game, TIMES to 5.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
fuzzer=${1:-$repo/build-fuzz/tests/vantorra_fuzz_game}
times=${2:-5}
[ -x "$fuzzer" ] || { echo "fuzz_replay: no fuzzer at $fuzzer (build the target vantorra_fuzz_game)" >&2; exit 2; }
[[ $times =~ ^[1-9][0-9]*$ ]] || { echo "fuzz_replay: TIMES must be a whole number above 0, not '$times'" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
best=""
events=""
for ((i = 1; i <= times; i++)); do
  # -runs=0 only reads the corpus: nothing new is written to it.
  TIMEFORMAT=%U
  if ! cpu=$({ time taskset -c 0 "$fuzzer" -runs=0 "$repo/bench/fuzz_corpus" >"$scratch/out" 2>&1; } 2>&1); then
    cat "$scratch/out" >&2
    exit 1
  fi
  events=$(sed -n 's/^events played: \([0-9]*\) .*/\1/p' "$scratch/out")
  echo "run $i: $events events in $cpu s of CPU time"
  if [ -z "$best" ] || awk -v a="$cpu" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$cpu; fi
done
awk -v e="$events" -v c="$best" 'BEGIN { printf "best: %d events in %.2f s of CPU time, %.0f events a second\n", e, c, e / c }'

#!/usr/bin/env bash
# A long fuzzing run on every core: the game fuzzer, then the packet fuzzer,
# each with libFuzzer's -fork on all cores. The corpus stays in a directory of
# its own between runs, so that each run goes on from where the last stopped.
# At the end it prints events played, inputs, coverage, crashes and peak memory.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: tools/fuzz_long.sh [-t SECONDS] [-c CORPUS_DIR] [-j JOBS] [-p PERCENT] [-b BUILD_DIR]
  -t SECONDS     how long the whole run lasts (default 3600)
  -c CORPUS_DIR  where the corpora, crashes and logs are kept between runs
                 (default ${XDG_CACHE_HOME:-~/.cache}/vantorra-fuzz, outside the repo)
  -j JOBS        fuzzing processes at once (default: every core, nproc)
  -p PERCENT     the packet fuzzer's share of the time (default 20; 0 skips it)
  -b BUILD_DIR   the fuzz build, configured and brought up to date first (default build-fuzz)
Run it under nice -n 19 on a shared machine.
EOF
}

repo=$(cd "$(dirname "$0")/.." && pwd)
seconds=3600
corpus_root=${XDG_CACHE_HOME:-$HOME/.cache}/vantorra-fuzz
jobs=$(nproc)
packet_percent=20
build=$repo/build-fuzz

while getopts "t:c:j:p:b:h" option; do
  case $option in
    t) seconds=$OPTARG ;;
    c) corpus_root=$OPTARG ;;
    j) jobs=$OPTARG ;;
    p) packet_percent=$OPTARG ;;
    b) build=$OPTARG ;;
    h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
whole_number() { [[ $2 =~ ^[0-9]+$ ]] || { echo "fuzz_long: $1 must be a whole number, not '$2'" >&2; exit 2; }; }
whole_number "-t" "$seconds"
whole_number "-j" "$jobs"
whole_number "-p" "$packet_percent"
[ "$seconds" -ge 1 ] || { echo "fuzz_long: -t must be 1 or more" >&2; exit 2; }
[ "$jobs" -ge 1 ] || { echo "fuzz_long: -j must be 1 or more" >&2; exit 2; }
[ "$packet_percent" -le 100 ] || { echo "fuzz_long: -p must be 0 to 100" >&2; exit 2; }
if [ $# -ne 0 ]; then usage >&2; exit 2; fi
case $(realpath -m "$corpus_root")/ in
  "$repo"/*) echo "fuzz_long: keep the corpus outside the repo, not in $corpus_root" >&2; exit 2 ;;
esac

packet_seconds=$((seconds * packet_percent / 100))
game_seconds=$((seconds - packet_seconds))

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTORRA_CORE_ONLY=ON -DVANTORRA_FUZZ=ON >/dev/null
cmake --build "$build" --target vantorra_fuzz_game vantorra_fuzz_packets_target >/dev/null

run_stamp=$(date -u +%Y%m%dT%H%M%SZ)
logs=$corpus_root/logs/$run_stamp
mkdir -p "$logs"

# fuzz NAME BINARY SECONDS SEEDS: one fuzzer on every core; its summary goes to $logs/NAME.summary.
fuzz() {
  local name=$1 binary=$2 length=$3 seeds=$4
  local corpus=$corpus_root/$name artifacts=$corpus_root/crashes/$name
  mkdir -p "$corpus" "$artifacts"
  local found_before
  found_before=$(find "$artifacts" -type f | wc -l)
  : >"$logs/$name.events"
  # Every job adds its events to the file as it ends; crashes and timeouts do not stop the run.
  # /usr/bin/time's peak is that of the largest process: the parent or one of its jobs.
  VANTORRA_FUZZ_EVENTS_FILE=$logs/$name.events /usr/bin/time -f "%M" -o "$logs/$name.peak" \
    "$binary" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$length" -max_len=1024 -artifact_prefix="$artifacts/" \
    "$corpus" "$seeds" >"$logs/$name.log" 2>&1 || true
  local last
  last=$(grep -E '^#[0-9]+: cov: ' "$logs/$name.log" | tail -1 || true)
  {
    echo "$name fuzzer, $length s on $jobs cores"
    if [ "$name" = game ]; then
      echo "  events played: $(awk '{s += $1} END {printf "%d", s}' "$logs/$name.events")"
    fi
    if [ -n "$last" ]; then
      echo "  inputs run: $(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")"
      echo "  coverage: $(sed -E 's/.* cov: ([0-9]+) ft: ([0-9]+) .*/\1 edges, \2 features/' <<<"$last")"
      echo "  oom/timeout/crash: $(sed -E 's|.*oom/timeout/crash: ([0-9/]+).*|\1|' <<<"$last")"
    else
      echo "  no progress line: see $logs/$name.log"
    fi
    echo "  inputs kept: $(find "$corpus" -type f | wc -l) in $corpus"
    echo "  new crash, timeout and leak inputs: $(($(find "$artifacts" -type f | wc -l) - found_before)) in $artifacts"
    # The last line: before it, time notes a status other than 0.
    echo "  peak memory: $(tail -n 1 "$logs/$name.peak" | awk '{printf "%d MB", $1 / 1024}')"
  } >"$logs/$name.summary"
}

[ "$game_seconds" -gt 0 ] && fuzz game "$build/tests/vantorra_fuzz_game" "$game_seconds" "$repo/tests/fuzz/corpus"
[ "$packet_seconds" -gt 0 ] &&
  fuzz packets "$build/tests/vantorra_fuzz_packets" "$packet_seconds" "$repo/tests/fuzz/packet_corpus"
cat "$logs"/*.summary
echo "logs: $logs"

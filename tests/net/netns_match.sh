#!/usr/bin/env bash
# Two runners play one scripted match across a bad network: the host and the
# guest each live in a network namespace of their own, joined by veth pairs
# through a third namespace where the UDP relay adds delay, jitter, loss,
# duplication and reordering. Passes when both exit 0 (a side whose game no
# longer agrees with the other's exits 3: the sides compare checksums every 30
# confirmed frames), both print the same confirmed frame and checksum, both
# wrote the same checksum for every frame from 0 to that one, and neither
# side's resident memory grew more than 5 MB from the first sample to the last
# (every 10 s, or every minute in runs of 10 minutes or more).
#
#   netns_match.sh SIM RELAY [--seconds S] [--delay MS] [--jitter MS] [--loss P]
#                            [--duplicate P] [--reorder P] [--seed N]
#                            [--memory-limit KB]
#
# --memory-limit 0 leaves the growth unchecked: under AddressSanitizer freed
# memory waits in its quarantine (up to 256 MB), so resident memory says
# nothing of the game's own.
#
# Needs root; where network namespaces cannot be made it says so and exits 77
# (skipped). Everything it makes is removed when it ends, on failure too.
set -euo pipefail

sim=${1:?usage: netns_match.sh SIM RELAY [options]}
relay=${2:?usage: netns_match.sh SIM RELAY [options]}
shift 2
seconds=30 delay=50 jitter=10 loss=0.02 duplicate=0.01 reorder=0.01 seed=1 memory_limit=5120
while [[ $# -gt 0 ]]; do
  [[ $# -ge 2 ]] || { echo "netns_match: $1 needs a value" >&2; exit 2; }
  case $1 in
    --seconds) seconds=$2 ;;
    --delay) delay=$2 ;;
    --jitter) jitter=$2 ;;
    --loss) loss=$2 ;;
    --duplicate) duplicate=$2 ;;
    --reorder) reorder=$2 ;;
    --seed) seed=$2 ;;
    --memory-limit) memory_limit=$2 ;;
    *) echo "netns_match: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done

# Documentation address ranges only: the host's side, the guest's side.
host_ip=192.0.2.1 relay_host_ip=192.0.2.2
guest_ip=198.51.100.1 relay_guest_ip=198.51.100.2
port=7500

tag=vt$$
host_ns=$tag-host relay_ns=$tag-relay guest_ns=$tag-guest
work=$(mktemp -d)
pids=()

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  for ns in "$host_ns" "$relay_ns" "$guest_ns"; do ip netns del "$ns" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

if [[ $(id -u) -ne 0 ]] || ! ip netns add "$host_ns" 2>"$work/why"; then
  echo "netns_match: skipped: cannot make network namespaces here (needs root and ip netns): $(cat "$work/why" 2>/dev/null)"
  exit 77
fi
ip netns add "$relay_ns"
ip netns add "$guest_ns"
for ns in "$host_ns" "$relay_ns" "$guest_ns"; do ip -n "$ns" link set lo up; done
ip link add "$tag-h" netns "$host_ns" type veth peer name "$tag-rh" netns "$relay_ns"
ip link add "$tag-g" netns "$guest_ns" type veth peer name "$tag-rg" netns "$relay_ns"
ip -n "$host_ns" addr add "$host_ip/24" dev "$tag-h"
ip -n "$relay_ns" addr add "$relay_host_ip/24" dev "$tag-rh"
ip -n "$guest_ns" addr add "$guest_ip/24" dev "$tag-g"
ip -n "$relay_ns" addr add "$relay_guest_ip/24" dev "$tag-rg"
ip -n "$host_ns" link set "$tag-h" up
ip -n "$relay_ns" link set "$tag-rh" up
ip -n "$guest_ns" link set "$tag-g" up
ip -n "$relay_ns" link set "$tag-rg" up

# The scripted players.
source "$(dirname "$0")/scripted_player.sh"
frames=$((seconds * 60))
write_script "$frames" $((seed * 2)) Player1CPUButton >"$work/host.sim"
write_script "$frames" $((seed * 2 + 1)) Player2CPUButton >"$work/guest.sim"

# Samples a side's resident memory (the runner is the child of `timeout`) until it ends.
sample_memory() {
  local side=$1 parent=$2 every=10 pid=''
  ((seconds < 600)) || every=60
  for _ in $(seq 50); do
    pid=$(pgrep -P "$parent" | head -1) && break
    sleep 0.1
  done
  [[ -n $pid ]] || return 0
  for _ in $(seq $((seconds / every + 60 / every + 2))); do
    local rss
    rss=$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$pid/status" 2>/dev/null) || break
    [[ -n $rss ]] || break
    echo "$SECONDS $rss" >>"$work/$side.memory"
    sleep "$every"
  done
}

limit=$((seconds * 2 + 60))
ip netns exec "$relay_ns" "$relay" --listen "$relay_guest_ip:$port" --host "$host_ip:$port" --delay "$delay" \
  --jitter "$jitter" --loss "$loss" --duplicate "$duplicate" --reorder "$reorder" --seed "$seed" \
  2>"$work/relay.err" &
pids+=($!)
relay_pid=$!
ip netns exec "$host_ns" timeout "$limit" "$sim" --host "$port" "$work/host.sim" --checksums "$work/host.sums" \
  >"$work/host.out" 2>"$work/host.err" &
pids+=($!)
host_pid=$!
# The host waits before the guest's first hello arrives.
sleep 0.5
ip netns exec "$guest_ns" timeout "$limit" "$sim" --join "$relay_guest_ip:$port" "$work/guest.sim" \
  --checksums "$work/guest.sums" >"$work/guest.out" 2>"$work/guest.err" &
pids+=($!)
guest_pid=$!
# The first samples once the handshake is over.
sleep 2
SECONDS=0
sample_memory host "$host_pid" &
pids+=($!)
sample_memory guest "$guest_pid" &
pids+=($!)

host_status=0 guest_status=0
wait "$host_pid" || host_status=$?
wait "$guest_pid" || guest_status=$?
kill "$relay_pid" 2>/dev/null || true
wait "$relay_pid" 2>/dev/null || true

echo "match of $seconds s ($frames frames), $delay ms +- $jitter ms each way, loss $loss, duplicate $duplicate, reorder $reorder"
for side in host guest; do
  echo "-- $side: $(cat "$work/$side.out")"
  sed "s/^/   /" "$work/$side.err"
  if [[ -s $work/$side.memory ]]; then
    read -r first_s first_kb < <(head -1 "$work/$side.memory")
    read -r last_s last_kb < <(tail -1 "$work/$side.memory")
    echo "   resident memory: $first_kb kB at $first_s s, $last_kb kB at $last_s s" \
      "($(wc -l <"$work/$side.memory") samples)"
    eval "${side}_growth=$((last_kb - first_kb))"
  fi
done
sed "s/^/   /" "$work/relay.err"

failed=0
for side in host guest; do
  status_var=${side}_status
  case ${!status_var} in
    0) ;;
    3) echo "netns_match: the $side ended with status 3, a desync: a checksum of the ones both sides" \
      "exchange every 30 confirmed frames disagreed" >&2 ;;
    *) echo "netns_match: the $side ended with status ${!status_var}" >&2 ;;
  esac
  [[ ${!status_var} -eq 0 ]] || failed=1
done
host_line=$(grep '^confirmed ' "$work/host.out" || true)
guest_line=$(grep '^confirmed ' "$work/guest.out" || true)
if [[ -z $host_line || $host_line != "$guest_line" ]]; then
  echo "netns_match: the two sides disagree: host '$host_line', guest '$guest_line'" >&2
  failed=1
elif [[ $host_line != "confirmed $((frames + input_delay)) "* ]]; then
  echo "netns_match: the confirmed frame is not the one after the script's last input: $host_line" >&2
  failed=1
fi
# Every confirmed frame's checksum, from both sides: the same lines, frames 0 to the last in turn.
"$(dirname "$0")/same_checksums.sh" "$work/host.sums" "$work/guest.sums" $((frames + input_delay)) || failed=1
for side in host guest; do
  growth_var=${side}_growth
  if [[ -z ${!growth_var:-} ]]; then
    echo "netns_match: no memory samples of the $side" >&2
    failed=1
  elif ((memory_limit > 0 && ${!growth_var} > memory_limit)); then
    echo "netns_match: the $side's resident memory grew ${!growth_var} kB, more than $memory_limit kB" >&2
    failed=1
  fi
done
exit $failed

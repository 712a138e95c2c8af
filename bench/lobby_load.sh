#!/usr/bin/env bash
# The lobby under load: 2,000 players connected at once hosting and joining
# 1,000 rooms, first against one lobby with its rooms in the process, then
# against two lobby processes sharing one Redis (hosts on one, guests on the
# other). Prints the rooms matched, the time from a guest's join to its host
# hearing "matched" (50th and 99th percentile), and each lobby's memory. Goal:
# all matched, p99 at most 50 ms, each lobby under 100 MB.
# The players are driven by CLIENTS processes (each a share of the rooms, a
# room's host and guest in the same one), since one process polling 2,000
# sockets would measure itself more than the lobby.
#   bench/lobby_load.sh [BUILD_DIR] [ROOMS] [JOINS_A_SECOND] [CLIENTS]
set -euo pipefail
build=${1:-build}
rooms=${2:-1000}
rate=${3:-1000}
clients=${4:-1}
lobby=$build/vantorra-lobby
load=$build/bench/vantorra_lobby_load
[[ -x $lobby && -x $load ]] || {
  echo "lobby_load: build vantorra-lobby and vantorra_lobby_load in $build first" >&2
  exit 2
}
# Each player is a socket on both sides; the default of 1,024 open files is too few.
ulimit -n "$(ulimit -Hn)"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
echo "load-test-secret" >"$work/secret"

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# Starts a lobby with the given extra options; sets $url and adds its pid.
start_lobby() {
  local out=$work/lobby.$RANDOM
  "$lobby" --listen 127.0.0.1:0 --turn 192.0.2.1:3478 --turn-secret-file "$work/secret" "$@" >"$out" 2>&1 &
  pids+=($!)
  lobby_pid=$!
  for _ in $(seq 100); do
    grep -q '^listening on ' "$out" && break
    sleep 0.1
  done
  url=$(sed -n 's/^listening on //p' "$out")
  [[ -n $url ]] || {
    echo "lobby_load: the lobby did not start: $(cat "$out")" >&2
    exit 1
  }
}

memory() {
  local pid
  for pid in "$@"; do
    echo "lobby $pid: $(grep -E '^Vm(RSS|HWM)' "/proc/$pid/status" | tr -s ' \t' ' ' | paste -sd, -)"
  done
}

# Runs the clients against HOST_URL GUEST_URL and reports for the lobbies LOBBY_PID...
run_clients() {
  local host_url=$1 guest_url=$2
  shift 2
  local client_pids=() i share=$((rooms / clients))
  rm -f "$work"/client.* "$work"/waits.* "$work"/ready.* "$work/go"
  for ((i = 0; i < clients; i++)); do
    "$load" --rooms "$share" --join-rate $((rate / clients)) --host-url "$host_url" --guest-url "$guest_url" \
      --waits "$work/waits.$i" --hold 3 --ready "$work/ready.$i" --go "$work/go" >"$work/client.$i" 2>&1 &
    client_pids+=($!)
  done
  # Joins start together once every client's rooms are open, and the lobbies have settled.
  for _ in $(seq 1200); do
    [[ $(find "$work" -name 'ready.*' | wc -l) == "$clients" ]] && break
    sleep 0.1
  done
  sleep 1
  touch "$work/go"
  # Every player is still connected while the lobbies' memory is read.
  for _ in $(seq 1200); do
    [[ $(cat "$work"/client.* | grep -cE '^(done|timed out):') == "$clients" ]] && break
    sleep 0.1
  done
  memory "$@"
  local failed=0
  for pid in "${client_pids[@]}"; do wait "$pid" || failed=1; done
  grep -hE '^(all|done|timed out)' "$work"/client.* | sed 's/^/  client: /'
  local matched
  matched=$(cat "$work"/waits.* | wc -l)
  echo "rooms matched: $matched of $((share * clients))"
  sort -n "$work"/waits.* | awk '{ w[NR] = $1 } END {
    p50 = w[int(NR * 0.50) > 0 ? int(NR * 0.50) : 1]; p99 = w[int(NR * 0.99) > 0 ? int(NR * 0.99) : 1]
    printf "join to host matched: p50 %.2f ms, p99 %.2f ms, worst %.2f ms\n", p50, p99, w[NR] }'
  return $failed
}

echo "== one lobby, rooms in the process: $((2 * rooms)) players, $rooms rooms, $rate joins a second, players driven by $clients process(es)"
start_lobby
run_clients "$url" "$url" "$lobby_pid"
kill "$lobby_pid"

if ! command -v redis-server >/dev/null; then
  echo "== two lobbies on one Redis: skipped, redis-server is not installed"
  exit 0
fi
echo "== two lobbies on one Redis: hosts on one, guests on the other"
redis_port=$(free_port)
redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no --dir "$work" >"$work/redis.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break
  sleep 0.1
done
start_lobby --redis "127.0.0.1:$redis_port"
first_url=$url first_pid=$lobby_pid
start_lobby --redis "127.0.0.1:$redis_port"
run_clients "$first_url" "$url" "$first_pid" "$lobby_pid"

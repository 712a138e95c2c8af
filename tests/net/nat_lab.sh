#!/usr/bin/env bash
# Two players in two homes, each behind its own NAT, find each other with ICE:
# a small internet (one namespace with a bridge on 198.51.100.0/24) holds the
# STUN/TURN server (coturn) and the lobby; each home (192.0.2.0/24, or
# 203.0.113.0/24 for the second player) sits behind a router namespace that
# NATs with nftables: "masquerade persistent" keeps one outer port for a home
# port whoever it talks to, and lets in only those it talked to (a
# port-restricted cone); "masquerade random" takes a new port for every peer
# (a symmetric NAT). A carrier-grade NAT is one more symmetric router on
# 100.64.0.0/24 between a home router and the internet.
#
#   nat_lab.sh SIM PROBE [--lobby LOBBY [--clock-behind LIBRARY]] [--seconds S] [--libnice-pacing]
#              [--only CASE...]
#
# With the probe (one side of an ICE path whose signals go through files) it
# checks which path each pair of NATs gets and how long it takes; with the
# lobby it plays scripted matches of S seconds (30 unless told) between two
# runners that found each other through a room code, and checks that both
# wrote the same checksum for every confirmed frame. Cases run side by side.
# --clock-behind preloads a library into one lobby that sets its wall clock
# an hour back, so that the relay refuses the credentials it hands out as expired.
# --libnice-pacing has the probes wait for libnice's own end of the checks, to
# compare the time to a path with it.
#
# Needs root, nftables and coturn; where namespaces cannot be made it says so
# and exits 77 (skipped). Everything it makes is removed when it ends.
set -uo pipefail

sim=${1:?usage: nat_lab.sh SIM PROBE [--lobby LOBBY [--clock-behind LIBRARY]] [--seconds S] [--only CASE...]}
probe=${2:?usage: nat_lab.sh SIM PROBE [--lobby LOBBY [--clock-behind LIBRARY]] [--seconds S] [--only CASE...]}
shift 2
lobby='' clock_behind='' seconds=30 only=() pacing=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --lobby) lobby=$2; shift 2 ;;
    --clock-behind) clock_behind=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --libnice-pacing) pacing=(--libnice-pacing); shift ;;
    --only) shift; only=("$@"); break ;;
    *) echo "nat_lab: unknown option $1" >&2; exit 2 ;;
  esac
done
here=$(cd "$(dirname "$0")" && pwd)

tag=nl$$
inet=$tag-inet
work=$(mktemp -d)
pids=()
secret=lab-secret-$$-$RANDOM
turn_ip=198.51.100.1 turn_alt_ip=198.51.100.2 lobby_ip=198.51.100.3 lobby_port=7600
redis_port=6390

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  # The cases made their namespaces in subshells: every one of this run's is found by its name.
  local ours
  ours=$(ip netns list 2>/dev/null | awk '{ print $1 }' | grep "^$tag-")
  for ns in $ours; do ip netns pids "$ns" 2>/dev/null | xargs -r kill 2>/dev/null || true; done
  for ns in $ours; do ip netns del "$ns" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

skip() {
  echo "nat_lab: skipped: $*"
  exit 77
}
[[ $(id -u) -eq 0 ]] || skip "needs root to make network namespaces"
command -v nft >/dev/null || skip "needs nftables (nft)"
command -v turnserver >/dev/null || skip "needs coturn (turnserver)"
ip netns add "$inet" 2>"$work/why" || skip "cannot make network namespaces here: $(cat "$work/why")"

# The internet: a bridge, coturn on two of its addresses (the second for finding a NAT's behaviour), the lobby.
ip -n "$inet" link set lo up
ip -n "$inet" link add br0 type bridge
ip -n "$inet" link set br0 up
for address in "$turn_ip" "$turn_alt_ip" "$lobby_ip"; do ip -n "$inet" addr add "$address/24" dev br0; done

# A router's own ports: only its inner side, loopback and what answers its own traffic come in. Without
# this a peer's early packet to the outer port makes the router's own conntrack entry, and the mapping moves.
router_rules() {
  local kind=$1 inner=$2 outer=$3
  cat <<RULES
table ip nat {
  chain postrouting {
    type nat hook postrouting priority srcnat; policy accept;
    oifname "$outer" masquerade $kind
  }
}
table inet filter {
  chain input {
    type filter hook input priority filter; policy drop;
    iif "lo" accept
    iifname "$inner" accept
    ct state established,related accept
  }
}
RULES
}

# make_router NS KIND INNER_IP/24 OUTER_IP/24 [GATEWAY]: a router namespace with its "lan" and "wan" sides.
make_router() {
  local ns=$1 kind=$2 inner=$3 outer=$4 gateway=${5:-}
  ip -n "$ns" addr add "$inner" dev lan
  ip -n "$ns" addr add "$outer" dev wan
  ip -n "$ns" link set lan up
  ip -n "$ns" link set wan up
  [[ -z $gateway ]] || ip -n "$ns" route add default via "$gateway"
  ip netns exec "$ns" sysctl -qw net.ipv4.ip_forward=1
  router_rules "$kind" lan wan | ip netns exec "$ns" nft -f - || return 1
}

# make_home CASE SIDE SUBNET KIND NUMBER [cgnat]: the player's namespace $tag-CASE-SIDE behind its
# router, whose outer address is 198.51.100.NUMBER on the internet's bridge, or behind the carrier's
# symmetric NAT on 100.64.0.0/24 that has that address.
make_home() {
  local id=$1 side=$2 subnet=$3 kind=$4 number=$5 carrier=${6:-}
  local home=$tag-$id-$side router=$tag-$id-$side-r
  ip netns add "$home" || return 1
  ip netns add "$router" || return 1
  ip -n "$home" link set lo up
  ip -n "$router" link set lo up
  ip link add in netns "$home" type veth peer name lan netns "$router"
  ip -n "$home" addr add "$subnet.10/24" dev in
  ip -n "$home" link set in up
  ip -n "$home" route add default via "$subnet.1"
  if [[ -z $carrier ]]; then
    ip link add wan netns "$router" type veth peer name "p$number" netns "$inet"
    ip -n "$inet" link set "p$number" master br0 up
    make_router "$router" "$kind" "$subnet.1/24" "198.51.100.$number/24"
  else
    local cgn=$tag-$id-$side-c
    ip netns add "$cgn" || return 1
    ip -n "$cgn" link set lo up
    ip link add wan netns "$router" type veth peer name lan netns "$cgn"
    ip link add wan netns "$cgn" type veth peer name "p$number" netns "$inet"
    ip -n "$inet" link set "p$number" master br0 up
    make_router "$router" "$kind" "$subnet.1/24" 100.64.0.2/24 100.64.0.1
    make_router "$cgn" random 100.64.0.1/24 "198.51.100.$number/24"
    ip -n "$cgn" route add "$subnet.0/24" via 100.64.0.2
  fi
}

# coturn's REST credentials: "EXPIRY:NAME" and base64(HMAC-SHA1(secret, username)).
turn_username() { echo "$(($(date +%s) + $1)):lab"; }
turn_password() { printf %s "$1" | openssl dgst -sha1 -hmac "$secret" -binary | base64; }

ip netns exec "$inet" turnserver -n --listening-ip "$turn_ip" --listening-ip "$turn_alt_ip" --relay-ip "$turn_ip" \
  --listening-port 3478 --min-port 49152 --max-port 49999 --use-auth-secret --static-auth-secret "$secret" \
  --realm vantorra.lab --no-tls --no-dtls --no-cli --no-tcp-relay \
  --denied-peer-ip=192.0.2.0-192.0.2.255 --denied-peer-ip=203.0.113.0-203.0.113.255 \
  --denied-peer-ip=100.64.0.0-100.64.0.255 --pidfile "$work/turnserver.pid" --log-file "$work/turnserver.log" \
  --simple-log >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  ip netns exec "$inet" ss -uln 2>/dev/null | grep -q "$turn_alt_ip:3478" && break
  sleep 0.1
done
ip netns exec "$inet" ss -uln | grep -q "$turn_alt_ip:3478" || {
  echo "nat_lab: coturn did not start:" >&2
  tail -5 "$work/turnserver.log" >&2
  exit 1
}

# make_homes NAME KIND1 KIND2 [cgnat]: the case's two homes; each case has two outer addresses of its own.
make_homes() {
  local name=$1 kind1=$2 kind2=$3 carrier=${4:-}
  make_home "$name" 1 192.0.2 "$kind1" $((10 + case_number * 2)) "$carrier" &&
    make_home "$name" 2 203.0.113 "$kind2" $((11 + case_number * 2)) "$carrier"
}

# probe_case NAME KIND1 KIND2 EXPECTED [cgnat] [EXPIRY]: two probes, one in each home, pass their
# signals through files; EXPECTED is "direct", "relayed" or "none" (no path, the relay refused
# credentials that expire EXPIRY seconds from now).
probe_case() {
  local name=$1 kind1=$2 kind2=$3 expected=$4 carrier=${5:-} expiry=${6:-600}
  make_homes "$name" "$kind1" "$kind2" "$carrier" || return 1
  local user password
  user=$(turn_username "$expiry")
  password=$(turn_password "$user")
  local args=(--stun "$turn_ip:3478" --turn "$turn_ip:3478" --user "$user" --password "$password" ${pacing[@]+"${pacing[@]}"})
  local out=$work/$name
  ip netns exec "$tag-$name-1" timeout 30 "$probe" --controlling --signal-out "$out.1.signal" \
    --signal-in "$out.2.signal" "${args[@]}" >"$out.1.out" 2>&1 &
  local host=$!
  ip netns exec "$tag-$name-2" timeout 30 "$probe" --controlled --signal-out "$out.2.signal" \
    --signal-in "$out.1.signal" "${args[@]}" >"$out.2.out" 2>&1 &
  local guest=$!
  wait "$host"
  local host_status=$?
  wait "$guest"
  echo "$name: host: $(tr '\n' ';' <"$out.1.out") guest: $(tr '\n' ';' <"$out.2.out")"
  if [[ $expected == none ]]; then
    grep -q '^no relay candidate' "$out.2.out" && grep -q '^no path' "$out.2.out" && return 0
  else
    grep -q "^path $expected " "$out.1.out" && grep -q "^path $expected " "$out.2.out" && [[ $host_status -eq 0 ]] &&
      return 0
  fi
  echo "nat_lab: $name: expected $expected" >&2
  return 1
}

# The lobby of a case: its own process on a port of its own, so that a case may stop it.
# start_lobby PORT [SECRET] [REDIS] [PRELOAD]: prints the lobby's pid.
start_lobby() {
  local port=$1 lobby_secret=${2:-$secret} redis=${3:-} preload=${4:-}
  local secret_file=$work/lobby-$port.secret
  printf %s "$lobby_secret" >"$secret_file"
  local args=(--listen "$lobby_ip:$port" --turn "$turn_ip:3478" --turn-secret-file "$secret_file")
  [[ -z $redis ]] || args+=(--redis "$redis")
  # A lobby built with AddressSanitizer refuses a library loaded before its runtime unless told to allow it.
  ip netns exec "$inet" env ${preload:+LD_PRELOAD=$preload VANTORRA_CLOCK_BEHIND=3600 ASAN_OPTIONS=verify_asan_link_order=0} \
    "$lobby" "${args[@]}" \
    >"$work/lobby-$port.out" 2>&1 &
  local pid=$!
  for _ in $(seq 50); do
    ip netns exec "$inet" ss -tln 2>/dev/null | grep -q "$lobby_ip:$port " && break
    sleep 0.1
  done
  echo "$pid"
}

# Each line of a runner's output with the time it came (microseconds), for the time to a path.
stamped() { while IFS= read -r line; do echo "${EPOCHREALTIME/./} $line"; done; }

# The room's code, once the host printed it (at most 10 s).
room_code() {
  for _ in $(seq 100); do
    local code
    code=$(awk '$2 == "room" { print $3; exit }' "$1" 2>/dev/null)
    [[ -n $code ]] && { echo "$code"; return 0; }
    sleep 0.1
  done
  return 1
}

# match_case NAME KIND1 KIND2 EXPECTED [cgnat] [stop-lobby|redis|refused]: two runners, one in each home,
# find each other through a room code and play a scripted match of $seconds s; EXPECTED is the path
# both must print. stop-lobby stops the lobby once both have a path; redis puts the guest on a second
# lobby sharing the first's rooms through Redis; refused gives the lobby a secret coturn does not know,
# and expired a wall clock an hour behind, so that the relay refuses the credentials, and EXPECTED
# is then "none": no path, status 4.
match_case() {
  local name=$1 kind1=$2 kind2=$3 expected=$4 carrier=${5:-} variant=${6:-}
  make_homes "$name" "$kind1" "$kind2" "$carrier" || return 1
  local port=$((lobby_port + case_number)) guest_port lobby_pid redis_pid=''
  local out=$work/$name
  if [[ $variant == redis ]]; then
    ip netns exec "$inet" redis-server --bind 127.0.0.1 --port "$redis_port" --save '' --appendonly no       >"$out.redis" 2>&1 &
    redis_pid=$!
    sleep 0.3
    lobby_pid=$(start_lobby "$port" "$secret" "127.0.0.1:$redis_port")
    guest_port=$((port + 50))
    local second
    second=$(start_lobby "$guest_port" "$secret" "127.0.0.1:$redis_port")
  elif [[ $variant == refused ]]; then
    lobby_pid=$(start_lobby "$port" "not-$secret")
    guest_port=$port
  elif [[ $variant == expired ]]; then
    lobby_pid=$(start_lobby "$port" "$secret" '' "$clock_behind")
    guest_port=$port
  else
    lobby_pid=$(start_lobby "$port")
    guest_port=$port
  fi
  source "$here/scripted_player.sh"
  local frames=$((seconds * 60))
  write_script "$frames" $((case_number * 2)) Player1CPUButton >"$out.host.sim"
  write_script "$frames" $((case_number * 2 + 1)) Player2CPUButton >"$out.guest.sim"
  local limit=$((seconds * 2 + 60))
  ip netns exec "$tag-$name-1" timeout "$limit" "$sim" --lobby "ws://$lobby_ip:$port" --host-room "$out.host.sim"     --checksums "$out.host.sums" 2>"$out.host.err" | stamped >"$out.host.out" &
  local host=$!
  local code
  code=$(room_code "$out.host.out") || { echo "nat_lab: $name: the host printed no room code" >&2; return 1; }
  local started=${EPOCHREALTIME/./}
  ip netns exec "$tag-$name-2" timeout "$limit" "$sim" --lobby "ws://$lobby_ip:$guest_port" --join-room "$code"     "$out.guest.sim" --checksums "$out.guest.sums" 2>"$out.guest.err" | stamped >"$out.guest.out" &
  local guest=$!
  if [[ $variant == stop-lobby ]]; then
    for _ in $(seq 200); do
      grep -q ' path ' "$out.host.out" && grep -q ' path ' "$out.guest.out" && break
      sleep 0.1
    done
    kill "$lobby_pid"
  fi
  local host_status=0 guest_status=0
  wait "$host" || host_status=$?
  wait "$guest" || guest_status=$?
  kill "$lobby_pid" ${second:-} $redis_pid 2>/dev/null
  local path_at
  path_at=$(awk '$2 == "path" { print $1; exit }' "$out.guest.out")
  echo "$name: host status $host_status: $(cut -d' ' -f2- "$out.host.out" | tr '\n' ';') guest status $guest_status:" \
    "$(cut -d' ' -f2- "$out.guest.out" | tr '\n' ';')" \
    "time to path $([[ -n $path_at ]] && echo "$(((path_at - started) / 1000)) ms" || echo none)"
  sed "s/^/   host: /" "$out.host.err"
  sed "s/^/   guest: /" "$out.guest.err"
  if [[ $expected == none ]]; then
    local said='gave no address'
    [[ $variant == expired ]] && said='refused its credentials: they expired'
    [[ $guest_status -eq 4 ]] && grep -q "relay at .* $said" "$out.guest.err" && return 0
    echo "nat_lab: $name: expected status 4 and the relay's refusal ('$said')" >&2
    return 1
  fi
  local failed=0
  for side in host guest; do
    local status_var=${side}_status
    [[ ${!status_var} -eq 0 ]] || { echo "nat_lab: $name: the $side ended with status ${!status_var}" >&2; failed=1; }
    grep -q " path $expected\$" "$out.$side.out" || { echo "nat_lab: $name: the $side's path is not $expected" >&2; failed=1; }
  done
  "$here/same_checksums.sh" "$out.host.sums" "$out.guest.sums" $((frames + input_delay)) || failed=1
  return $failed
}

# Refusals through the lobby: an unknown room and a lobby nobody answers on each end with status 4,
# within 5 s, and one line. The 5 s leave out the program's loading, which on a busy machine took
# seconds of its own: a command line it refuses at once (status 2) times that loading just before.
refusal_case() {
  local name=$1
  make_homes "$name" persistent persistent || return 1
  local port=$((lobby_port + case_number)) lobby_pid failed=0
  lobby_pid=$(start_lobby "$port")
  printf 'frames 60\n' >"$work/$name.sim"
  local url code status
  for attempt in "unknown room:ws://$lobby_ip:$port" "cannot reach the lobby:ws://$lobby_ip:$((port + 500))"; do
    local said=${attempt%%:ws*} url=ws${attempt#*:ws}
    local started=${EPOCHREALTIME/./} took loading
    ip netns exec "$tag-$name-2" "$sim" --lobby "$url" --join-room 000000 "$work/$name.sim" 2>/dev/null
    loading=$(((${EPOCHREALTIME/./} - started) / 1000))
    started=${EPOCHREALTIME/./}
    status=0
    ip netns exec "$tag-$name-2" timeout 20 "$sim" --lobby "$url" --join-room ZZZZZZ "$work/$name.sim" \
      >"$work/$name.out" 2>"$work/$name.err" || status=$?
    took=$(((${EPOCHREALTIME/./} - started) / 1000))
    echo "$name: $url: status $status after $took ms (loading the program took $loading ms): $(head -1 "$work/$name.err")"
    # One line says why; the session's counters follow, as after every match.
    [[ $status -eq 4 && $((took - loading)) -le 5000 && $(grep -vc '^online: ' "$work/$name.err") -eq 1 ]] &&
      grep -q "$said" "$work/$name.err" || { echo "nat_lab: $name: expected status 4 saying '$said'" >&2; failed=1; }
  done
  kill "$lobby_pid"
  return $failed
}

wanted() { [[ ${#only[@]} -eq 0 || " ${only[*]} " == *" $1 "* ]]; }

cases=()
case_number=0
run() {
  local name=$1
  shift
  case_number=$((case_number + 1))
  wanted "$name" || return 0
  "$@" >"$work/$name.report" 2>&1 &
  cases+=("$name:$!")
}

run probe-cone probe_case probe-cone persistent persistent direct
run probe-symmetric probe_case probe-symmetric random random relayed
run probe-carrier probe_case probe-carrier persistent persistent relayed cgnat
run probe-expired probe_case probe-expired random random none '' -60
if [[ -n $lobby ]]; then
  run cone match_case cone persistent persistent direct
  run symmetric match_case symmetric random random relayed
  run carrier match_case carrier persistent persistent relayed cgnat
  run lobby-stopped match_case lobby-stopped persistent persistent direct '' stop-lobby
  run relay-refused match_case relay-refused random random none '' refused
  [[ -z $clock_behind ]] || run relay-expired match_case relay-expired random random none '' expired
  run refusals refusal_case refusals
  command -v redis-server >/dev/null && run two-lobbies match_case two-lobbies persistent persistent direct '' redis
fi

failed=0
for entry in "${cases[@]}"; do
  name=${entry%%:*} pid=${entry#*:}
  wait "$pid" || { failed=1; echo "FAILED $name"; }
  cat "$work/$name.report"
done
exit $failed

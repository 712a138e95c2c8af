#!/usr/bin/env bash
# The host behind a home router asks it to forward its port. Three network
# namespaces: "home" where the host plays, "router" with NAT (nftables
# masquerade) and a real UPnP router daemon (miniupnpd), and "internet" where
# the guest plays. Shows, in turn:
#   - without the mapping the guest cannot reach the host;
#   - another program's mapping of the port is left alone, and the host says so;
#   - a host that crashes leaves its mapping, and the next one replaces it
#     rather than adding a second, and removes a permanent mapping that an
#     earlier run wrote down and left;
#   - with the mapping a scripted match plays to its end with the same
#     confirmed frame and checksum on both sides, and once the host has quit
#     the router forwards nothing;
#   - a host stopped by SIGTERM gives the port back too;
#   - with the daemon stopped the host says no router answered and still plays
#     a guest on the local network.
#
#   netns_port_mapping.sh SIM [--seconds S]
#
# Needs root, ip netns, nft, miniupnpd and upnpc; where any is missing it says
# so and exits 77 (skipped). Everything it makes is removed when it ends, on
# failure too.
set -euo pipefail

sim=${1:?usage: netns_port_mapping.sh SIM [--seconds S]}
shift
seconds=3
while [[ $# -gt 0 ]]; do
  [[ $# -ge 2 ]] || { echo "netns_port_mapping: $1 needs a value" >&2; exit 2; }
  case $1 in
    --seconds) seconds=$2 ;;
    *) echo "netns_port_mapping: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done

# The home network takes a private range, as at home. The router daemon refuses
# a reserved address on its outer link, so the router and the guest take
# ordinary ones: the namespaces have no route out, nothing leaves this machine.
home_ip=192.168.77.2 router_home_ip=192.168.77.1
router_ip=100.1.2.1 guest_ip=100.1.2.2
port=7500 router_http_port=5555

tag=vp$$
home_ns=$tag-home router_ns=$tag-router internet_ns=$tag-net
work=$(mktemp -d)
# The runner's data folder, where it writes down the permanent mappings it has not given back.
export XDG_DATA_HOME=$work/data
lease_file=$XDG_DATA_HOME/vantorra-sim/router-leases
pids=()
daemon_pid=

cleanup() {
  for pid in "${pids[@]}" $daemon_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}" $daemon_pid; do wait "$pid" 2>/dev/null || true; done
  for ns in "$home_ns" "$router_ns" "$internet_ns"; do ip netns del "$ns" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

skip() {
  echo "netns_port_mapping: skipped: $*"
  exit 77
}
for tool in nft miniupnpd upnpc; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (tools/setup.sh installs it)"
done
if [[ $(id -u) -ne 0 ]] || ! ip netns add "$home_ns" 2>"$work/why"; then
  skip "cannot make network namespaces here (needs root and ip netns): $(cat "$work/why" 2>/dev/null)"
fi
ip netns add "$router_ns"
ip netns add "$internet_ns"
for ns in "$home_ns" "$router_ns" "$internet_ns"; do ip -n "$ns" link set lo up; done
ip link add "$tag-h" netns "$home_ns" type veth peer name "$tag-rh" netns "$router_ns"
ip link add "$tag-i" netns "$internet_ns" type veth peer name "$tag-ri" netns "$router_ns"
ip -n "$home_ns" addr add "$home_ip/24" dev "$tag-h"
ip -n "$router_ns" addr add "$router_home_ip/24" dev "$tag-rh"
ip -n "$router_ns" addr add "$router_ip/24" dev "$tag-ri"
ip -n "$internet_ns" addr add "$guest_ip/24" dev "$tag-i"
ip -n "$home_ns" link set "$tag-h" up
ip -n "$router_ns" link set "$tag-rh" up
ip -n "$router_ns" link set "$tag-ri" up
ip -n "$internet_ns" link set "$tag-i" up
ip -n "$home_ns" route add default via "$router_home_ip"
ip netns exec "$router_ns" sysctl -q net.ipv4.ip_forward=1

# The router forwards what home sends out, and what comes back; from outside
# only what the daemon's chains let in. The outer link hides home's addresses.
ip netns exec "$router_ns" nft -f - <<EOF_NFT
table inet filter {
  chain forward {
    type filter hook forward priority 0; policy drop;
    ct state established,related accept
    iifname "$tag-rh" accept
    jump miniupnpd
  }
  chain miniupnpd {
  }
  chain prerouting {
    type nat hook prerouting priority dstnat;
    jump prerouting_miniupnpd
  }
  chain postrouting {
    type nat hook postrouting priority srcnat;
    jump postrouting_miniupnpd
  }
  chain prerouting_miniupnpd {
  }
  chain postrouting_miniupnpd {
  }
}
table ip nat {
  chain postrouting {
    type nat hook postrouting priority srcnat;
    oifname "$tag-ri" masquerade
  }
}
EOF_NFT

cat >"$work/miniupnpd.conf" <<EOF_CONF
ext_ifname=$tag-ri
listening_ip=$tag-rh
port=$router_http_port
enable_upnp=yes
enable_natpmp=yes
secure_mode=yes
uuid=9b6f3c1e-5d2a-4e8b-9f10-7a3c2e1d0b4f
allow 1024-65535 192.168.77.0/24 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
EOF_CONF

start_daemon() {
  ip netns exec "$router_ns" miniupnpd -d -f "$work/miniupnpd.conf" -P "$work/miniupnpd.pid" \
    >>"$work/miniupnpd.log" 2>&1 &
  daemon_pid=$!
  # It answers once its description can be read.
  for _ in $(seq 50); do
    router_table >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "netns_port_mapping: the router daemon did not start:" >&2
  tail -5 "$work/miniupnpd.log" >&2
  exit 1
}
stop_daemon() {
  kill "$daemon_pid"
  wait "$daemon_pid" 2>/dev/null || true
  daemon_pid=
}
# The router's table of forwarded ports, one line each, read from home.
router_table() {
  ip netns exec "$home_ns" upnpc -u "http://$router_home_ip:$router_http_port/rootDesc.xml" -l >"$work/upnpc.out" ||
    return 1
  grep -E '^ *[0-9]+ (UDP|TCP) ' "$work/upnpc.out" || true
}
# upnpc_home ARGS...: the router's client, asking from home.
upnpc_home() {
  ip netns exec "$home_ns" upnpc -u "http://$router_home_ip:$router_http_port/rootDesc.xml" "$@" >>"$work/upnpc.log" 2>&1
}
# The daemon's own rules for them: what its chains hold.
router_rules() {
  ip netns exec "$router_ns" nft list chain inet filter prerouting_miniupnpd | grep -c 'dnat' || true
}

source "$(dirname "$0")/scripted_player.sh"
frames=$((seconds * 60))
write_script "$frames" 11 Player1CPUButton >"$work/host.sim"
write_script "$frames" 12 Player2CPUButton >"$work/guest.sim"
limit=$((seconds * 2 + 30))

failed=0
fail() {
  echo "netns_port_mapping: $*" >&2
  failed=1
}

# start_host NAME [OPTIONS...]: the host in the home namespace, until it said what the router did.
start_host() {
  local name=$1
  shift
  ip netns exec "$home_ns" timeout "$limit" "$sim" --host "$port" "$work/host.sim" "$@" >"$work/$name.out" \
    2>"$work/$name.err" &
  host_pid=$!
  pids+=("$host_pid")
  for _ in $(seq 100); do
    grep -qE '^(Your router|No router|Port mapping)' "$work/$name.out" && return 0
    sleep 0.1
  done
  fail "$name: the host never said what the router did: $(cat "$work/$name.out" "$work/$name.err")"
}
# join NAMESPACE ADDRESS NAME: a guest joins, and its status is kept in guest_status.
join() {
  guest_status=0
  ip netns exec "$1" timeout "$limit" "$sim" --join "$2:$port" "$work/guest.sim" >"$work/$3.out" 2>"$work/$3.err" ||
    guest_status=$?
}
wait_host() {
  host_status=0
  wait "$host_pid" || host_status=$?
}
said() { grep -h "^$2" "$work/$1.out" || true; }
# The match played to its end on both sides: both exit 0 with the same confirmed frame and checksum.
expect_match() {
  local host=$1 guest=$2
  local host_line guest_line
  host_line=$(grep '^confirmed ' "$work/$host.out" || true)
  guest_line=$(grep '^confirmed ' "$work/$guest.out" || true)
  echo "   $host: status $host_status, $host_line; $guest: status $guest_status, $guest_line"
  [[ $host_status -eq 0 && $guest_status -eq 0 ]] ||
    fail "$host/$guest: statuses $host_status and $guest_status: $(cat "$work/$host.err" "$work/$guest.err")"
  [[ -n $host_line && $host_line == "$guest_line" ]] || fail "$host/$guest: the two sides disagree"
  [[ $host_line == "confirmed $((frames + input_delay)) "* ]] || fail "$host: not the script's last frame: $host_line"
}
expect_table() {
  local what=$1 want=$2 table
  table=$(router_table)
  local count
  count=$(grep -c . <<<"$table" || true)
  echo "   router after $what: $count mapping(s), $(router_rules) rule(s) ${table:+: $table}"
  [[ $count -eq $want && $(router_rules) -eq $want ]] || fail "after $what the router holds $count mapping(s), not $want"
}

start_daemon
echo "-- without the mapping the guest cannot reach the host"
start_host off --no-port-mapping
echo "   host: $(said off 'Port mapping')"
[[ -n $(said off 'Port mapping is off') ]] || fail "off: the host did not say the mapping is off"
expect_table "a host that asked for nothing" 0
join "$internet_ns" "$router_ip" unreachable
echo "   guest: status $guest_status, $(cat "$work/unreachable.err" | head -1)"
[[ $guest_status -eq 4 ]] || fail "the guest reached a host without a mapping (status $guest_status)"
grep -qE 'nothing answers on|no answer from' "$work/unreachable.err" || fail "the guest did not say it found nobody"
kill "$host_pid"
wait "$host_pid" 2>/dev/null || true

echo "-- another program's mapping of the port is left alone"
upnpc_home -e OtherApp -a "$home_ip" "$port" "$port" UDP 0 || fail "upnpc could not map the port for another program"
start_host other
echo "   host: $(said other 'Your router')"
[[ -n $(said other "Your router did not forward port $port (it forwards the port to $home_ip:$port for \"OtherApp\" already)") ]] ||
  fail "other: the host did not say another program holds the port: $(cat "$work/other.out")"
kill "$host_pid"
wait "$host_pid" 2>/dev/null || true
expect_table "a host that found the port taken" 1
grep -q OtherApp <<<"$(router_table)" || fail "the other program's mapping is gone"
upnpc_home -d "$port" UDP || fail "upnpc could not remove the other program's mapping"

echo "-- a host that crashes leaves its mapping; the next host replaces it"
start_host crashed
echo "   host: $(said crashed 'Your router')"
[[ -n $(said crashed "Your router forwarded port $port: give the other player $router_ip:$port") ]] ||
  fail "crashed: the host did not say its router forwarded the port: $(cat "$work/crashed.out")"
# The runner is the child of timeout: it dies at once, with no chance to give anything back.
pkill -KILL -P "$host_pid"
wait "$host_pid" 2>/dev/null || true
expect_table "a host killed outright" 1

echo "-- with the mapping a guest outside plays a match"
# A permanent mapping an earlier run made and wrote down, and never gave back: this host removes it.
upnpc_home -e Vantorra -a "$home_ip" $((port + 1)) $((port + 1)) UDP 0 || fail "upnpc could not map a second port"
mkdir -p "$(dirname "$lease_file")"
echo "$((port + 1)) $home_ip" >"$lease_file"
expect_table "a permanent mapping left" 2
start_host mapped
echo "   host: $(said mapped 'Your router')"
[[ -n $(said mapped "Your router forwarded port $port: give the other player $router_ip:$port") ]] ||
  fail "mapped: the host did not say its router forwarded the port: $(cat "$work/mapped.out")"
expect_table "the next host asked" 1
router_table | grep -qE "^ *[0-9]+ UDP +$port->" || fail "the host's own port is not the one left forwarded: $(router_table)"
[[ ! -s $lease_file ]] || fail "the lease file still holds: $(cat "$lease_file")"
join "$internet_ns" "$router_ip" outside
wait_host
expect_match mapped outside
expect_table "the host quit" 0

echo "-- a host stopped by SIGTERM gives the port back"
start_host stopped
expect_table "the host asked" 1
kill -TERM "$host_pid"
wait_host
echo "   host: status $host_status, $(grep -h 'stopped' "$work/stopped.err" || true)"
[[ $host_status -eq 5 ]] || fail "stopped: the host ended with status $host_status, not 5"
expect_table "SIGTERM" 0

echo "-- with the daemon stopped the host still plays on the local network"
stop_daemon
start_host alone
echo "   host: $(said alone 'No router')"
[[ -n $(said alone "No router answered: this works on your local network, or forward UDP port $port yourself") ]] ||
  fail "alone: the host did not say that no router answered: $(cat "$work/alone.out")"
join "$home_ns" "$home_ip" local
wait_host
expect_match alone local

if [[ $failed -ne 0 ]]; then
  echo "-- the router daemon's log:"
  tail -20 "$work/miniupnpd.log"
fi
exit $failed

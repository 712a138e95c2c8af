#!/usr/bin/env bash
# Installs with apt-get what this machine lacks of the named groups:
#   tools/setup.sh game   what building and running the game needs (./run.sh)
#   tools/setup.sh test   that, and what the tests, benchmarks and fuzzer need (./test.sh)
# No group names the test group.
set -euo pipefail

# The compiler and build tools, Qt 6 Widgets with its moc and rcc, SDL2 for the
# controllers, Xlib for the keyboard's repeat, miniupnpc for asking the home
# router to forward the host's port, libsodium (found by pkg-config) for
# sealing a match's packets, libnice and Qt WebSockets for finding the other
# player through the lobby, and the font the labels measure. The lobby
# server: Qt WebSockets, hiredis for rooms shared in Redis, and libsodium for
# its codes' and keys' random source.
game=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libsdl2-dev libx11-dev libminiupnpc-dev libsodium-dev
  qt6-websockets-dev libhiredis-dev libnice-dev
  fonts-liberation
)
# GoogleTest and Google Benchmark, clang for the fuzzer, the formatter, a real X
# server with a window manager and the tools that drive and watch it, the
# desktop files' validators, the Debian packager, the network namespaces, and a
# home router's UPnP daemon with its client.
test=(
  clang-format
  clang libclang-rt-14-dev
  googletest libgtest-dev libbenchmark-dev
  fonts-dejavu-core xvfb xdotool imagemagick x11-utils
  desktop-file-utils appstream dpkg-dev
  openbox
  iproute2 nftables
  # The NAT lab's STUN and TURN server.
  coturn
  # The port-mapping test's router: a UPnP daemon the test starts itself, and a client to read its table.
  miniupnpd miniupnpc
  # The lobby's tests: a Redis that two lobby processes share (each test starts its own on a free port), and
  # openssl to make a certificate for the wss:// test.
  redis-server openssl
)

packages=()
for group in "${@:-test}"; do
  case $group in
    game) packages+=("${game[@]}") ;;
    test) packages+=("${game[@]}" "${test[@]}") ;;
    *)
      echo "setup: unknown group '$group' (game or test)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  sudo=sudo
else
  sudo=
fi
export DEBIAN_FRONTEND=noninteractive
# The router daemon is installed for the tests, never started as a service.
if [[ " ${missing[*]} " == *" miniupnpd "* ]]; then
  echo "miniupnpd miniupnpd/start_daemon boolean false" | $sudo debconf-set-selections
fi
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

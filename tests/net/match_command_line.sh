#!/usr/bin/env bash
# The runner's match command line refuses what it cannot use, with status 2 and
# one line saying why, before anything goes on the network (no router is asked,
# so nothing is said of one): a table of cases.
#   match_command_line.sh VANTORRA_SIM
set -uo pipefail
sim=${1:?usage: match_command_line.sh VANTORRA_SIM}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "frames 1" >"$work/player.sim"
mkdir "$work/folder"

failures=0
# arguments after the command (SCRIPT is the script above, DIR the scratch folder) | words the message must hold
while IFS='|' read -r arguments words; do
  arguments=${arguments//SCRIPT/$work/player.sim}
  arguments=${arguments//DIR/$work}
  words=${words//DIR/$work}
  # shellcheck disable=SC2086 # the arguments are words
  message=$(timeout 10 "$sim" $arguments 2>&1)
  status=$?
  if [[ $status != 2 || $message != *"$words"* || $message =~ (Your router|No router|Port mapping is) ]]; then
    echo "FAIL '$arguments': status $status, '$message' (expected 2 and '$words')"
    failures=$((failures + 1))
  else
    echo "ok   '$arguments': $(head -1 <<<"$message")"
  fi
done <<'CASES'
--host 7500|--host takes PORT and SCRIPT
--host 7500 SCRIPT --checksums|--checksums takes one file name
--join 192.0.2.1 SCRIPT --checksums DIR/sums DIR/more|--checksums takes one file name
--join 192.0.2.1 SCRIPT --checksum DIR/sums|unknown option: --checksum
--host 7500 SCRIPT --checksums DIR/missing/sums|cannot write the checksums to DIR/missing/sums: No such file or directory
--host 7500 SCRIPT --checksums DIR/folder|cannot write the checksums to DIR/folder: Is a directory
--host 7500 DIR/missing.sim --checksums DIR/sums|DIR/missing.sim
--host 7500 --no-port-mapping DIR/missing.sim|DIR/missing.sim
--host 0 SCRIPT --no-port-mapping|--host takes a port from 1 to 65535: 0
--host 7500 SCRIPT --no-port-mapping --no-port-mapping|unknown option: --no-port-mapping
--join 192.0.2.1:7500 SCRIPT --no-port-mapping|--no-port-mapping goes with --host
--no-port-mapping --host 7500 SCRIPT|usage:
--host 7500 SCRIPT --record|--record takes one file name
--join 192.0.2.1 SCRIPT --record DIR/a.sim --record DIR/b.sim|--record takes one file name, once
--join 192.0.2.1 SCRIPT --record DIR/a.sim DIR/b.sim|--record takes one file name, once
--host 7500 SCRIPT --checksums DIR/sums --record DIR/missing/match.sim|cannot write the recording to DIR/missing/match.sim: No such file or directory
--host 7500 SCRIPT --record DIR/folder --no-port-mapping|cannot write the recording to DIR/folder: Is a directory
--lobby 198.51.100.1:7600 --host-room SCRIPT|--lobby takes ws://HOST:PORT
--lobby ws://198.51.100.1:7600 --host SCRIPT|--lobby goes with --host-room SCRIPT or --join-room CODE SCRIPT
--lobby ws://198.51.100.1:7600 --join-room ABCDE0 SCRIPT|--join-room takes a room code of 6 letters and digits: ABCDE0
--lobby ws://198.51.100.1:7600 --join-room ABCDEF|--join-room needs a SCRIPT
--lobby ws://198.51.100.1:7600 --join-room ABCDEF SCRIPT --record|--record takes one file name
--lobby ws://198.51.100.1:7600 --host-room SCRIPT --port-mapping|unknown option: --port-mapping
--lobby ws://198.51.100.1:7600 --host-room SCRIPT --checksums DIR/folder|cannot write the checksums to DIR/folder: Is a directory
CASES
[[ ! -e $work/sums ]] || {
  echo "FAIL a refused command line wrote $work/sums"
  failures=$((failures + 1))
}
exit $((failures > 0))

#!/usr/bin/env bash
# The lobby's command line refuses what it cannot use with status 2 and a line
# saying why, before it listens: a table of cases.
#   command_line.sh VANTORRA_LOBBY
set -uo pipefail
lobby=${1:?usage: command_line.sh VANTORRA_LOBBY}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "a-secret" >"$work/secret"
: >"$work/empty"

failures=0
# arguments (DIR is the scratch folder) | words the message must hold
while IFS='|' read -r arguments words; do
  arguments=${arguments//DIR/$work}
  # shellcheck disable=SC2086 # the arguments are words
  message=$(timeout 10 "$lobby" $arguments 2>&1)
  status=$?
  if [[ $status != 2 || $message != *"$words"* || $message == *listening* ]]; then
    echo "FAIL '$arguments': status $status, '$message' (expected 2 and '$words')"
    failures=$((failures + 1))
  else
    echo "ok   '$arguments': $(head -1 <<<"$message")"
  fi
done <<'CASES'
|--listen ADDR:PORT is needed
--listen 127.0.0.1|--listen takes HOST:PORT
--listen lobby.example.org:7600 --turn 192.0.2.1:3478 --turn-secret-file DIR/secret|--listen takes an IP address
--listen 127.0.0.1:0 --turn 192.0.2.1:3478|--turn-secret-file FILE is needed
--listen 127.0.0.1:0 --turn 192.0.2.1:3478 --turn-secret-file DIR/missing|cannot read the TURN secret file
--listen 127.0.0.1:0 --turn 192.0.2.1:3478 --turn-secret-file DIR/empty|is empty
--listen 127.0.0.1:0 --turn 192.0.2.1:3478 --turn-secret-file DIR/secret --cert DIR/secret|--cert and --key go together
--listen 127.0.0.1:0 --turn 192.0.2.1:3478 --turn-secret-file DIR/secret --cert DIR/secret --key DIR/secret|not PEM
--listen 127.0.0.1:0 --turn 192.0.2.1:3478 --turn-secret-file DIR/secret --port 5|unknown option '--port'
CASES
[[ $failures == 0 ]]

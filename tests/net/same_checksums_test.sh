#!/usr/bin/env bash
# The comparison of the two sides' checksum files, on a table of cases: each
# names how the guest's file differs from a good one and what must be said.
set -uo pipefail
check=$(dirname "$0")/same_checksums.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for f in 0 1 2 3 4; do printf '%d %016x\n' "$f" $((f * 7919 + 12345)); done >"$work/good"

failures=0
# case name | how the guest's file is made from the good one | status | words the message must hold
while IFS='|' read -r name make status words; do
  sed "$make" "$work/good" >"$work/guest"
  message=$("$check" "$work/good" "$work/guest" 4 2>&1)
  got=$?
  if [[ $got != "$status" || $message != *"$words"* ]]; then
    echo "FAIL $name: status $got, message '$message' (expected $status and '$words')"
    failures=$((failures + 1))
  else
    echo "ok   $name: $message"
  fi
done <<'CASES'
the same|s/x/x/|0|equal at every one of the 5 confirmed frames
one checksum differs|3s/ .*/ 00000000deadbeef/|1|disagree first at frame 2: the host's checksum 0000000000006e17, the guest's 00000000deadbeef
a frame missing|3d|1|line 3 is not frame 2
a frame twice|3p|1|line 4 is not frame 3
the last frame missing|$d|1|4 lines, not the 5 of frames 0 to 4
one frame too many|$s/$/\n5 0000000000000000/|1|6 lines, not the 5 of frames 0 to 4
a checksum no longer kept|4s/ .*/ no-longer-kept/|1|line 4 is not frame 3 and its checksum: 3 no-longer-kept
a short checksum|2s/ 0*/ /|1|line 2 is not frame 1 and its checksum
CASES
message=$("$check" "$work/good" "$work/none" 4 2>&1)
if [[ $? != 1 || $message != *"guest's checksums ($work/none): cannot be read"* ]]; then
  echo "FAIL a missing file: '$message'"
  failures=$((failures + 1))
fi
exit $((failures > 0))

#!/usr/bin/env bash
# Compares the checksum files the two sides of a match wrote ("FRAME HEX", one
# a line): each must hold frames 0 to LAST in turn, each with a checksum of 16
# hexadecimal digits, and the two must be the same. Says what is wrong first
# and exits 1; exits 0 when they agree.
#
#   same_checksums.sh HOST_FILE GUEST_FILE LAST
set -uo pipefail
[[ $# -eq 3 && $3 =~ ^[0-9]+$ ]] || {
  echo "usage: same_checksums.sh HOST_FILE GUEST_FILE LAST" >&2
  exit 2
}
last=$3
# The first line out of turn or without a checksum, or the count of lines when too few or too many.
fault() {
  [[ -r $1 ]] || {
    echo "cannot be read"
    return
  }
  awk -v last="$last" '
    $0 !~ /^[0-9]+ [0-9a-f]+$/ || $1 != NR - 1 || length($2) != 16 { print "line " NR " is not frame " NR - 1 " and its checksum: " $0; bad = 1; exit }
    END { if (!bad && NR != last + 1) print NR " lines, not the " last + 1 " of frames 0 to " last }' "$1"
}
status=0
for side in host guest; do
  file=$1
  [[ $side == guest ]] && file=$2
  why=$(fault "$file")
  [[ -z $why ]] || {
    echo "the $side's checksums ($file): $why" >&2
    status=1
  }
done
[[ $status -eq 0 ]] || exit 1
if ! cmp -s "$1" "$2"; then
  read -r frame here there < <(paste -d' ' "$1" "$2" | awk '$2 != $4 { print $1, $2, $4; exit }')
  echo "the sides disagree first at frame $frame: the host's checksum $here, the guest's $there" >&2
  exit 1
fi
echo "checksums equal at every one of the $((last + 1)) confirmed frames"

#!/usr/bin/env bash
# The game's command line without any display: --help and --version print and
# end with status 0, a wrong option ends with status 2 and says why, and
# nothing opens a window. Usage: command_line.sh VANTORRA
game=$1
set -uo pipefail
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
out=$(mktemp) err=$(mktemp)
bad=$(mktemp)
trap 'rm -f "$out" "$err" "$bad"' EXIT
failures=0

# expect STATUS STREAM TEXT ARGUMENTS...: the status, and TEXT in stdout or stderr.
expect() {
  local status=$1 stream=$2 text=$3
  shift 3
  timeout 10 "$game" "$@" >"$out" 2>"$err"
  local got=$?
  local file=$out
  [ "$stream" = stderr ] && file=$err
  if [ "$got" != "$status" ] || ! grep -qF -- "$text" "$file"; then
    echo "FAIL: vantorra $*: status $got (want $status), stdout '$(cat "$out")', stderr '$(cat "$err")'" >&2
    failures=$((failures + 1))
  else
    echo "ok: vantorra $*: status $got, $stream has '$text'"
  fi
}

expect 0 stdout 'Usage: vantorra [options]' --help
expect 0 stdout '--scale <N>' --help
expect 0 stdout 'vantorra 0.' --version
expect 2 stderr "Unknown option 'no-such-option'" --no-such-option
expect 2 stderr "--scale takes a whole number from 1 to 4, not '9'" --scale 9
expect 2 stderr "unexpected argument 'extra'" extra
expect 2 stderr "--replay" --replay
# A malformed recording is refused before the display is needed.
printf 'frames 2\nkeydown 39\njump 5\n' >"$bad"
expect 2 stderr "line 3: unknown command: jump" --replay "$bad"
expect 2 stderr "line 0: cannot read" --replay "$bad.none"
[ "$failures" = 0 ] || exit 1

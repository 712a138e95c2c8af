#!/usr/bin/env bash
# Lower folders never include higher ones: each folder may include only the
# folders listed for it. The window shell and the headless runner are the only
# doors into the game, and neither includes the other. Every folder with C++
# in it must be listed, so a new one is given its place before it builds.
# Prints every include that breaks a rule.
set -euo pipefail
cd "$(dirname "$0")/../.."

core="catalogue stage fight control moves cpu title"
declare -A allowed=(
  # The runner's language knows no game: the game reads values in its words.
  [script]="script"
  # Every move, pose and key named once: the lowest folder of the game.
  [catalogue]="catalogue"
  [stage]="catalogue stage"
  [fight]="catalogue stage fight"
  [control]="catalogue stage fight control"
  [moves]="catalogue stage fight moves"
  [cpu]="catalogue stage fight control cpu"
  [title]="catalogue stage title"
  [game]="$core game script"
  # A recording's frames: read, written and handed to the game one way for every door.
  [tape]="$core game script tape"
  # A recording held for study: seeks, steps and knows the round's markers.
  [playback]="$core game script tape playback"
  # Online play: the session and its packets, no window and no socket.
  [online]="$core game script tape online"
  # Online play's transport: datagrams to and from the other machine, knowing no session.
  [net]="net"
  # The host's port forwarded by the home router: knows no game.
  [portmap]="portmap"
  # The lobby: a rendezvous server of its own, knowing no game.
  [lobby]="lobby"
  # What a match is, for both doors: the transport, the session, the port, the recording, how it ended. No window.
  [match]="$core game script tape online net portmap match"
  # The training room: the dummy, save states and frame data, for both doors.
  [training]="$core game script training"
  # The doors.
  [sim]="$core game script tape online net portmap match training sim"
  [shell]="$core game script tape playback online net portmap match training shell"
  # The artwork generator draws the game's poses; it opens no door.
  [tools]="$core game script tools"
  # Tests and benchmarks reach everything, both doors included.
  [tests]="$core game script tape playback online net portmap match training sim shell tools lobby tests"
  [bench]="$core game script tape playback online net portmap match training sim shell lobby bench"
)

status=0
complain() {
  echo "layering: $*" >&2
  status=1
}

# Every folder holding C++ sources has a rule.
while read -r folder; do
  [[ -n "${allowed[$folder]+listed}" ]] || complain "$folder/ holds C++ but has no rule in $0"
done < <(find . -mindepth 2 \( -path './build*' -o -path './.*' \) -prune -o \( -name '*.h' -o -name '*.cpp' \) -print |
  cut -d/ -f2 | sort -u)

# Every include of a folder of this project, quoted or in angle brackets; a
# quoted one that names no folder of ours (../sim/runner.h) breaks the rules too.
quoted='^([^:]+):[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"/]+)/'
angled='^([^:]+):[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>/]+)/'
while IFS= read -r hit; do
  if [[ "$hit" =~ $quoted ]]; then
    file=${BASH_REMATCH[1]} target=${BASH_REMATCH[2]}
  elif [[ "$hit" =~ $angled ]] && [[ -n "${allowed[${BASH_REMATCH[2]}]+ours}" ]]; then
    file=${BASH_REMATCH[1]} target=${BASH_REMATCH[2]}
  else
    continue
  fi
  folder=${file%%/*}
  [[ " ${allowed[$folder]} " == *" $target "* ]] || complain "$file includes $target/, which $folder/ may not use"
done < <(for folder in "${!allowed[@]}"; do
  [[ -d "$folder" ]] && grep -rnE '^[[:space:]]*#[[:space:]]*include' "$folder" --include='*.h' --include='*.cpp'
done || true)
exit $status

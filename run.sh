#!/usr/bin/env bash
# Sets up, builds and starts the game.
set -euo pipefail
cd "$(dirname "$0")"

./tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
if [ ! -x build/shell/vantorra ]; then
  echo "run.sh: the game window is not built yet; try ./build/vantorra-sim to play scripts headless." >&2
  exit 0
fi
exec ./build/shell/vantorra

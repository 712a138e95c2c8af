#!/usr/bin/env bash
# Configures and builds the game alone, without the tests, benchmarks and test
# tools, into DIR (default build-game): what ./run.sh starts, and what
# ./test.sh builds once more to keep it building.
#
# A player's first start waits for this build, so it is made for that: each
# library's sources are compiled together as one unit (a unity build), which
# parses the Qt and the game's headers once a library instead of once a file,
# and at -O2, where the game runs as smoothly as at -O3 for less compiling.
# Usage: tools/build_game.sh [DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-game}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTORRA_TESTS=OFF -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" >/dev/null
cmake --build "$dir" --target vantorra

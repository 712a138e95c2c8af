#!/usr/bin/env bash
# Sets up, builds and starts the game.
set -euo pipefail
cd "$(dirname "$0")"

# Only what the game needs: ./test.sh installs and builds the tests, benchmarks and tools.
./tools/setup.sh game
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTORRA_TESTS=OFF >/dev/null
cmake --build build --target vantorra
exec ./build/shell/vantorra

#!/usr/bin/env bash
# Sets up, builds and starts the game.
set -euo pipefail
cd "$(dirname "$0")"

./tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# Only the game itself: ./test.sh builds the tests, benchmarks and tools.
cmake --build build --target vantorra
exec ./build/shell/vantorra

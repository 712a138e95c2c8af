#!/usr/bin/env bash
# Sets up, builds and starts the game.
set -euo pipefail
cd "$(dirname "$0")"

# Only what the game needs: ./test.sh installs and builds the tests, benchmarks and tools.
./tools/setup.sh game
./tools/build_game.sh build-game
exec ./build-game/shell/vantorra "$@"

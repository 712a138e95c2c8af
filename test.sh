#!/usr/bin/env bash
# Sets up, builds and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

./tools/setup.sh test

echo "== formatting"
sources=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h' | grep -v '^./build')
if ! clang-format --dry-run --Werror $sources; then
  echo "test.sh: clang-format would reformat the files above (run: clang-format -i <file>)" >&2
  exit 1
fi

echo "== release build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTORRA_TESTS=ON >/dev/null
cmake --build build
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2)

echo "== the game alone, as ./run.sh builds it"
./tools/build_game.sh build-game

echo "== core under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTORRA_CORE_ONLY=ON -DVANTORRA_SANITIZE=ON \
  -DVANTORRA_TESTS=ON >/dev/null
cmake --build build-sanitize
(cd build-sanitize && ctest --output-on-failure -j2)

echo "== fuzzer: a short run from the seed corpus (clang's libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORRA_CORE_ONLY=ON \
  -DVANTORRA_FUZZ=ON -DVANTORRA_TESTS=ON >/dev/null
cmake --build build-fuzz --target vantorra_fuzz_game vantorra_fuzz_packets_target vantorra_fuzz_lobby_target
# New inputs go to a scratch directory; the committed corpus stays as it is.
fuzz_scratch=$(mktemp -d)
trap 'rm -rf "$fuzz_scratch"' EXIT
./build-fuzz/tests/vantorra_fuzz_game -seed=1 -runs=2000 -max_len=512 "$fuzz_scratch" tests/fuzz/corpus
# Incoming packets into the reader and into a running match.
mkdir "$fuzz_scratch/packets"
./build-fuzz/tests/vantorra_fuzz_packets -seed=1 -runs=1000 -max_len=1024 "$fuzz_scratch/packets" tests/fuzz/packet_corpus
# The lobby's reader of its clients' messages.
mkdir "$fuzz_scratch/lobby"
./build-fuzz/tests/vantorra_fuzz_lobby -seed=1 -runs=5000 -max_len=2048 "$fuzz_scratch/lobby" tests/fuzz/lobby_corpus

#!/usr/bin/env bash
# Builds the game (and the placeholder data set when no original data is
# present) and starts it from build/game/. The tests and benchmarks are left
# out of the configure, so no test package (present, partly present or missing)
# can stop it; ./scripts/test.sh puts them back in the same build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" game
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVASH_TESTS=OFF -DTORVASH_BENCH=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target torvash drusk game_data
cd "$root/build/game"
exec ./torvash "$@"

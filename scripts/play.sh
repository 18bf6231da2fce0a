#!/usr/bin/env bash
# Builds the game (and the placeholder data set when no original data is
# present) and starts it from build/game/. Only the game's targets are built:
# the tests and benchmarks are ./scripts/test.sh's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" game
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target torvash drusk game_data
cd "$root/build/game"
exec ./torvash "$@"

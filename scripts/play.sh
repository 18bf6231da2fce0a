#!/usr/bin/env bash
# Builds the game (and the placeholder data set when no original data is
# present) and starts it from build/game/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$root/build/game"
exec ./torvash "$@"

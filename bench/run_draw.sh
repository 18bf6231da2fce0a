#!/bin/sh
# The draw benchmark on a virtual display: the engine's OpenGL device against
# SDL's renderer, side by side in one process. Builds it first when needed.
# Usage: bench/run_draw.sh [BUILD_DIR] [benchmark options...]
set -e
build=${1:-build}
[ $# -gt 0 ] && shift
ninja -C "$build" bench_draw >/dev/null
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/bench_draw" "$@"

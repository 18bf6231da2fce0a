#!/bin/bash
# Start-up and menu figures of the real program, headless (null video and
# audio, fixed step), with the game folder's data set:
# - from the start to the end of the sound loading (the loader thread's exit,
#   seen through strace) and to the main menu (quit there by autoexec.txt);
# - CPU time per frame in the main menu: two runs closed at different frame
#   counts, well past the menu, differ by that many menu frames.
# Usage: bench/run_startup.sh [BUILD_DIR] [RUNS]
# With DISPLAY_GL=1 the menu frames are measured on the OpenGL device under
# xvfb-run instead of the null one.
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-5}
game=$build/game
[ -x "$game/torvash" ] || { echo "no $game/torvash: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A fresh working folder with the data set linked in; prints its path.
folder() {
    local d
    d=$(mktemp -d "$work/run.XXXXXX")
    for f in velkar.paq sfx.paq music.paq music; do ln -s "$game/$f" "$d/$f"; done
    echo "$d"
}

env_for() {
    local d=$1
    echo DRUSK_AUDIO=null DRUSK_FIXED_STEP_MS=16 DRUSK_LAUNCHER=play DRUSK_MSGBOX=ok \
        TORVASH_SEED=1234 XDG_CONFIG_HOME=$d/config DRUSK_INPUT=$d/input.txt DRUSK_DEVICE_FAULTS=
}

echo "start-up, $runs runs (seconds):"
for ((i = 0; i < runs; ++i)); do
    d=$(folder)
    printf 'quit\n' >"$d/autoexec.txt"
    : >"$d/input.txt"
    (cd "$d" && env $(env_for "$d") DRUSK_VIDEO=null \
        strace -f -qq --seccomp-bpf -ttt -e trace=openat,exit,exit_group -o "$d/trace" "$game/torvash" >/dev/null 2>&1)
    # The loader is the thread that opens sfx.paq first; its exit ends the sound loading.
    awk '
        NR == 1 { t0 = $2 }
        !loader && /sfx\.paq/ { loader = $1 }
        loader && $1 == loader && $3 ~ /^exit\(/ { soundEnd = $2 }
        { last = $2 }
        END { printf "  sound loaded at %.3f, menu (and quit) at %.3f\n", soundEnd - t0, last - t0 }
    ' "$d/trace"
    grep -h "samples loaded to sound library" "$d/console.log" | sed 's/^/  /'
done

# CPU seconds (user + system) of one run closed at frame $2.
cpu_run() {
    local d=$1 frames=$2 video=()
    printf '%d close\n' "$frames" >"$d/input.txt"
    : >"$d/autoexec.txt"
    if [ "${DISPLAY_GL:-0}" = 1 ]; then
        video=(xvfb-run -a -s "-screen 0 1280x1024x24")
    else
        video=(env DRUSK_VIDEO=null)
    fi
    (cd "$d" && env $(env_for "$d") "${video[@]}" /usr/bin/time -f "%U %S" -o "$d/cpu" "$game/torvash" \
        >/dev/null 2>&1) || true
    awk '{ print $1 + $2 }' "$d/cpu"
}

if [ "${DISPLAY_GL:-0}" = 1 ]; then short=4000 long=6000; else short=8000 long=48000; fi
echo "main menu CPU per frame (frames $short to $long), $runs runs:"
for ((i = 0; i < runs; ++i)); do
    a=$(cpu_run "$(folder)" $short)
    b=$(cpu_run "$(folder)" $long)
    awk -v a="$a" -v b="$b" -v n=$((long - short)) 'BEGIN { printf "  %.1f us\n", (b - a) / n * 1e6 }'
done

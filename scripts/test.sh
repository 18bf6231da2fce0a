#!/usr/bin/env bash
# Builds everything and runs every test: unit, end-to-end, render (under
# Xvfb), fuzz (a short fixed time each), then unit and end-to-end again with
# AddressSanitizer and UndefinedBehaviorSanitizer. The tests and benchmarks
# are switched on explicitly (build/ may hold play.sh's configure), which makes
# every library they need required; a stage with no tests fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/deps.sh"

echo "== build"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVASH_TESTS=ON -DTORVASH_BENCH=ON
echo "== unit and e2e"
(cd "$root/build" && ctest -L 'unit|e2e' -j"$jobs" --output-on-failure --no-tests=error)
echo "== unit programs whole, in shuffled order (tests must not lean on each other)"
# A new order each run, named so that a failing one can be repeated exactly.
for t in "$root"/build/bin/unit_*; do
  name=$(basename "$t")
  seed=$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))
  echo "$name: seed $seed"
  if ! out=$(cd "$root/build/tests" && DRUSK_VIDEO=null DRUSK_AUDIO=null "$t" --gtest_shuffle \
      --gtest_random_seed="$seed" --gtest_brief=1 2>&1); then
    printf '%s\n' "$out"
    echo "$name failed in the order of seed $seed; to repeat it:"
    echo "  cd $(printf %q "$root/build/tests") && DRUSK_VIDEO=null DRUSK_AUDIO=null ../bin/$name --gtest_shuffle --gtest_random_seed=$seed"
    exit 1
  fi
done
echo "== render (Xvfb)"
(cd "$root/build" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest -L render --output-on-failure --no-tests=error)

echo "== sanitizers"
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTORVASH_SANITIZE=ON \
  -DTORVASH_TESTS=ON -DTORVASH_BENCH=OFF
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest -L 'unit|e2e' -j"$jobs" --output-on-failure --no-tests=error)

echo "== fuzz"
CC=clang CXX=clang++ "$root/scripts/build.sh" "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVASH_FUZZ=ON -DTORVASH_BENCH=OFF -DTORVASH_FUZZ_SECONDS="${TORVASH_FUZZ_SECONDS:-20}"
(cd "$root/build-fuzz" && ctest -L fuzz -j"$jobs" --output-on-failure --no-tests=error)
echo "== all tests passed"

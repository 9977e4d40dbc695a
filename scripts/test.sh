#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice — a normal build and an
# AddressSanitizer + UBSan build — then gives every fuzz target a short run.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/bootstrap.sh
# An include that goes up a layer fails before anything is built.
./scripts/check_includes.sh

jobs=$(nproc)
# System libraries (D-Bus, Mesa, ALSA) keep memory LeakSanitizer would blame on us.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
passed=0
# The window's tests need a display: a virtual one when there is none (CI), so they run, not skip.
display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    display=(xvfb-run -a -s "-screen 0 1280x720x24")
fi
for preset in default asan; do
    echo "== $preset: configure and build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "== $preset: tests"
    log=$(mktemp)
    # The long picture runs (every environment, the shuttle level timed in the window, the
    # minimap) check what the screen shows, which the normal build does; under the sanitizers the
    # other window tests cover the same drawing code.
    # Likewise every level is raced in the normal build, and under the sanitizers the first four
    # of each list (both ways a level is written) stand for the rest; the whole matrix of every
    # level with every car (--check-content --drive), the steering grid and the view through every
    # level measure the driving and the picture, and run in the normal build only.
    skip=()
    [ "$preset" = asan ] &&
        skip=(-E 'EnvironmentPictures|AShuttleLevelIsWonInTheSameTime|WindowMinimap|SteeringGrid|ViewThroughLevels|EveryLevelIsWonWithEveryCar|/(normal|ramp|pro)_([5-9]|1[0-9]|2[0-7])(_car_[0-9]+)? ')
    "${display[@]}" ctest --preset "$preset" -j "$jobs" "${skip[@]}" | tee "$log"
    count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)
    passed=$((passed + ${count:-0}))
    rm -f "$log"
done

if ls fuzz/*.cpp >/dev/null 2>&1; then
    echo "== fuzz: build and a short run of each target"
    cmake --preset fuzz >/dev/null
    # Only the fuzz targets: the game and its tests were built and run above.
    targets=()
    for source in fuzz/*.cpp; do targets+=(--target "$(basename "$source" .cpp)"); done
    cmake --build --preset fuzz -j "$jobs" "${targets[@]}"
    seconds=${VK_FUZZ_SECONDS:-10}
    for source in fuzz/*.cpp; do
        name=$(basename "$source" .cpp)
        corpus=$(mktemp -d)
        seeds=()
        [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
        echo "-- $name (${seconds}s)"
        "./build/fuzz/$name" -max_total_time="$seconds" -print_final_stats=0 "$corpus" "${seeds[@]}" \
            >"$corpus.log" 2>&1 || { tail -50 "$corpus.log"; exit 1; }
        rm -rf "$corpus" "$corpus.log"
    done
fi
echo "tests: $passed passed, 0 failed"

#!/usr/bin/env bash
# Installs what is missing, builds an optimised game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target vorrakin

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec ./build/release/vorrakin "$@"
fi
# No screen: a race driven by the autopilot, told in the terminal. It keeps its own progress file,
# so your saved game is not touched.
echo "No display here (DISPLAY and WAYLAND_DISPLAY are unset): playing the headless demo race." >&2
demo_progress=$(mktemp -d)
trap 'rm -rf "$demo_progress"' EXIT
./build/release/vorrakin --headless --demo --race 1 --prefs "$demo_progress/progress.db" "$@"

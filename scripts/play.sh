#!/usr/bin/env bash
# Installs what is missing, builds an optimised game and starts it: in a window when there is a
# display, otherwise as a headless demo. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target vorrakin

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec ./build/release/vorrakin "$@"
fi
echo "No display found: running the headless demo on the test track."
exec ./build/release/vorrakin --headless --demo --scene car_lab "$@"

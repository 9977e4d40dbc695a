#!/usr/bin/env bash
# Installs what is missing, builds an optimised game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target vorrakin

# The scene the window opens on: the test track until the race scene lands.
scene=car_lab

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec ./build/release/vorrakin --scene "$scene" "$@"
fi
echo "No display here (DISPLAY and WAYLAND_DISPLAY are unset): playing the headless demo." >&2
exec ./build/release/vorrakin --headless --demo --scene "$scene" "$@"

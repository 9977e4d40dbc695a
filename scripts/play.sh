#!/usr/bin/env bash
# Installs what is missing, builds an optimised game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target vorrakin

# The window front-end is not built yet: every machine gets the headless demo for now.
exec ./build/release/vorrakin --headless --demo --scene car_lab "$@"

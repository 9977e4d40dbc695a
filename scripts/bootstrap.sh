#!/usr/bin/env bash
# Installs every Debian package Vorrakin needs to build, test and play. Safe to run again: it only
# asks apt for what is missing, and says nothing when everything is there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    libsdl2-dev libsdl2-mixer-dev libbullet-dev libimgui-dev libglm-dev
    libsqlite3-dev libpugixml-dev libcurl4-openssl-dev libstb-dev libfribidi-dev
    libturbojpeg0-dev nlohmann-json3-dev libcli11-dev libbox2d-dev libtinygltf-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libgl-dev xvfb xauth libgl1-mesa-dri mesa-utils fonts-dejavu-core
    clang libclang-rt-14-dev
    desktop-file-utils appstream
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

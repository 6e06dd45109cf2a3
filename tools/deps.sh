#!/usr/bin/env bash
# Installs the Debian packages the build needs, where they are missing.
#   tools/deps.sh          everything: the player, its tests and benchmarks
#   tools/deps.sh player   only what building and running the player needs
#   tools/deps.sh aarch64  the cross compiler, Debian's arm64 libraries and qemu-user, for
#                          tools/test.sh aarch64 only (large: about 240 packages)
#   tools/deps.sh web      emscripten, the source packages' tools and headless chromium (tools/web.sh)
set -euo pipefail
player=(build-essential cmake ninja-build pkg-config libsqlite3-dev nlohmann-json3-dev libspdlog-dev
        libfmt-dev libcli11-dev libsdl2-mixer-dev libsdl2-dev libgles-dev libglm-dev libstb-dev fonts-dejavu-core
        libegl1 libegl-mesa0 libgles2 libgl1-mesa-dri)  # Mesa's EGL/GLES: pictures with no display
tests=(libgtest-dev libgmock-dev libbenchmark-dev python3 ccache clang libc++-dev libc++abi-dev googletest
       xvfb xauth desktop-file-utils clang-format)
# Header-only and architecture-independent packages (JSON, CLI11, glm) come from the lists above.
# libjack-dev:arm64 keeps apt on the JACK that the host's SDL2_mixer already uses.
aarch64=(g++-aarch64-linux-gnu qemu-user libsqlite3-dev:arm64 libspdlog-dev:arm64
         libfmt-dev:arm64 libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 libjack-dev:arm64 libgtest-dev:arm64
         libgmock-dev:arm64 libgles-dev:arm64 libstb-dev:arm64 libegl-mesa0:arm64 libgl1-mesa-dri:arm64)
# The web build's header-only libraries are the player's; Debian's node modules for emscripten.
web=(emscripten dpkg-dev tcl python3 chromium node-acorn nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
     libglm-dev libstb-dev fonts-dejavu-core)
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
case "${1:-all}" in
  player) packages=("${player[@]}") ;;
  all) packages=("${player[@]}" "${tests[@]}") ;;
  web) packages=("${web[@]}") ;;
  aarch64)
    packages=("${aarch64[@]}")
    dpkg --print-foreign-architectures | grep -qx arm64 || "${as_root[@]}" dpkg --add-architecture arm64
    ;;
  *) echo "usage: tools/deps.sh [player|all|aarch64|web]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

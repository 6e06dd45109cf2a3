#!/usr/bin/env bash
# Configures and builds one preset (default: "default"); with targets after it, only those.
# The caller installs the packages first (tools/deps.sh). Parallel jobs: $CMAKE_BUILD_PARALLEL_LEVEL,
# else one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
# A tree configured by another generator (before the presets chose Ninja) is configured afresh.
fresh=()
cache="build/$preset/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then fresh=(--fresh); fi
cmake --preset "$preset" "${fresh[@]}" >/dev/null
targets=()
(($#)) && targets=(--target "$@")
cmake --build --preset "$preset" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"

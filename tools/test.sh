#!/usr/bin/env bash
# Builds and runs the tests of one preset (default: "default").
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
tools/deps.sh
tools/build.sh "$preset"
ctest --preset "$preset" -j"$(nproc)"

#!/usr/bin/env bash
# Builds and runs the game; with no display it runs headless. Extra arguments go to marbles.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh default >/dev/null
exec build/default/app/marbles "$@"
